/*
 * Reads, simulates and resets the card's bits and chips for the window, holding no state of its
 * own between calls.
 */
#include "ui/io/io_card.h"

#include "core/io/card_driver.h"

namespace sheetline {

std::array<bool, TIoBits::kBits> ReadBitBoxes(TCardDriver& card) {
  std::array<bool, TIoBits::kBits> boxes{};
  for (int gate = 0; gate < TIoBits::kBits / 8; ++gate) {
    const int value = card.GetGate(gate);
    // Gate 2 with value 8 has bit 3 set, so box 2 * 8 + 3 = 19 is true.
    for (int j = 0; j < 8; ++j) boxes[static_cast<std::size_t>(gate * 8 + j)] = (value >> j) & 1;
  }
  return boxes;
}

TSimuButton SetAllBitsSimulated(TCardDriver& card, bool simulated) {
  for (int bit = 0; bit < TIoBits::kBits; ++bit) card.SetBitSimulated(bit, simulated);
  return simulated ? TSimuButton{"Clear simu", 0} : TSimuButton{"Set simu", 1};
}

void ClearCounters(TCardDriver& card, const std::function<void()>& apply_rows) {
  card.ResetCard();
  apply_rows();
  card.EnableIO(true);
}

}  // namespace sheetline
