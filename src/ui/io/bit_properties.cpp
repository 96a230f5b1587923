/*
 * Carries a bit's settings between the card's bit object and a plain struct that a dialog can
 * edit. ReadBitProperties fills the struct; ApplyBitProperties checks the name and its index, then
 * writes everything back. The label lists are indexed by the same numbers the struct stores, so
 * their order matters.
 */
#include "ui/io/bit_properties.h"

#include "core/io/card_driver.h"

namespace sheetline {

TBitProperties ReadBitProperties(const TIoBits& bits, int bit_nr) {
  const TIoBit& bit = bits.Bit(bit_nr);
  TBitProperties properties;
  for (const std::string& name : bits.PosNames) properties.StandardNames.push_back(TranslateText(name));
  properties.PosIndex = bit.PosIndex;
  properties.Name = bit.Caption;
  properties.Inverted = bit.Inverted();
  properties.MustBeOn = bit.MustBeOn;
  properties.Simulated = bit.Simulated();
  properties.Filter = bit.Filter();
  properties.HWInterrupt = bit.HWInterrupt();
  properties.HWInterruptPossible = bits.Card.PossibleBitHWIRQ(bit_nr);
  return properties;
}

void ApplyBitProperties(TIoBits& bits, int bit_nr, const TBitProperties& properties) {
  TIoBit& bit = bits.Bit(bit_nr);
  const bool standard = properties.PosIndex >= 0 && properties.PosIndex < static_cast<int>(bits.PosNames.size());
  // An index outside the list makes the name a free one: with 5 standard names, 4 is kept and 5
  // becomes -1.
  bit.PosIndex = standard ? properties.PosIndex : -1;
  // "=" and ";" would end the name in its line: the name file would read another name back.
  std::string name;
  for (const char c : properties.Name)
    if (c != '=' && c != ';' && c != '\r' && c != '\n') name += c;
  // The filtered text is stored for a standard name as well; "Lamp;1" becomes "Lamp1".
  bit.Caption = name;
  bit.SetInverted(properties.Inverted);
  bit.MustBeOn = properties.MustBeOn;
  bit.SetSimulated(properties.Simulated);
  bit.SetFilter(properties.Filter);
  bit.SetHWInterrupt(properties.HWInterrupt);
  // Comes last, so that the bit already holds all its new values.
  bits.UpdateNameLine(bit_nr);
}

std::string BitHint(const TIoBit& bit) {
  return bit.PosIndex >= 0 ? bit.GetDisplayName() + " " + bit.GetNameLine() : bit.GetNameLine();
}

const std::vector<std::string>& MustLabels() {
  static const std::vector<std::string> labels = {"O&ff", "&On", "W&ait off", "&Wait on", "&Don't care"};
  return labels;
}

const std::vector<std::string>& FilterLabels() {
  // An entry's position is the filter number itself: the dialog selects row 3 for filter 3.
  static const std::vector<std::string> labels = {"0= no filter", "1=   0.01 ms", "2=   0.05 ms", "3=   0.1  ms",
                                                  "4=   0.5  ms", "5=   1.0  ms", "6=   5.0  ms", "7=  10.0  ms",
                                                  "8=  50.0  ms", "9=100.0  ms"};
  return labels;
}

}  // namespace sheetline
