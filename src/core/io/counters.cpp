/*
 * Keeps the measures as offsets from one card counter, the encoder's, so setting a measure never
 * writes to the card. SaveMeasures before that counter is zeroed or rescaled, and RestoreMeasures
 * afterwards, carry the values across. The row methods send a row's entries to the counter whose
 * number the row holds.
 */
#include "core/io/counters.h"

#include <cmath>

#include "core/io/card_driver.h"

namespace sheetline {
namespace {

constexpr double kSmallestMultiplier = 0.00001;

bool ValidMeasure(int i) { return i >= 0 && i < TCounters::kMeasures; }

}  // namespace

double TCounters::ReadMeasure(int i) const {
  if (!ValidMeasure(i)) return 0;
  const double reading = Card.ReadCounter(EncoderCounter());
  std::lock_guard lock(Mutex);
  return reading - Offsets[static_cast<std::size_t>(i)];
}

void TCounters::SetMeasure(int i, double value) {
  if (!ValidMeasure(i)) return;
  const double reading = Card.ReadCounter(EncoderCounter());
  std::lock_guard lock(Mutex);
  // With the counter at 500, setting 120 stores the offset 380; a later reading of 530 then gives
  // 150.
  Offsets[static_cast<std::size_t>(i)] = reading - value;
  Remembered[static_cast<std::size_t>(i)] = value;
}

void TCounters::SaveMeasures() {
  for (int i = 0; i < kMeasures; ++i) {
    const double value = ReadMeasure(i);
    // Locked only now, because ReadMeasure takes the same non-recursive mutex.
    std::lock_guard lock(Mutex);
    Remembered[static_cast<std::size_t>(i)] = value;
  }
}

void TCounters::RestoreMeasures() {
  for (int i = 0; i < kMeasures; ++i) {
    double value = 0;
    {
      std::lock_guard lock(Mutex);
      value = Remembered[static_cast<std::size_t>(i)];
    }
    SetMeasure(i, value);
  }
}

void TCounters::ParamIndexAfterChange(int row, double value) {
  // Truncates, so 2.9 selects counter 2. The multiplier and enable state are not sent to the newly
  // chosen counter here.
  CounterNumbers[static_cast<std::size_t>(row)] = static_cast<int>(std::trunc(value));
}

void TCounters::ParamMultAfterChange(int row, double value) {
  Card.SetMultipliers(CounterNumber(row), value == 0 ? kSmallestMultiplier : value);
}

void TCounters::SetCounterEnabled(int row, bool enabled) { Card.EnableCounter(CounterNumber(row), enabled); }

void TCounters::SetDirectionSwap(int row, bool swapped) { Card.SetDirectionInverse(CounterNumber(row), swapped); }

void TCounters::CounterAfterAsk(int row, double value) { Card.SetCounter(CounterNumber(row), value); }

void TCounters::ApplyAll(const std::array<double, kRows>& indexes, const std::array<double, kRows>& multipliers,
                         const std::array<bool, kRows>& enabled) {
  for (int r = 0; r < kRows; ++r) ParamIndexAfterChange(r, indexes[static_cast<std::size_t>(r)]);
  for (int r = 0; r < kRows; ++r) {
    Card.SetMultipliers(CounterNumber(r), multipliers[static_cast<std::size_t>(r)]);
    SetCounterEnabled(r, enabled[static_cast<std::size_t>(r)]);
  }
}

}  // namespace sheetline
