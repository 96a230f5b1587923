#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace sheetline {

// Colours are numbers $00BBGGRR, as the settings files write them.
constexpr std::array<unsigned, 8> kLedOnPalette = {0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF,
                                                   0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
constexpr std::array<unsigned, 8> kLedOffPalette = {0x000000, 0x000080, 0x008000, 0x008080,
                                                    0x800000, 0x800080, 0x808000, 0x808080};
// The palette places the windows light their lamps in.
constexpr int kLedRed = 1;
constexpr int kLedLime = 2;

// What a lamp keeps in its settings entry: "-1000,$0000FF,$000080,$000000", the blink
// rate (negative: steady) and the on, off and negative colours.
struct TLedColors {
  int IntBlinkRate = -1000;
  unsigned On = kLedOnPalette[1];
  unsigned Off = kLedOffPalette[1];
  unsigned Neg = 0x000000;
};

std::string LedEntryText(const TLedColors& colors);

// Takes the fields of the entry that read; the others keep their values. The rate is
// returned apart: none when its field is missing or does not read.
std::optional<int> ReadLedEntry(std::string_view text, TLedColors& colors);

}  // namespace sheetline
