/* The V3M digital I/O and counter card's driver, as a C interface of our own: the
   functions a driver library exports by these names. The card has 48 I/O bits in 6
   gates of 8 (bit g*8+j is bit j of gate g) and numbered counters. Flags are 32-bit,
   all ones for true; reals are 64-bit. An event is a file descriptor that is readable
   while the waiting program's wake-up event is set. */
#ifndef SHEETLINE_V3M_DRIVER_API_H
#define SHEETLINE_V3M_DRIVER_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define V3M_TRUE ((int32_t)-1)
#define V3M_FALSE ((int32_t)0)

void CreateDriver(int32_t reserved1, int32_t reserved2);
void EnableIO(int32_t enable);
/* (-1, 0, 0) resets the card: counts and counter settings are lost. */
void LoadV3mIoCardChips(int32_t chips, int32_t reserved1, int32_t reserved2);
/* Low 8 bits: the gate's bit states. */
int32_t GetGate(int32_t gate);
/* Low 16 bits non-zero: on. */
int32_t GetBit(int32_t bit);
void SetBit(int32_t bit, int32_t on);
void SetBitInverted(int32_t bit, int32_t inverted);
int32_t GetBitInverted(int32_t bit);
void SetBitSimulated(int32_t bit, int32_t simulated);
int32_t GetBitSimulated(int32_t bit);
void SetGateSimulatedBits(int32_t gate, int32_t bits);
/* Filter codes 0..9. */
void SetBitInputDFilter(int32_t bit, int32_t code);
int32_t GetBitInputDFilter(int32_t bit);
int32_t PossibleBitHWIRQ(int32_t bit);
void SetBitHWIRQ(int32_t bit, int32_t on);
int32_t GetBitHWIRQ(int32_t bit);
/* Block until the bit is on (off): 0; or until the event is set, or the time-out in
   milliseconds (-1: none) runs out: not 0. */
int32_t WaitBitConditionOn(int32_t bit, int32_t timeout, int32_t event);
int32_t WaitBitConditionOff(int32_t bit, int32_t timeout, int32_t event);
/* The count, already scaled by the counter's multiplier. */
double ReadCounter(int32_t counter);
/* Every pulse counted forward, whatever its direction, scaled likewise. */
double ReadTotalCounter(int32_t counter);
double ReadCntSpeed(int32_t counter);
void SetCounter(int32_t counter, double value);
void SetCounterMultiplier(int32_t counter, double multiplier);
void SetCntSpeedMultiplier(int32_t counter, double multiplier);
void SetCounterDirectionInverse(int32_t counter, int32_t inverse);
void EnableCounter(int32_t counter, int32_t enable);
void SetCntSpeed(int32_t counter, double speed);
void SetCounterSimulated(int32_t counter, int32_t simulated);

#ifdef __cplusplus
}
#endif

#endif
