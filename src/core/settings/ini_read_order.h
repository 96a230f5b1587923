#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings/settings_source.h"
#include "core/util/macro_vars.h"

namespace sheetline {

// What a source answers for a key it does not hold: a stored value with this text
// ("§") reads as no value at all.
inline constexpr std::string_view kNoSettingValue = "\xC2\xA7";

// One order text resolved into its sources. An entry whose source could not be opened
// keeps its place and is skipped.
struct TOneReadOrder {
  struct TEntry {
    std::string Name;   // the source's name as resolved: a key path or a file name
    std::string Flags;  // "n", "r" or anything else
    TSettingsSource* Source = nullptr;
  };
  std::vector<TEntry> Entries;
};

// The opened sources, by source text; orders that list the same text share its source.
using TIniList = std::map<std::string, std::unique_ptr<TSettingsSource>>;

// Where a setting is looked up: an order text such as "U" names, through macro
// variables, a list of registry keys and ini files. A read takes the first source that
// has the key; a write goes to the first usable source, or to all with `WriteAll`.
class TIniReadOrder {
 public:
  // Takes %COMPANY% from `previous` when there is one.
  explicit TIniReadOrder(const TIniReadOrder* previous = nullptr);
  ~TIniReadOrder();
  TIniReadOrder(const TIniReadOrder&) = delete;
  TIniReadOrder& operator=(const TIniReadOrder&) = delete;

  void SetWriteAll(bool flag) { WriteAll = flag; }
  void ResetSources();
  const TOneReadOrder* OrderFor(std::string order_text);
  void ClearOrders() { Orders.clear(); }
  void LoadConfig(const std::string& file_name);
  void UpdateLocalDir();
  std::string ReadValue(std::string_view order_text, std::string_view section, std::string_view key,
                        std::string_view default_value);
  // False when the order has sources but none of them took the value; the "-" order,
  // which keeps nothing on purpose, is no failure.
  bool WriteValue(std::string_view order_text, std::string_view section, std::string_view key, std::string_view value);

  // Between these two, writes stay in memory and reach the files together at the end:
  // one file write per file instead of one per value.
  void HoldWrites() { ++HeldWrites; }
  void FlushWrites();
  // What the last flush of held writes could not write, "" when it wrote all: the
  // station's end writes its windows' settings so.
  const std::string& HeldWritesFailure() const { return LastHeldFailure; }

  bool WriteAll = false;
  std::map<std::string, std::unique_ptr<TOneReadOrder>> Orders;
  TIniList Sources;
  TvMacroVarList Vars;
  bool StopShowingErrors = false;
  bool ShowingError = false;
  std::set<std::string> ShownErrors;

 private:
  void VarsChanged(TvMacroVarList& sender, int index);
  TSettingsSource* OpenSource(const std::string& name, const std::string& flags);
  bool FlushSource(TSettingsSource& source);
  bool FlushSource(TSettingsSource& source, std::string& error);
  // With what the next start reads of the setting written, when that is not the value.
  void ShowWriteError(const std::string& error, const std::string& setting = "", const std::string& next_read = "");
  // The first source of the order that holds the key, and its value there.
  static const TOneReadOrder::TEntry* FirstHolding(const TOneReadOrder& order, std::string_view section,
                                                   std::string_view key, std::string& value);

  int HeldWrites = 0;
  std::string LastHeldFailure;
};

// Whether a source text names a registry key rather than an ini file.
bool IsRegistrySourceName(std::string_view name);

// The process's search order: created, set up from "vini.ini" in the working directory,
// before the first window. Starting again replaces it (tests do, with other folders).
void StartSettings();
void StopSettings();
TIniReadOrder& SettingsOrder();

std::string ReadSetting(std::string_view order_text, std::string_view section, std::string_view key,
                        std::string_view default_value);
// False when nothing was stored (see TIniReadOrder::WriteValue).
bool WriteSetting(std::string_view order_text, std::string_view section, std::string_view key, std::string_view value);

// Holds the writes of the process's search order for its lifetime (windows that close
// together save their values in one go).
class TSettingsWriteBatch {
 public:
  TSettingsWriteBatch() { SettingsOrder().HoldWrites(); }
  ~TSettingsWriteBatch() { SettingsOrder().FlushWrites(); }
  TSettingsWriteBatch(const TSettingsWriteBatch&) = delete;
  TSettingsWriteBatch& operator=(const TSettingsWriteBatch&) = delete;
};

}  // namespace sheetline
