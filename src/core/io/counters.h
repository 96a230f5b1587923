#pragma once

#include <array>
#include <atomic>
#include <mutex>

namespace sheetline {

class TCardDriver;

// The card counters behind the four counter rows ("Timer", "Counter 1" = the encoder,
// "Counter 2", "Counter 3"), and the 21 measures: readings of the encoder counter that
// stay continuous when the card's counters are zeroed or rescaled.
class TCounters {
 public:
  explicit TCounters(TCardDriver& card) : Card(card) {}

  static constexpr int kRows = 4;
  static constexpr int kMeasures = 21;
  static constexpr int kEncoderRow = 1;

  int CounterNumber(int row) const { return CounterNumbers[static_cast<std::size_t>(row)].load(); }
  int EncoderCounter() const { return CounterNumber(kEncoderRow); }

  // 0 for a number outside 0..20.
  double ReadMeasure(int i) const;
  void SetMeasure(int i, double value);
  void SaveMeasures();
  void RestoreMeasures();

  // What a row does when its entries change.
  void ParamIndexAfterChange(int row, double value);
  // A multiplier of 0 reaches the card as 0.00001 (the row still shows 0).
  void ParamMultAfterChange(int row, double value);
  void SetCounterEnabled(int row, bool enabled);
  void SetDirectionSwap(int row, bool swapped);
  void CounterAfterAsk(int row, double value);
  // Every row's number, then its multiplier (0 as 0) and enable state, as the rows hold them.
  void ApplyAll(const std::array<double, kRows>& indexes, const std::array<double, kRows>& multipliers,
                const std::array<bool, kRows>& enabled);

 private:
  TCardDriver& Card;
  std::array<std::atomic<int>, kRows> CounterNumbers{2, 1, 3, 4};
  mutable std::mutex Mutex;
  std::array<double, kMeasures> Offsets{};
  std::array<double, kMeasures> Remembered{};
};

}  // namespace sheetline
