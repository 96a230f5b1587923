#!/usr/bin/python3
"""The demo machine's remote I/O on a Modbus/TCP server, for the station's tests.

Serves unit 1 on 127.0.0.1 at the port given (0: any free one) and prints
"port N" once it listens. It plays the machine from the moment the station's
watchdog (coil 100) first moves: discrete input 1 ("Sheet in") rises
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
from pymodbus.server import StartAsyncTcpServer


class Refusing(ModbusSequentialDataBlock):
    def validate(self, address, count=1):
        return False


def say(line):
    print(line, flush=True)


async def play(server, context, sheet_in_ms, pulses_per_s):
    while server.server is None:
        await asyncio.sleep(0.005)
    say(f"port {server.server.sockets[0].getsockname()[1]}")
    unit = context[0]
    while not unit.getValues(1, 100, 1)[0]:
        await asyncio.sleep(0.001)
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
        now = unit.getValues(1, 0, 16)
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
    options = parser.parse_args()
    inputs = (Refusing if options.refuse_inputs else ModbusSequentialDataBlock)(0, [0] * 64)
    unit = ModbusSlaveContext(di=inputs, co=ModbusSequentialDataBlock(0, [0] * 128),
                              hr=ModbusSequentialDataBlock(0, [0] * 64), ir=ModbusSequentialDataBlock(0, [0] * 64),
                              zero_mode=True)
    context = ModbusServerContext(slaves=unit, single=True)
    server = await StartAsyncTcpServer(context=context, address=("127.0.0.1", options.port), defer_start=True,
                                       allow_reuse_address=True)
    await asyncio.gather(server.serve_forever(), play(server, context, options.sheet_in_ms, options.pulses_per_s))


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        sys.exit(0)
