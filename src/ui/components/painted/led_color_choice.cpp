/*
 * Keeps the colour choice apart from the widgets: Select decides which colour later picks change,
 * and the picks write straight into Preview.
 */
#include "ui/components/painted/led_color_choice.h"

#include "core/util/number_text.h"

namespace sheetline {

void TLedColorChoice::Select(int tag) {
  Selected = tag;
  if (tag != kOff) PreviewValue = tag;
}

void TLedColorChoice::PickPalette(int index, int row) {
  const auto i = static_cast<std::size_t>(index);
  // With the preview selected, a palette column sets the on and off colours as a pair whichever
  // row was clicked; Neg stays.
  if (Selected == kPreview) {
    Preview.On = kLedOnPalette[i];
    Preview.Off = kLedOffPalette[i];
    return;
  }
  SetSelectedColor(row == 0 ? kLedOnPalette[i] : kLedOffPalette[i]);
}

void TLedColorChoice::SetSelectedColor(unsigned color) {
  if (Selected == kOn) Preview.On = color;
  if (Selected == kOff) Preview.Off = color;
  if (Selected == kNeg) Preview.Neg = color;
}

void TLedColorChoice::SetRateText(std::string_view text) {
  int rate = 0;
  Preview.IntBlinkRate = ReadWholeNumber(text, rate) ? rate : 0;
}

unsigned TLedColorChoice::SampleColor(int tag) const {
  return tag == kOn ? Preview.On : tag == kOff ? Preview.Off : Preview.Neg;
}

}  // namespace sheetline
