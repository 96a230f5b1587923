#pragma once

#include <string_view>

#include "ui/components/painted/led_colors.h"

namespace sheetline {

// What the colour dialog decides: the lamp's colours and rate as chosen so far (the
// preview), which sample is selected, and what the samples show. Tags: 1 the on
// sample, 0 the off sample, -1 the negative sample, 2 the preview.
class TLedColorChoice {
 public:
  static constexpr int kOn = 1;
  static constexpr int kOff = 0;
  static constexpr int kNeg = -1;
  static constexpr int kPreview = 2;

  explicit TLedColorChoice(const TLedColors& target) : Preview(target) {}

  // A click on a sample or the preview; the preview shows the on colour for 1 and 2,
  // the negative one for -1, and keeps what it shows for 0.
  void Select(int tag);
  // A click on the palette: index 0..7, row 0 the on colours, row 1 the off colours.
  void PickPalette(int index, int row);
  // A colour for the selected sample (from the palette or the colour chooser).
  void SetSelectedColor(unsigned color);
  // The rate as typed: a whole number, 0 when it is none.
  void SetRateText(std::string_view text);

  // The colour a sample shows.
  unsigned SampleColor(int tag) const;

  TLedColors Preview;
  int PreviewValue = 1;
  int Selected = kPreview;
};

}  // namespace sheetline
