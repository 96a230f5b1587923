#pragma once

#include <array>
#include <functional>
#include <string>

#include "core/io/io_bits.h"

namespace sheetline {

class TCardDriver;

// What the Input/Output window does to the card and its counters, without the window.

// The boxes as the card's gates show them: bit g*8+j is bit j of gate g.
std::array<bool, TIoBits::kBits> ReadBitBoxes(TCardDriver& card);

// The "Clear Simu" button after a switch of all bits' simulation: it then offers the other switch.
struct TSimuButton {
  std::string Caption;
  int Tag = 0;
};
// Switches the simulation of all 48 bits; works before any window exists.
TSimuButton SetAllBitsSimulated(TCardDriver& card, bool simulated);

// "Cl&ear" once confirmed: the card's chips reset, `apply_rows` puts the rows' settings
// back, the I/O is enabled again. The measures follow the zeroed encoder.
void ClearCounters(TCardDriver& card, const std::function<void()>& apply_rows);

}  // namespace sheetline
