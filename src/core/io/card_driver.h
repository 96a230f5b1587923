#pragma once

#include <string>

#include "core/io/driver_functions.h"

namespace sheetline {

// The card as the rest of the station calls it, through whichever driver is in use.
class TCardDriver {
 public:
  explicit TCardDriver(const TDriverFunctions& functions) : F(functions) {}

  void CreateDriver() { F.CreateDriver(0, 0); }
  void EnableIO(bool enable) { F.EnableIO(Flag(enable)); }
  void ResetCard() { F.LoadV3mIoCardChips(-1, 0, 0); }
  int GetGate(int gate) { return F.GetGate(gate) & 0xFF; }
  bool GetBit(int bit) { return (F.GetBit(bit) & 0xFFFF) != 0; }
  void SetBit(int bit, bool on) { F.SetBit(bit, Flag(on)); }
  bool GetBitInverted(int bit) { return (F.GetBitInverted(bit) & 0xFFFF) != 0; }
  void SetBitInverted(int bit, bool inverted) { F.SetBitInverted(bit, Flag(inverted)); }
  bool GetBitSimulated(int bit) { return (F.GetBitSimulated(bit) & 0xFF) != 0; }
  void SetBitSimulated(int bit, bool simulated) { F.SetBitSimulated(bit, Flag(simulated)); }
  void SetGateSimulatedBits(int gate, int bits) { F.SetGateSimulatedBits(gate, bits); }
  int GetBitFilter(int bit) { return F.GetBitInputDFilter(bit); }
  void SetBitFilter(int bit, int code) { F.SetBitInputDFilter(bit, code); }
  bool PossibleBitHWIRQ(int bit) { return (F.PossibleBitHWIRQ(bit) & 0xFF) != 0; }
  bool GetBitHWIRQ(int bit) { return (F.GetBitHWIRQ(bit) & 0xFF) != 0; }
  void SetBitHWIRQ(int bit, bool on) { F.SetBitHWIRQ(bit, Flag(on)); }
  // True when the bit reached the state; false when the event (a file descriptor,
  // -1 for none) was set first or `timeout_ms` passed (negative: no time-out).
  bool WaitBitOn(int bit, int timeout_ms, int event) { return F.WaitBitConditionOn(bit, timeout_ms, event) == 0; }
  bool WaitBitOff(int bit, int timeout_ms, int event) { return F.WaitBitConditionOff(bit, timeout_ms, event) == 0; }
  double ReadCounter(int counter) { return F.ReadCounter(counter); }
  double ReadTotalCounter(int counter) { return F.ReadTotalCounter(counter); }
  double ReadSpeed(int counter) { return F.ReadCntSpeed(counter); }
  void SetCounter(int counter, double value) { F.SetCounter(counter, value); }
  // The count and the speed always take the same multiplier.
  void SetMultipliers(int counter, double multiplier) {
    F.SetCounterMultiplier(counter, multiplier);
    F.SetCntSpeedMultiplier(counter, multiplier);
  }
  void SetDirectionInverse(int counter, bool inverse) { F.SetCounterDirectionInverse(counter, Flag(inverse)); }
  void EnableCounter(int counter, bool enable) { F.EnableCounter(counter, Flag(enable)); }
  void SetSpeed(int counter, double speed) { F.SetCntSpeed(counter, speed); }
  void SetCounterSimulated(int counter, bool simulated) { F.SetCounterSimulated(counter, Flag(simulated)); }

 private:
  static std::int32_t Flag(bool on) { return on ? -1 : 0; }
  TDriverFunctions F;
};

// The process's card; the simulated card until another driver is put in at start-up.
TCardDriver& CardDriver();
void SetCardDriver(const TDriverFunctions& functions);

}  // namespace sheetline
