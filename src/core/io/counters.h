#pragma once

#include <array>
#include <atomic>
#include <mutex>

namespace sheetline {

class TCardDriver;

// What one counter row sets up on the card: which card counter, its multiplier,
// whether it counts and whether it counts the other way.
struct TCounterRow {
  double Index = 1;
  double Multiplier = 1;
  bool Enabled = true;
  bool Swap = true;
};

// The card counters behind the four counter rows ("Timer", "Counter 1" = the encoder,
// "Counter 2", "Counter 3"), their setup, and the 21 measures: readings of the encoder
// counter that stay continuous when the card's counters are zeroed or rescaled. The
// setup is the station's (its settings keep it); the Counters window shows and edits
// it here, on the GUI thread.
class TCounters {
 public:
  static constexpr int kRows = 4;
  static constexpr int kMeasures = 21;
  static constexpr int kEncoderRow = 1;
  using TSetup = std::array<TCounterRow, kRows>;
  // The rows of a station that never changed them.
  static const TSetup kDefaultSetup;

  explicit TCounters(TCardDriver& card) : Card(card) {}

  int CounterNumber(int row) const { return CounterNumbers[static_cast<std::size_t>(row)].load(); }
  int EncoderCounter() const { return CounterNumber(kEncoderRow); }

  // 0 for a number outside 0..20.
  double ReadMeasure(int i) const;
  void SetMeasure(int i, double value);
  void SaveMeasures();
  void RestoreMeasures();

  // The card's start with `setup`: each row's number, multiplier, enable and swap go
  // to the card (an encoder multiplier of 0 becomes 0.09), the encoder's speed is 0
  // and real, all four counters start at 0 and the I/O is enabled; the measures read
  // what they read before.
  void Start(const TSetup& setup);
  const TSetup& Setup() const { return Rows; }
  // A row's entry changed; it reaches the card at once. A changed index moves the row
  // to another counter without setting that one up (until ApplyAll or another change).
  void SetIndex(int row, double value);
  // A multiplier of 0 reaches the card as 0.00001 (the row still keeps 0).
  void SetMultiplier(int row, double value);
  void SetCounterEnabled(int row, bool enabled);
  void SetDirectionSwap(int row, bool swapped);
  // The operator's value for a row's counter.
  void CounterAfterAsk(int row, double value);
  // Every row's number, then its multiplier (0 as 0) and enable state; not the swaps.
  void ApplyAll();
  // The setup changed since the start.
  bool SetupChanged() const { return Changed; }

 private:
  TCardDriver& Card;
  TSetup Rows = kDefaultSetup;
  bool Changed = false;
  std::array<std::atomic<int>, kRows> CounterNumbers{2, 1, 3, 4};
  mutable std::mutex Mutex;
  std::array<double, kMeasures> Offsets{};
  std::array<double, kMeasures> Remembered{};
};

}  // namespace sheetline
