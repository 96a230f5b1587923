#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

#include "core/io/card_driver.h"
#include "core/platform/event.h"

namespace sheetline {

// The card in memory: 48 bits and counters 1..8, with everything the callers rely on.
// A bit's level is what the machine sees; GetBit and SetBit work through the bit's
// inversion. Counters count pulses, moved by tests (MovePulses) or by a clock
// (SetPulseRate); the count is the pulses times the multiplier, backwards when the
// direction is inverted, from the value last set.
class TSimulatedCard : public TCardDriver {
 public:
  static constexpr int kBits = 48;
  static constexpr int kCounters = 8;

  // What a broken card would do, for tests of the error paths; switched while program
  // threads use the card.
  struct TFaults {
    // Waits react to their bit and time-out only, never to the program's event.
    std::atomic<bool> WaitsIgnoreEvent{false};
    // Every reading gives 0 and every setting is lost.
    std::atomic<bool> Dead{false};
  };

  void Reset();
  void CreateDriver() override {}
  void EnableIO(bool) override {}
  void ResetCard() override { Reset(); }
  bool GetBit(int bit) override;
  void SetBit(int bit, bool on) override;
  int GetGate(int gate) override;
  bool GetBitInverted(int bit) override;
  void SetBitInverted(int bit, bool inverted) override;
  bool GetBitSimulated(int bit) override;
  void SetBitSimulated(int bit, bool simulated) override;
  void SetGateSimulatedBits(int gate, int bits) override;
  int GetBitFilter(int bit) override;
  void SetBitFilter(int bit, int code) override;
  // Only the bits of gate 0 can raise an interrupt.
  bool PossibleBitHWIRQ(int bit) override;
  bool GetBitHWIRQ(int bit) override;
  void SetBitHWIRQ(int bit, bool on) override;
  // 0 when the bit reached the state, 1 when the event was set or the time ran out.
  int WaitBit(int bit, bool on, int timeout_ms, int event_fd);
  bool WaitBitOn(int bit, int timeout_ms, int event) override { return WaitBit(bit, true, timeout_ms, event) == 0; }
  bool WaitBitOff(int bit, int timeout_ms, int event) override { return WaitBit(bit, false, timeout_ms, event) == 0; }

  double ReadCounter(int counter) override;
  double ReadTotalCounter(int counter) override;
  double ReadSpeed(int counter) override;
  void SetCounter(int counter, double value) override;
  void SetMultiplier(int counter, double multiplier);
  void SetSpeedMultiplier(int counter, double multiplier);
  void SetMultipliers(int counter, double multiplier) override {
    SetMultiplier(counter, multiplier);
    SetSpeedMultiplier(counter, multiplier);
  }
  void SetDirectionInverse(int counter, bool inverse) override;
  void EnableCounter(int counter, bool enable) override;
  void SetSpeed(int counter, double speed) override;
  void SetCounterSimulated(int counter, bool simulated) override;

  // The machine's side: an input's level, and pulses on a counter's line.
  void SetInput(int bit, bool level);
  void MovePulses(int counter, double pulses);
  void SetPulseRate(int counter, double pulses_per_second);
  // The speed a counter was measured at elsewhere: shown as its speed, never added to
  // its pulses (those are moved as they are counted).
  void SetMeasuredRate(int counter, double pulses_per_second);

  bool TraceBits(TTraceRecorder* recorder) override;
  bool WatchBits(TBitWatcher* watcher) override;
  // The machine model's watcher, beside the one WatchBits sets; none: no more.
  void ListenToBits(TBitWatcher* listener);

  TFaults Faults;

 private:
  struct TBit {
    bool Level = false;
    bool Inverted = false;
    bool Simulated = false;
    bool Interrupt = false;
    int Filter = 3;
  };
  struct TCounter {
    double Pulses = 0;
    double TotalPulses = 0;
    double Base = 0;
    double PulsesAtBase = 0;
    double Multiplier = 1;
    double SpeedMultiplier = 1;
    bool Inverse = false;
    bool Enabled = true;
    bool Simulated = false;
    double Rate = 0;
    bool RateMeasured = false;
    std::chrono::steady_clock::time_point RateSince;
  };
  struct TWaiter {
    int Bit;
    bool On;
    TEvent* Wake;
  };

  static bool ValidBit(int bit) { return bit >= 0 && bit < kBits; }
  TCounter* CounterLocked(int counter);
  // Applies a change to a counter of a card that works.
  template <class TChange>
  void ChangeCounter(int counter, TChange change);
  void Advance(TCounter& counter);
  bool StateLocked(int bit) const {
    return Bits[static_cast<std::size_t>(bit)].Level != Bits[static_cast<std::size_t>(bit)].Inverted;
  }
  void SetLevelLocked(int bit, bool level);
  // Lets the card go, then wakes the waits a change took off the list: a woken program
  // that goes on to switch a bit finds the card free.
  void UnlockAndWake(std::unique_lock<std::mutex>& lock);

  std::mutex Mutex;
  TBit Bits[kBits];
  // Each bit's state (its level through its inversion), bit n for bit n; changed only
  // under the lock.
  std::atomic<std::uint64_t> States{0};
  TCounter Counters[kCounters];
  std::vector<TWaiter> Waiters;
  // The waits a change took off the list, to be woken once the card is let go.
  std::vector<TEvent*> Woken;
  TTraceRecorder* Recorder = nullptr;
  TBitWatcher* Watcher = nullptr;
  TBitWatcher* ModelWatcher = nullptr;
};

}  // namespace sheetline
