/* The V3M digital I/O and counter card's driver, as a C interface of our own: the
   functions a driver library exports by these names. The card has 48 I/O bits in 6
   gates of 8 (bit g*8+j is bit j of gate g) and numbered counters. Flags are 32-bit,
   all ones for true; reals are 64-bit. An event is a file descriptor that is readable
   while the waiting program's wake-up event is set.

   V3M_DRIVER_FUNCTIONS is the one list of the functions: X(name, result, parameters,
   arguments) for each, in the order of their slots. Everything that names the
   functions one by one (this header's declarations, the table of pointers, the
   loader, the simulated card's library) is made from it. */
#ifndef SHEETLINE_V3M_DRIVER_API_H
#define SHEETLINE_V3M_DRIVER_API_H

#include <stdint.h>

#define V3M_TRUE ((int32_t)-1)
#define V3M_FALSE ((int32_t)0)

#define V3M_DRIVER_FUNCTIONS(X)                                                                                     \
  X(CreateDriver, void, (int32_t reserved1, int32_t reserved2), (reserved1, reserved2))                             \
  X(EnableIO, void, (int32_t enable), (enable))                                                                     \
  /* (-1, 0, 0) resets the card: counts and counter settings are lost. */                                           \
  X(LoadV3mIoCardChips, void, (int32_t chips, int32_t reserved1, int32_t reserved2), (chips, reserved1, reserved2)) \
  /* Low 8 bits: the gate's bit states. */                                                                          \
  X(GetGate, int32_t, (int32_t gate), (gate))                                                                       \
  /* Low 16 bits non-zero: on. */                                                                                   \
  X(GetBit, int32_t, (int32_t bit), (bit))                                                                          \
  X(SetBit, void, (int32_t bit, int32_t on), (bit, on))                                                             \
  X(SetBitInverted, void, (int32_t bit, int32_t inverted), (bit, inverted))                                         \
  X(GetBitInverted, int32_t, (int32_t bit), (bit))                                                                  \
  X(SetBitSimulated, void, (int32_t bit, int32_t simulated), (bit, simulated))                                      \
  X(GetBitSimulated, int32_t, (int32_t bit), (bit))                                                                 \
  X(SetGateSimulatedBits, void, (int32_t gate, int32_t bits), (gate, bits))                                         \
  /* Filter codes 0..9. */                                                                                          \
  X(SetBitInputDFilter, void, (int32_t bit, int32_t code), (bit, code))                                             \
  X(GetBitInputDFilter, int32_t, (int32_t bit), (bit))                                                              \
  X(PossibleBitHWIRQ, int32_t, (int32_t bit), (bit))                                                                \
  X(SetBitHWIRQ, void, (int32_t bit, int32_t on), (bit, on))                                                        \
  X(GetBitHWIRQ, int32_t, (int32_t bit), (bit))                                                                     \
  /* Block until the bit is on (off): 0; or until the event is set, or the time-out in                              \
     milliseconds (-1: none) runs out: not 0. */                                                                    \
  X(WaitBitConditionOn, int32_t, (int32_t bit, int32_t timeout, int32_t event), (bit, timeout, event))              \
  X(WaitBitConditionOff, int32_t, (int32_t bit, int32_t timeout, int32_t event), (bit, timeout, event))             \
  /* The count, already scaled by the counter's multiplier. */                                                      \
  X(ReadCounter, double, (int32_t counter), (counter))                                                              \
  /* Every pulse counted forward, whatever its direction, scaled likewise. */                                       \
  X(ReadTotalCounter, double, (int32_t counter), (counter))                                                         \
  X(ReadCntSpeed, double, (int32_t counter), (counter))                                                             \
  X(SetCounter, void, (int32_t counter, double value), (counter, value))                                            \
  X(SetCounterMultiplier, void, (int32_t counter, double multiplier), (counter, multiplier))                        \
  X(SetCntSpeedMultiplier, void, (int32_t counter, double multiplier), (counter, multiplier))                       \
  X(SetCounterDirectionInverse, void, (int32_t counter, int32_t inverse), (counter, inverse))                       \
  X(EnableCounter, void, (int32_t counter, int32_t enable), (counter, enable))                                      \
  X(SetCntSpeed, void, (int32_t counter, double speed), (counter, speed))                                           \
  X(SetCounterSimulated, void, (int32_t counter, int32_t simulated), (counter, simulated))

#ifdef __cplusplus
extern "C" {
#endif

#define V3M_DECLARE(name, result, parameters, arguments) result name parameters;
V3M_DRIVER_FUNCTIONS(V3M_DECLARE)
#undef V3M_DECLARE

#ifdef __cplusplus
}
#endif

#endif
