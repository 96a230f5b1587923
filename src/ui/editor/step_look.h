#pragma once

#include <cstdint>

namespace sheetline {

class TStepBasic;

// $00BBGGRR; 0 leaves the list's own colour.
using TColor = std::uint32_t;

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
// A set of TFontStyle bits; empty leaves the list's own style.
using TFontStyles = unsigned;

// How the outline draws a step's line.
struct TStepLook {
  TColor Back = 0;
  TColor Font = 0;
  TFontStyles Style = 0;
  bool operator==(const TStepLook&) const = default;
};

// By the step's command: comments in italics, the block comments on light cyan, labels
// in bold on grey, programs in bold on yellow; every other line as the list draws it.
TStepLook LookOf(const TStepBasic& step);

}  // namespace sheetline
