/*
 * Keeps a set of measures that all run on the one encoder counter, each as an offset from the
 * card's reading, so setting one leaves the card and the other measures alone. It also holds the
 * counter rows and passes each changed setting on to the card. Start joins the two: it sets up the
 * rows and zeroes the counts while carrying the measures across.
 */
#include "core/io/counters.h"

#include <cmath>

#include "core/io/card_driver.h"

namespace sheetline {
namespace {

constexpr double kSmallestMultiplier = 0.00001;
// What an encoder multiplier of 0 at the start becomes.
constexpr double kStartEncoderMultiplier = 0.09;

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
  // With a reading of 120, setting 20 stores the offset 100; when the card reads 150, the measure
  // is 50.
  Offsets[static_cast<std::size_t>(i)] = reading - value;
  Remembered[static_cast<std::size_t>(i)] = value;
}

void TCounters::SaveMeasures() {
  for (int i = 0; i < kMeasures; ++i) {
    // ReadMeasure takes Mutex itself, so it is called before the lock.
    const double value = ReadMeasure(i);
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

// A row's place is not its counter number: row 0 uses counter 2, row 1 counter 1.
const TCounters::TSetup TCounters::kDefaultSetup = {{
    {.Index = 2, .Multiplier = 0.0001, .Enabled = true, .Swap = false},
    {.Index = 1, .Multiplier = 0.071439, .Enabled = true, .Swap = true},
    {.Index = 3, .Multiplier = 1, .Enabled = true, .Swap = true},
    {.Index = 4, .Multiplier = 1, .Enabled = true, .Swap = true},
}};

void TCounters::Start(const TSetup& setup) {
  for (int r = 0; r < kRows; ++r) {
    const TCounterRow& row = setup[static_cast<std::size_t>(r)];
    // Comes first, as the setters after it address the card by this row's counter number.
    SetIndex(r, row.Index);
    SetCounterEnabled(r, row.Enabled);
    SetMultiplier(r, row.Multiplier);
    SetDirectionSwap(r, row.Swap);
  }
  // Saved before the counts go to 0 and restored after. A measure of 20 at reading 500 has the
  // offset 480; at reading 0 it gets -20 and still shows 20.
  SaveMeasures();
  if (Rows[kEncoderRow].Multiplier == 0) SetMultiplier(kEncoderRow, kStartEncoderMultiplier);
  const int encoder = EncoderCounter();
  Card.SetSpeed(encoder, 0.0);
  Card.SetCounterSimulated(encoder, false);
  for (int row = 0; row < kRows; ++row) Card.SetCounter(CounterNumber(row), 0.0);
  RestoreMeasures();
  Card.EnableIO(true);
  // The setters above raised it; cleared, it tells of changes made after the start.
  Changed = false;
}

void TCounters::SetIndex(int row, double value) {
  Rows[static_cast<std::size_t>(row)].Index = value;
  Changed = true;
  // The row keeps the value as given, while the card number drops its fraction: 2.9 addresses
  // counter 2.
  CounterNumbers[static_cast<std::size_t>(row)] = static_cast<int>(std::trunc(value));
}

void TCounters::SetMultiplier(int row, double value) {
  Rows[static_cast<std::size_t>(row)].Multiplier = value;
  Changed = true;
  // The row keeps a 0 as entered; the card gets the smallest multiplier in its place.
  Card.SetMultipliers(CounterNumber(row), value == 0 ? kSmallestMultiplier : value);
}

void TCounters::SetCounterEnabled(int row, bool enabled) {
  Rows[static_cast<std::size_t>(row)].Enabled = enabled;
  Changed = true;
  Card.EnableCounter(CounterNumber(row), enabled);
}

void TCounters::SetDirectionSwap(int row, bool swapped) {
  Rows[static_cast<std::size_t>(row)].Swap = swapped;
  Changed = true;
  Card.SetDirectionInverse(CounterNumber(row), swapped);
}

void TCounters::CounterAfterAsk(int row, double value) { Card.SetCounter(CounterNumber(row), value); }

void TCounters::ApplyAll() {
  // All numbers are worked out before the card is called, so each row's settings go to its present
  // counter.
  for (int r = 0; r < kRows; ++r) CounterNumbers[static_cast<std::size_t>(r)] = static_cast<int>(std::trunc(Rows[static_cast<std::size_t>(r)].Index));
  for (int r = 0; r < kRows; ++r) {
    const TCounterRow& row = Rows[static_cast<std::size_t>(r)];
    Card.SetMultipliers(CounterNumber(r), row.Multiplier);
    Card.EnableCounter(CounterNumber(r), row.Enabled);
  }
}

}  // namespace sheetline
