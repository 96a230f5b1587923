#pragma once

#include <cstdint>

#include "core/io/driver_functions.h"

namespace sheetline {

class TTraceRecorder;

// Told of every change of a bit's state, in the order of the changes, on the thread
// that made it and with the card held: it takes note and returns at once, never
// calling the card.
class TBitWatcher {
 public:
  virtual ~TBitWatcher() = default;
  virtual void BitChanged(int bit, bool state) = 0;
};

// The card as the rest of the station calls it: the simulated card, or a driver
// library through its function table. Each station holds its own.
class TCardDriver {
 public:
  virtual ~TCardDriver() = default;

  virtual void CreateDriver() = 0;
  virtual void EnableIO(bool enable) = 0;
  virtual void ResetCard() = 0;
  virtual int GetGate(int gate) = 0;
  virtual bool GetBit(int bit) = 0;
  virtual void SetBit(int bit, bool on) = 0;
  virtual bool GetBitInverted(int bit) = 0;
  virtual void SetBitInverted(int bit, bool inverted) = 0;
  virtual bool GetBitSimulated(int bit) = 0;
  virtual void SetBitSimulated(int bit, bool simulated) = 0;
  virtual void SetGateSimulatedBits(int gate, int bits) = 0;
  virtual int GetBitFilter(int bit) = 0;
  virtual void SetBitFilter(int bit, int code) = 0;
  virtual bool PossibleBitHWIRQ(int bit) = 0;
  virtual bool GetBitHWIRQ(int bit) = 0;
  virtual void SetBitHWIRQ(int bit, bool on) = 0;
  // True when the bit reached the state; false when the event (a file descriptor,
  // -1 for none) was set first or `timeout_ms` passed (negative: no time-out).
  virtual bool WaitBitOn(int bit, int timeout_ms, int event) = 0;
  virtual bool WaitBitOff(int bit, int timeout_ms, int event) = 0;
  virtual double ReadCounter(int counter) = 0;
  virtual double ReadTotalCounter(int counter) = 0;
  virtual double ReadSpeed(int counter) = 0;
  virtual void SetCounter(int counter, double value) = 0;
  // The count and the speed always take the same multiplier.
  virtual void SetMultipliers(int counter, double multiplier) = 0;
  virtual void SetDirectionInverse(int counter, bool inverse) = 0;
  virtual void EnableCounter(int counter, bool enable) = 0;
  virtual void SetSpeed(int counter, double speed) = 0;
  virtual void SetCounterSimulated(int counter, bool simulated) = 0;

  // A card that reaches the machine over a link (remote I/O): whether the link is up,
  // and whether what the card shows of a bit is the machine's now. A card in the
  // station is never cut off.
  virtual bool OnLink() const { return false; }
  virtual bool LinkUp() const { return true; }
  virtual bool BitTrusted(int) { return true; }

  // From now on the card records every change of its bits' states as it happens,
  // beginning with the states they have; false for a card that can't tell its changes,
  // whose bits are to be read over and over instead.
  virtual bool TraceBits(TTraceRecorder*) { return false; }
  // The same for one watcher (none: no more); false for a card that can't tell.
  virtual bool WatchBits(TBitWatcher*) { return false; }
};

// A card driver library, called through the functions it exported.
class TLibraryCard final : public TCardDriver {
 public:
  explicit TLibraryCard(const TDriverFunctions& functions) : F(functions) {}

  void CreateDriver() override { F.CreateDriver(0, 0); }
  void EnableIO(bool enable) override { F.EnableIO(Flag(enable)); }
  void ResetCard() override { F.LoadV3mIoCardChips(-1, 0, 0); }
  int GetGate(int gate) override { return F.GetGate(gate) & 0xFF; }
  bool GetBit(int bit) override { return (F.GetBit(bit) & 0xFFFF) != 0; }
  void SetBit(int bit, bool on) override { F.SetBit(bit, Flag(on)); }
  bool GetBitInverted(int bit) override { return (F.GetBitInverted(bit) & 0xFFFF) != 0; }
  void SetBitInverted(int bit, bool inverted) override { F.SetBitInverted(bit, Flag(inverted)); }
  bool GetBitSimulated(int bit) override { return (F.GetBitSimulated(bit) & 0xFF) != 0; }
  void SetBitSimulated(int bit, bool simulated) override { F.SetBitSimulated(bit, Flag(simulated)); }
  void SetGateSimulatedBits(int gate, int bits) override { F.SetGateSimulatedBits(gate, bits); }
  int GetBitFilter(int bit) override { return F.GetBitInputDFilter(bit); }
  void SetBitFilter(int bit, int code) override { F.SetBitInputDFilter(bit, code); }
  bool PossibleBitHWIRQ(int bit) override { return (F.PossibleBitHWIRQ(bit) & 0xFF) != 0; }
  bool GetBitHWIRQ(int bit) override { return (F.GetBitHWIRQ(bit) & 0xFF) != 0; }
  void SetBitHWIRQ(int bit, bool on) override { F.SetBitHWIRQ(bit, Flag(on)); }
  bool WaitBitOn(int bit, int timeout_ms, int event) override {
    return F.WaitBitConditionOn(bit, timeout_ms, event) == 0;
  }
  bool WaitBitOff(int bit, int timeout_ms, int event) override {
    return F.WaitBitConditionOff(bit, timeout_ms, event) == 0;
  }
  double ReadCounter(int counter) override { return F.ReadCounter(counter); }
  double ReadTotalCounter(int counter) override { return F.ReadTotalCounter(counter); }
  double ReadSpeed(int counter) override { return F.ReadCntSpeed(counter); }
  void SetCounter(int counter, double value) override { F.SetCounter(counter, value); }
  void SetMultipliers(int counter, double multiplier) override {
    F.SetCounterMultiplier(counter, multiplier);
    F.SetCntSpeedMultiplier(counter, multiplier);
  }
  void SetDirectionInverse(int counter, bool inverse) override { F.SetCounterDirectionInverse(counter, Flag(inverse)); }
  void EnableCounter(int counter, bool enable) override { F.EnableCounter(counter, Flag(enable)); }
  void SetSpeed(int counter, double speed) override { F.SetCntSpeed(counter, speed); }
  void SetCounterSimulated(int counter, bool simulated) override { F.SetCounterSimulated(counter, Flag(simulated)); }

 private:
  static std::int32_t Flag(bool on) { return on ? -1 : 0; }
  TDriverFunctions F;
};

}  // namespace sheetline
