/*
 * Converts a lamp's settings between TLedColors and one line of comma-separated text, rate first.
 */
#include "ui/components/painted/led_colors.h"

#include <cstdio>

#include "core/util/number_text.h"

namespace sheetline {
namespace {

std::string ColorText(unsigned color) {
  char text[16];
  // The mask keeps the number at six digits, so 0xFF is written as $0000FF.
  std::snprintf(text, sizeof text, "$%06X", color & 0xFFFFFF);
  return text;
}

}  // namespace

std::string LedEntryText(const TLedColors& colors) {
  return std::to_string(colors.IntBlinkRate) + "," + ColorText(colors.On) + "," + ColorText(colors.Off) + "," +
         ColorText(colors.Neg);
}

std::optional<int> ReadLedEntry(std::string_view text, TLedColors& colors) {
  // A rate that does not read counts as this one, which means none.
  constexpr int kNoRate = -9999;
  std::string rest(text);
  const int rate = NextInt(rest, ",", kNoRate);
  for (unsigned* color : {&colors.On, &colors.Off, &colors.Neg}) {
    int value = 0;
    // A field that does not read is still taken from the text, so the colours after it keep their
    // places.
    if (ReadWholeNumber(NextToken(rest, ",", ""), value)) *color = static_cast<unsigned>(value);
  }
  return rate == kNoRate ? std::nullopt : std::optional<int>(rate);
}

}  // namespace sheetline
