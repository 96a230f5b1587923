// The simulated card as a driver library (libv3mdrv_sim.so), so that the loader is
// tried on a real library.

#include "core/io/simulated_card.h"
#include "core/io/v3m_driver_api.h"

using sheetline::SimulatedCardFunctions;

extern "C" {

void CreateDriver(int32_t a, int32_t b) { SimulatedCardFunctions().CreateDriver(a, b); }
void EnableIO(int32_t enable) { SimulatedCardFunctions().EnableIO(enable); }
void LoadV3mIoCardChips(int32_t a, int32_t b, int32_t c) { SimulatedCardFunctions().LoadV3mIoCardChips(a, b, c); }
int32_t GetGate(int32_t gate) { return SimulatedCardFunctions().GetGate(gate); }
int32_t GetBit(int32_t bit) { return SimulatedCardFunctions().GetBit(bit); }
void SetBit(int32_t bit, int32_t on) { SimulatedCardFunctions().SetBit(bit, on); }
void SetBitInverted(int32_t bit, int32_t on) { SimulatedCardFunctions().SetBitInverted(bit, on); }
int32_t GetBitInverted(int32_t bit) { return SimulatedCardFunctions().GetBitInverted(bit); }
void SetBitSimulated(int32_t bit, int32_t on) { SimulatedCardFunctions().SetBitSimulated(bit, on); }
int32_t GetBitSimulated(int32_t bit) { return SimulatedCardFunctions().GetBitSimulated(bit); }
void SetGateSimulatedBits(int32_t gate, int32_t bits) { SimulatedCardFunctions().SetGateSimulatedBits(gate, bits); }
void SetBitInputDFilter(int32_t bit, int32_t code) { SimulatedCardFunctions().SetBitInputDFilter(bit, code); }
int32_t GetBitInputDFilter(int32_t bit) { return SimulatedCardFunctions().GetBitInputDFilter(bit); }
int32_t PossibleBitHWIRQ(int32_t bit) { return SimulatedCardFunctions().PossibleBitHWIRQ(bit); }
void SetBitHWIRQ(int32_t bit, int32_t on) { SimulatedCardFunctions().SetBitHWIRQ(bit, on); }
int32_t GetBitHWIRQ(int32_t bit) { return SimulatedCardFunctions().GetBitHWIRQ(bit); }
int32_t WaitBitConditionOn(int32_t bit, int32_t timeout, int32_t event) {
  return SimulatedCardFunctions().WaitBitConditionOn(bit, timeout, event);
}
int32_t WaitBitConditionOff(int32_t bit, int32_t timeout, int32_t event) {
  return SimulatedCardFunctions().WaitBitConditionOff(bit, timeout, event);
}
double ReadCounter(int32_t counter) { return SimulatedCardFunctions().ReadCounter(counter); }
double ReadTotalCounter(int32_t counter) { return SimulatedCardFunctions().ReadTotalCounter(counter); }
double ReadCntSpeed(int32_t counter) { return SimulatedCardFunctions().ReadCntSpeed(counter); }
void SetCounter(int32_t counter, double value) { SimulatedCardFunctions().SetCounter(counter, value); }
void SetCounterMultiplier(int32_t counter, double value) {
  SimulatedCardFunctions().SetCounterMultiplier(counter, value);
}
void SetCntSpeedMultiplier(int32_t counter, double value) {
  SimulatedCardFunctions().SetCntSpeedMultiplier(counter, value);
}
void SetCounterDirectionInverse(int32_t counter, int32_t on) {
  SimulatedCardFunctions().SetCounterDirectionInverse(counter, on);
}
void EnableCounter(int32_t counter, int32_t on) { SimulatedCardFunctions().EnableCounter(counter, on); }
void SetCntSpeed(int32_t counter, double speed) { SimulatedCardFunctions().SetCntSpeed(counter, speed); }
void SetCounterSimulated(int32_t counter, int32_t on) { SimulatedCardFunctions().SetCounterSimulated(counter, on); }
}
