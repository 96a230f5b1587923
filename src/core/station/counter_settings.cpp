/*
 * Loads and saves the counter rows' setup, one pass over the rows each way. Both passes ask KeysOf
 * for a row's sections and keys, so what WriteCounterSetup stores is looked for in the same place
 * by ReadCounterSetup.
 */
#include "core/station/counter_settings.h"

#include <string>

#include "core/settings/ini_read_order.h"
#include "core/util/number_text.h"
#include "core/util/text_fields.h"

namespace sheetline {
namespace {

// The decimals the rows' entries keep their values with.
constexpr int kIndexDecimals = 0;
constexpr int kMultiplierDecimals = 6;

struct TRowKeys {
  std::string Section;
  std::string MultiplierSection;
  const char* SwapKey;
  std::string SwapSection;
};

// Only the multiplier and the swap of the encoder row move to the other section; its index and its
// enabled box stay in its own. Row 2, when it is not the encoder row, has all four in
// "FrameCounter2-Params".
TRowKeys KeysOf(int row) {
  const std::string own = "FrameCounter" + std::to_string(row) + "-Params";
  if (row == TCounters::kEncoderRow) return {own, "FormIO-Params", "CBSwapEncoder", "FormIO-Params"};
  return {own, own, "CBSwap", own};
}

double ReadNumber(const std::string& section, const char* key, double otherwise) {
  // The marker tells a missing key from one stored empty: only the missing one takes the default.
  const std::string stored = ReadSetting("", section, key, kNoSettingValue);
  return stored == kNoSettingValue ? otherwise : ParseSettingsNumber(stored, 0);
}

// A box is checked by "1" only, as the window's box reads its state.
bool ReadBox(const std::string& section, const char* key, bool otherwise) {
  const std::string stored = ReadSetting("", section, key, kNoSettingValue);
  int state = 0;
  // A stored "2", or a text that is no number, means unchecked and not the default; " 1 " is
  // checked.
  return stored == kNoSettingValue ? otherwise : ReadWholeNumber(Trim(stored), state) && state == 1;
}

}  // namespace

TCounters::TSetup ReadCounterSetup() {
  // Starting from the default setup hands each read below its own row's default to fall back on.
  TCounters::TSetup setup = TCounters::kDefaultSetup;
  for (int r = 0; r < TCounters::kRows; ++r) {
    TCounterRow& row = setup[static_cast<std::size_t>(r)];
    const TRowKeys keys = KeysOf(r);
    row.Index = ReadNumber(keys.Section, "Index", row.Index);
    row.Enabled = ReadBox(keys.Section, "CBEnabled", row.Enabled);
    row.Multiplier = ReadNumber(keys.MultiplierSection, "Mult", row.Multiplier);
    row.Swap = ReadBox(keys.SwapSection, keys.SwapKey, row.Swap);
  }
  return setup;
}

void WriteCounterSetup(const TCounters::TSetup& setup) {
  for (int r = 0; r < TCounters::kRows; ++r) {
    const TCounterRow& row = setup[static_cast<std::size_t>(r)];
    const TRowKeys keys = KeysOf(r);
    WriteSetting("", keys.Section, "Index", FormatSettingsNumber(kIndexDecimals, row.Index));
    WriteSetting("", keys.Section, "CBEnabled", row.Enabled ? "1" : "0");
    WriteSetting("", keys.MultiplierSection, "Mult", FormatSettingsNumber(kMultiplierDecimals, row.Multiplier));
    WriteSetting("", keys.SwapSection, keys.SwapKey, row.Swap ? "1" : "0");
  }
}

}  // namespace sheetline
