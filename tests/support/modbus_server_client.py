"""A Modbus/TCP client of pymodbus's, for the tests of the station's server.

Usage: modbus_server_client.py [--source ADDRESS] PORT COMMAND...
Each command prints one line:
  bits input|coil ADDRESS COUNT        "bits 0 1 ..." or "refused CODE"
  registers input|holding ADDRESS COUNT
  float input|holding ADDRESS          the two registers from ADDRESS, high word first, as a float
  write-float ADDRESS VALUE            "ok" or "refused CODE"
  write-coil ADDRESS 0|1
A connection the server closes prints "closed" and ends the commands.
"""
import struct
import sys

from pymodbus.client import ModbusTcpClient
from pymodbus.exceptions import ConnectionException


def answer(response, show):
    if response.isError():
        # An answer that never came (the server closed the connection) has no code.
        code = getattr(response, "exception_code", None)
        return "closed" if code is None else "refused %d" % code
    return show(response)


def run(client, words):
    kind = words[0]
    if kind == "bits":
        read = client.read_discrete_inputs if words[1] == "input" else client.read_coils
        count = int(words[3])
        return answer(read(int(words[2]), count), lambda r: "bits " + " ".join(str(int(b)) for b in r.bits[:count]))
    if kind in ("registers", "float"):
        read = client.read_input_registers if words[1] == "input" else client.read_holding_registers
        count = int(words[3]) if kind == "registers" else 2
        response = read(int(words[2]), count)
        if kind == "registers":
            return answer(response, lambda r: "registers " + " ".join(str(w) for w in r.registers))
        return answer(response, lambda r: "float %.4f" % struct.unpack(">f", struct.pack(">HH", *r.registers))[0])
    if kind == "write-float":
        high, low = struct.unpack(">HH", struct.pack(">f", float(words[2])))
        return answer(client.write_registers(int(words[1]), [high, low]), lambda r: "ok")
    if kind == "write-coil":
        return answer(client.write_coil(int(words[1]), words[2] == "1"), lambda r: "ok")
    raise SystemExit("unknown command " + kind)


def main():
    arguments = sys.argv[1:]
    source = None
    if arguments[0] == "--source":
        source = (arguments[1], 0)
        arguments = arguments[2:]
    client = ModbusTcpClient("127.0.0.1", port=int(arguments[0]), source_address=source, timeout=2, retries=0)
    if not client.connect():
        print("closed", flush=True)
        return
    for command in arguments[1:]:
        try:
            print(run(client, command.split()), flush=True)
        except ConnectionException:
            print("closed", flush=True)
            return
    client.close()


main()
