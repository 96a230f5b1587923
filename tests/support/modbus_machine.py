#!/usr/bin/python3
"""The demo machine's remote I/O on a Modbus/TCP server, for the station's tests.

Serves unit 1 on 127.0.0.1 at the port given (0: any free one) and prints
"port N" once it listens; with --rtu DEVICE it serves Modbus RTU on that serial line
instead (at 19200 baud, parity N), printing "serial DEVICE". With --units A,B the
inputs and counter are unit A's and the coils (the watchdog's too) unit B's: two
couplers on one bus. It plays the machine from the moment the station's
watchdog (coil 100) first moves, and says "watchdog": discrete input 1 ("Sheet in") rises
--sheet-in-ms later, input registers 0-1 (counter 1, high word first) count
--pulses-per-s. Every change of coils 0-15 is printed as
"coil ADDRESS 0|1", those set at the start too. --refuse-inputs answers every read of discrete inputs with
an exception (illegal address).
"""

import argparse
import asyncio
import logging
import sys
import time

from pymodbus.datastore import ModbusSequentialDataBlock, ModbusServerContext, ModbusSlaveContext
from pymodbus.framer.rtu_framer import ModbusRtuFramer
from pymodbus.server import StartAsyncSerialServer, StartAsyncTcpServer


class Refusing(ModbusSequentialDataBlock):
    def validate(self, address, count=1):
        return False


def say(line):
    print(line, flush=True)


async def play(server, inputs, outputs, sheet_in_ms, pulses_per_s, serial):
    if serial:
        say(f"serial {serial}")
    else:
        while server.server is None:
            await asyncio.sleep(0.005)
        say(f"port {server.server.sockets[0].getsockname()[1]}")
    unit = inputs
    while not outputs.getValues(1, 100, 1)[0]:
        await asyncio.sleep(0.001)
    say("watchdog")
    start = time.monotonic()
    coils = [0] * 16  # what the station set before: told as changes
    sheet_in = False
    while True:
        await asyncio.sleep(0.002)
        elapsed = time.monotonic() - start
        if not sheet_in and elapsed * 1000 >= sheet_in_ms:
            unit.setValues(2, 1, [1])
            sheet_in = True
        count = int(elapsed * pulses_per_s) & 0xFFFFFFFF
        unit.setValues(4, 0, [count >> 16, count & 0xFFFF])
        now = outputs.getValues(1, 0, 16)
        for address, (was, is_now) in enumerate(zip(coils, now)):
            if bool(was) != bool(is_now):
                say(f"coil {address} {int(bool(is_now))}")
        coils = now


async def main():
    logging.getLogger("pymodbus").setLevel(logging.CRITICAL)
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--sheet-in-ms", type=int, default=300)
    parser.add_argument("--pulses-per-s", type=int, default=1000)
    parser.add_argument("--refuse-inputs", action="store_true")
    parser.add_argument("--rtu")
    parser.add_argument("--units", default="1")
    options = parser.parse_args()

    def unit_context():
        inputs = (Refusing if options.refuse_inputs else ModbusSequentialDataBlock)(0, [0] * 64)
        return ModbusSlaveContext(di=inputs, co=ModbusSequentialDataBlock(0, [0] * 128),
                                  hr=ModbusSequentialDataBlock(0, [0] * 64), ir=ModbusSequentialDataBlock(0, [0] * 64),
                                  zero_mode=True)

    units = [int(unit) for unit in options.units.split(",")]
    slaves = {unit: unit_context() for unit in units}
    context = ModbusServerContext(slaves=slaves, single=False)
    if options.rtu:
        server = await StartAsyncSerialServer(context=context, framer=ModbusRtuFramer, port=options.rtu,
                                              baudrate=19200, parity="N", bytesize=8, stopbits=1, defer_start=True)
        await server.start()
    else:
        server = await StartAsyncTcpServer(context=context, address=("127.0.0.1", options.port), defer_start=True,
                                           allow_reuse_address=True)
    playing = play(server, slaves[units[0]], slaves[units[-1]], options.sheet_in_ms, options.pulses_per_s, options.rtu)
    if options.rtu:
        await playing
    else:
        await asyncio.gather(server.serve_forever(), playing)


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        sys.exit(0)
