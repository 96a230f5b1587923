#pragma once

#include <string>
#include <vector>

#include "core/io/io_bits.h"

namespace sheetline {

// What the "Bit properties" dialog shows and gives back of one bit.
struct TBitProperties {
  // The standard names in the operator's language, in their file's order.
  std::vector<std::string> StandardNames;
  // Into StandardNames; -1 for a free name.
  int PosIndex = -1;
  std::string Name;
  bool Inverted = false;
  TeMust MustBeOn = mustDoC;
  bool Simulated = false;
  int Filter = 3;
  bool HWInterrupt = false;
  // Whether the card can raise an interrupt for the bit.
  bool HWInterruptPossible = false;
};

// The bit's properties as the card and the name line hold them.
TBitProperties ReadBitProperties(const TIoBits& bits, int bit_nr);
// The confirmed answer: into the bit, the card and its name line.
void ApplyBitProperties(TIoBits& bits, int bit_nr, const TBitProperties& properties);

// The hint of a bit's box: its name line, after its shown name for a standard name.
std::string BitHint(const TIoBit& bit);

// The entries of the dialog's normal state, in TeMust order, and of its filter list.
const std::vector<std::string>& MustLabels();
const std::vector<std::string>& FilterLabels();

}  // namespace sheetline
