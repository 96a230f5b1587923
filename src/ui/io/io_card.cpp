#include "ui/io/io_card.h"

#include "core/io/card_driver.h"
#include "core/io/counters.h"

namespace sheetline {

std::array<bool, TIoBits::kBits> ReadBitBoxes() {
  std::array<bool, TIoBits::kBits> boxes{};
  for (int gate = 0; gate < TIoBits::kBits / 8; ++gate) {
    const int value = CardDriver().GetGate(gate);
    for (int j = 0; j < 8; ++j) boxes[static_cast<std::size_t>(gate * 8 + j)] = (value >> j) & 1;
  }
  return boxes;
}

TSimuButton SetAllBitsSimulated(bool simulated) {
  for (int bit = 0; bit < TIoBits::kBits; ++bit) CardDriver().SetBitSimulated(bit, simulated);
  return simulated ? TSimuButton{"Clear simu", 0} : TSimuButton{"Set simu", 1};
}

void WithMeasuresKept(const std::function<void()>& change) {
  Counters().SaveMeasures();
  change();
  Counters().RestoreMeasures();
}

void StartCounters(const std::function<void()>& load_encoder_row) {
  WithMeasuresKept([&] {
    load_encoder_row();
    const int encoder = Counters().EncoderCounter();
    CardDriver().SetSpeed(encoder, 0.0);
    CardDriver().SetCounterSimulated(encoder, false);
    for (int row = 0; row < TCounters::kRows; ++row) CardDriver().SetCounter(Counters().CounterNumber(row), 0.0);
  });
  CardDriver().EnableIO(true);
}

void ClearCounters(const std::function<void()>& apply_rows) {
  CardDriver().ResetCard();
  apply_rows();
  CardDriver().EnableIO(true);
}

}  // namespace sheetline
