#!/usr/bin/env python3
"""A plant's client for the tests, independent of the station's code: paho-mqtt for MQTT,
the protobuf runtime with the code protoc made from the station's Sparkplug B schema.

  plant_client.py listen --port P --topic T [--topic T]... [login] [--for-s S]
      prints "ready" once subscribed (again after a lost broker came back), then for
      each message, TAB-separated:
        message N TOPIC SEQ (SEQ "-" when it has none)
        metric N NAME TYPE VALUE (one line per metric, a bool as true or false)
      for a Sparkplug payload, "text N TOPIC RETAIN PAYLOAD" for any other
  plant_client.py command --port P --topic T --client-id ID [login] --metric NAME=TYPE:VALUE...
      publishes one Sparkplug payload (TYPE: bool, int, uint64, double, string; NAME and
      VALUE with Python's backslash escapes) with the MQTT 5 user property client_id=ID,
      and prints "sent" or why not; --repeat N sends the metrics N times over, --long N
      each string value N times over, --empty a payload of no bytes at all
login: [--user U --password-file F] [--ca FILE [--cert FILE --key FILE]]
The Python module made by protoc is found in $SPARKPLUG_PY.
"""
import argparse
import codecs
import os
import ssl
import sys
import time

import paho.mqtt.client as mqtt
from paho.mqtt.packettypes import PacketTypes
from paho.mqtt.properties import Properties

sys.path.insert(0, os.environ["SPARKPLUG_PY"])
from core.plant import sparkplug_b_pb2  # noqa: E402

TYPES = {"bool": (11, "boolean_value", lambda v: v in ("1", "true")),
         "int": (4, "long_value", int),
         "uint64": (8, "long_value", int),
         "double": (10, "double_value", float),
         "string": (12, "string_value", str)}


def value_text(value):
    if isinstance(value, bool):
        return "true" if value else "false"
    return "-" if value is None else str(value)


def decode(message, n):
    if not message.topic.startswith("spBv1.0/"):
        return "text\t%d\t%s\t%d\t%s" % (n, message.topic, message.retain, message.payload.decode("utf-8", "replace"))
    payload = sparkplug_b_pb2.Payload()
    payload.ParseFromString(message.payload)
    lines = ["message\t%d\t%s\t%s" % (n, message.topic, payload.seq if payload.HasField("seq") else "-")]
    for metric in payload.metrics:
        which = metric.WhichOneof("value")
        lines.append("metric\t%d\t%s\t%d\t%s" % (n, metric.name, metric.datatype,
                                                   value_text(getattr(metric, which) if which else None)))
    return "\n".join(lines)


def make_client(args, client_id):
    client = mqtt.Client(client_id=client_id, protocol=mqtt.MQTTv5)
    if args.user:
        with open(args.password_file) as f:
            client.username_pw_set(args.user, f.readline().strip())
    if args.ca:
        client.tls_set(ca_certs=args.ca, certfile=args.cert, keyfile=args.key, tls_version=ssl.PROTOCOL_TLS_CLIENT)
    return client


def say(text):
    sys.stdout.write(text + "\n")
    sys.stdout.flush()


def listen(args):
    client = make_client(args, "listener-%d" % os.getpid())

    def on_connect(c, userdata, flags, reason, properties):
        if reason.value != 0:
            say("refused %s" % reason)
            return
        c.subscribe([(topic, 1) for topic in args.topic])

    client.on_connect = on_connect
    client.on_subscribe = lambda c, u, mid, codes, p: say("ready")
    count = [0]

    def on_message(c, u, m):
        count[0] += 1
        say(decode(m, count[0]))

    client.on_message = on_message
    client.connect("127.0.0.1", args.port, 30)
    until = time.monotonic() + args.for_s
    while time.monotonic() < until:
        if client.loop(0.05) != mqtt.MQTT_ERR_SUCCESS:
            # A broker that went: back at once when it is, subscribed again.
            time.sleep(0.05)
            try:
                client.reconnect()
            except OSError:
                pass


def command(args):
    payload = sparkplug_b_pb2.Payload()
    payload.timestamp = int(time.time() * 1000)
    for text in args.metrics * args.repeat:
        name, typed = codecs.decode(text, "unicode_escape").split("=", 1)
        kind, value = typed.split(":", 1)
        datatype, field, read = TYPES[kind]
        metric = payload.metrics.add()
        metric.name = name
        metric.datatype = datatype
        setattr(metric, field, read(value * args.long if kind == "string" else value))
    data = b"" if args.empty else payload.SerializeToString()
    client = make_client(args, args.client_id)
    state = {}
    client.on_connect = lambda c, u, f, reason, p: state.update(connected=reason.value)
    client.on_publish = lambda c, u, mid: state.update(published=True)
    try:
        client.connect("127.0.0.1", args.port, 30)
    except (OSError, ssl.SSLError) as error:
        say("not connected: %s" % error)
        return
    until = time.monotonic() + 5
    while "connected" not in state and time.monotonic() < until:
        client.loop(0.05)
    if state.get("connected") != 0:
        say("refused %s" % state.get("connected"))
        return
    properties = Properties(PacketTypes.PUBLISH)
    properties.UserProperty = ("client_id", args.client_id)
    client.publish(args.topic, data, qos=1, properties=properties)
    while "published" not in state and time.monotonic() < until:
        client.loop(0.05)
    say("sent" if "published" in state else "not sent")
    client.disconnect()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("what", choices=["listen", "command"])
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--topic", action="append", required=True)
    parser.add_argument("--user")
    parser.add_argument("--password-file")
    parser.add_argument("--ca")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--for-s", type=float, default=60)
    parser.add_argument("--client-id", default="plant-test")
    parser.add_argument("--metric", action="append", dest="metrics", default=[])
    parser.add_argument("--repeat", type=int, default=1)
    parser.add_argument("--long", type=int, default=1)
    parser.add_argument("--empty", action="store_true")
    args = parser.parse_args()
    if args.what == "listen":
        listen(args)
    else:
        args.topic = args.topic[0]
        command(args)


if __name__ == "__main__":
    main()
