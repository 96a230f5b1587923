/*
 * Reads and writes settings through ordered lists of registry keys and ini files. An order text
 * such as "U" is expanded with the variables in Vars into names separated by semicolons; OrderFor
 * turns these into entries and caches the result. A read takes the first source that holds the
 * key, while a write goes down the list until one source is written, or through the whole list
 * with WriteAll. A change of a variable flushes the sources and drops them with the cached orders.
 * The functions at the end work on one shared instance.
 */
#include "core/settings/ini_read_order.h"

#include <algorithm>
#include <charconv>

#include "core/platform/file_io.h"
#include "core/platform/program_identity.h"
#include "core/platform/services.h"
#include "core/settings/ini_document.h"
#include "core/settings/ini_source.h"
#include "core/settings/macro_var_file.h"
#include "core/settings/registry_source.h"
#include "core/settings/settings_file_name.h"
#include "core/util/text_fields.h"

namespace sheetline {
namespace {

// "%PROGDIR%" ends with a separator and the templates add one: runs of separators
// become one, in key paths and in file paths alike.
std::string CollapseSeparators(std::string_view text) {
  // Just equal neighbours merge: "/opt/x//a.ini" becomes "/opt/x/a.ini", while "\/" stays.
  std::string out;
  for (const char c : text) {
    if ((c == '\\' || c == '/') && !out.empty() && out.back() == c) continue;
    out += c;
  }
  return out;
}

// The whole trimmed text must be a number: " 12 " gives 12, while "12x", "+1" and an empty text
// fail. `value` may be changed even then ("12x" leaves 12 in it), so callers use it on success
// alone.
bool ParseInteger(std::string_view text, long long& value) {
  text = Trim(text);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

std::unique_ptr<TIniReadOrder> shared_order;

}  // namespace

// "HK" may stand first or after one other character. The search minds letter case, so "hkcu"
// counts as a file name.
bool IsRegistrySourceName(std::string_view name) {
  const std::size_t at = name.find("HK");
  return at == 0 || at == 1;
}

// `previous` is used during construction alone, to carry %COMPANY% over a restart.
TIniReadOrder::TIniReadOrder(const TIniReadOrder* previous) {
  Vars.ShortLimit = 6;
  Vars.MinNameLength = 1;
  Vars.Separators = ";";
  // A name search takes the first match in list order: the letters come first.
  const std::pair<const char*, std::string> kBuiltIn[] = {
      {"U", "uimI"},
      {"P", "pimI"},
      {"L", "imI"},
      {"M", "mI"},
      {"G", "I"},
      {"u", "%HKCU%;"},
      {"p", "%HKCU%\\%SUBKEY%;"},
      {"i", "%LOCALDIR%/%PROGNAME%.ini|n;"},
      {"m", "%HKLM%;"},
      {"I", "%PROGDIR%/%PROGNAME%.ini;"},
      {"%COMPANY%", previous ? previous->Vars.ValueOf("%COMPANY%") : "Vemla"},
      {"%PROGNAME%", ProgramName()},
      {"%SUBKEY%", ""},
      {"%HKCU%", "HKEY_CURRENT_USER\\software\\%COMPANY%\\%PROGNAME%"},
      {"%HKLM%", "HKEY_LOCAL_MACHINE\\software\\%COMPANY%\\%PROGNAME%"},
      {"%PROGDIR%", ProgramDir()},
  };
  for (const auto& [name, value] : kBuiltIn) Vars.SetVar(name, value);
  UpdateLocalDir();
  // Hooked up after the built-in values are in, so that filling the table does not reset the
  // sources for each of them.
  Vars.OnChange = [this](TvMacroVarList& sender, int index) { VarsChanged(sender, index); };
  ResetSources();
}

TIniReadOrder::~TIniReadOrder() { ResetSources(); }

void TIniReadOrder::VarsChanged(TvMacroVarList&, int) { ResetSources(); }

void TIniReadOrder::ResetSources() {
  // Values still held in memory reach their files before the sources go.
  for (auto& [text, source] : Sources) FlushSource(*source);
  // The entries of the orders hold plain pointers to objects that Sources owns, so they go first.
  ClearOrders();
  Sources.clear();
}

void TIniReadOrder::UpdateLocalDir() { Vars.SetVar("%LOCALDIR%", WorkingDir()); }

// Null leaves the entry in its order without a source, and reads and writes pass it by. The cached
// order keeps that null until ResetSources, even if the file appears meanwhile. Name and flags
// together form the key, so one file listed with different flags gives separate sources.
TSettingsSource* TIniReadOrder::OpenSource(const std::string& name, const std::string& flags) {
  const bool read_only = flags == "r";
  if (IsRegistrySourceName(name)) {
    auto source = std::make_unique<TvRegistryIniFile>(name, read_only);
    if (!source->Opened && flags == "n") return nullptr;
    return (Sources[name + '|' + flags] = std::move(source)).get();
  }
  const std::string path = SettingsFileName(name, ".ini");
  const bool exists = FileExists(path);
  if (!exists) return nullptr;  // with or without "n": a missing ini file is never a source
  const bool appendable = CanAppendFile(path);
  return (Sources[name + '|' + flags] = std::make_unique<TvLocalIniFile>(path, read_only || !appendable)).get();
}

// "-" stands for no order at all and an empty text for "U". The pointer returned belongs to the
// cache and must not be kept over a ResetSources.
const TOneReadOrder* TIniReadOrder::OrderFor(std::string order_text) {
  if (order_text == "-") return nullptr;
  order_text = std::string(Trim(order_text));
  if (order_text.empty()) order_text = "U";
  if (const auto found = Orders.find(order_text); found != Orders.end()) return found->second.get();

  auto& order = Orders[order_text];
  order = std::make_unique<TOneReadOrder>();
  std::string list = Vars.Expand(order_text);
  std::vector<std::string> seen;
  while (!list.empty()) {
    const std::string text = CollapseSeparators(Trim(NextField(list, ";")));
    // Empty fields and repeats are dropped: "a.ini;b.ini;;a.ini" gives two entries. The flags
    // count in the comparison, so "a.ini" and "a.ini|n" both stay.
    if (text.empty() || std::find(seen.begin(), seen.end(), text) != seen.end()) continue;
    seen.push_back(text);
    const std::size_t bar = text.find('|');
    TOneReadOrder::TEntry entry{.Name = text.substr(0, bar),
                                .Flags = bar == std::string::npos ? std::string() : text.substr(bar + 1)};
    // Orders that name the same source share one object, so a value still held in memory through
    // one order is seen through the other.
    const auto shared = Sources.find(entry.Name + '|' + entry.Flags);
    entry.Source = shared != Sources.end() ? shared->second.get() : OpenSource(entry.Name, entry.Flags);
    order->Entries.push_back(std::move(entry));
  }
  return order.get();
}

std::string TIniReadOrder::ReadValue(std::string_view order_text, std::string_view section, std::string_view key,
                                     std::string_view default_value) {
  if (section.empty() || key.empty()) return std::string(default_value);
  const TOneReadOrder* order = OrderFor(std::string(order_text));
  if (!order) return std::string(default_value);
  std::string value;
  return FirstHolding(*order, section, key, value) ? value : std::string(default_value);
}

const TOneReadOrder::TEntry* TIniReadOrder::FirstHolding(const TOneReadOrder& order, std::string_view section,
                                                        std::string_view key, std::string& value) {
  for (const TOneReadOrder::TEntry& entry : order.Entries) {
    if (!entry.Source) continue;
    // The marker is passed as the default to tell a missing key from a stored value. It can be
    // left in `value` when nothing is found, so callers go by the returned pointer.
    value = entry.Source->ReadString(section, key, kNoSettingValue);
    if (value != kNoSettingValue) return &entry;
  }
  return nullptr;
}

bool TIniReadOrder::WriteValue(std::string_view order_text, std::string_view section, std::string_view key,
                               std::string_view value) {
  // Writing to no order counts as done.
  if (order_text == "-") return true;
  if (section.empty() || key.empty()) return false;
  const TOneReadOrder* order = OrderFor(std::string(order_text));
  if (!order) return false;
  const TOneReadOrder::TEntry* kept_in = nullptr;
  std::vector<std::string> failures;
  for (const TOneReadOrder::TEntry& entry : order->Entries) {
    if (!entry.Source) continue;
    const bool taken = entry.Source->WriteString(section, key, value);
    std::string error;
    // While writes are held the flush is put off to FlushWrites, and the value counts as written.
    const bool written = HeldWrites > 0 || entry.Source->Flush(error);
    if (!written) failures.push_back(error);
    // Names the first source that both accepted the value and got it out; the result depends on
    // it.
    if (taken && written && !kept_in) kept_in = &entry;
    // A failed flush lets the loop go on, so the next source gets the value.
    if (written && !WriteAll) break;
  }
  if (failures.empty()) return kept_in != nullptr;
  // A file that failed reads as it stands on disk again: a value it holds under the
  // key, older, is what the next reads and the next start find, wherever the new one went.
  std::string read;
  // If the first file still holds "1" and the second took "2", this finds "1" in the first, and
  // the message says that the next start reads that. When the new value comes back, the write
  // error is told alone.
  const TOneReadOrder::TEntry* read_from = FirstHolding(*order, section, key, read);
  const std::string setting = "[" + std::string(section) + "] " + std::string(key);
  std::string next_read;
  if (!read_from || read != value)
    next_read = setting + " = \"" + std::string(value) + "\" is " +
                (kept_in ? "kept in " + kept_in->Name + ", but" : "kept nowhere:") + " the next start reads " +
                (read_from ? "\"" + read + "\" from " + read_from->Name : "its default");
  ShowWriteError(failures.front(), setting, next_read);
  for (std::size_t i = 1; i < failures.size(); ++i) ShowWriteError(failures[i]);
  return kept_in != nullptr;
}

// Holds nest: with two under way the first call just counts down and the second flushes. Without a
// hold it flushes at once. LastHeldFailure keeps the first error of this round, though the
// remaining sources are still flushed.
void TIniReadOrder::FlushWrites() {
  if (HeldWrites > 0) --HeldWrites;
  if (HeldWrites > 0) return;
  LastHeldFailure.clear();
  for (auto& [text, source] : Sources) {
    std::string error;
    if (!FlushSource(*source, error) && LastHeldFailure.empty()) LastHeldFailure = error;
  }
}

bool TIniReadOrder::FlushSource(TSettingsSource& source) {
  std::string error;
  return FlushSource(source, error);
}

bool TIniReadOrder::FlushSource(TSettingsSource& source, std::string& error) {
  if (source.Flush(error)) return true;
  ShowWriteError(error);
  return false;
}

void TIniReadOrder::ShowWriteError(const std::string& error, const std::string& setting,
                                   const std::string& next_read) {
  // Each failure is told once: writes go on while a box is open, and a box for each,
  // every one inside the one before, would never end. A setting that the next start will
  // not read as written is told once more for each setting.
  if (StopShowingErrors || ShowingError) return;
  // `insert` reports whether the text is new. The same error for the same setting stays silent the
  // second time; for another setting with a `next_read` it is shown again.
  const bool new_error = ShownErrors.insert(error).second;
  const bool new_read = !next_read.empty() && ShownErrors.insert(error + "\n" + setting).second;
  if (!new_error && !new_read) return;
  ShowingError = true;
  const std::string text = next_read.empty() ? error : error + "\r\n" + next_read;
  if (UserMessages().AskYesToAll(text + "\r\nStop showing errors?")) StopShowingErrors = true;
  ShowingError = false;
}

void TIniReadOrder::LoadConfig(const std::string& file_name) {
  const std::string path = SettingsFileName(file_name, ".ini");
  const TIniDocument config = ReadIniFile(path);
  std::string text;
  long long write_all = 0;
  // Any number but 0 turns it on; a missing or unreadable one leaves WriteAll as it was.
  if (config.ReadValue("IniReadOrder", "WriteAll", text) && ParseInteger(text, write_all)) WriteAll = write_all != 0;
  LoadVars(Vars, path, "IniReadOrderVars");
  // Orders expanded with the former variables must not stay in the cache.
  ResetSources();
}

// The new order copies what it needs from the old one, which is then destroyed and so flushes its
// values before the configuration is read. Until the last line there is no shared order: code run
// by LoadConfig must not call SettingsOrder, which would start another.
void StartSettings() {
  auto order = std::make_unique<TIniReadOrder>(shared_order.get());
  shared_order.reset();
  order->LoadConfig("vini.ini");
  shared_order = std::move(order);
}

// Destroying the order flushes what its sources hold; a later read or write starts the settings
// afresh.
void StopSettings() { shared_order.reset(); }

// The reference holds until the next StartSettings or StopSettings, so it is to be fetched anew
// for each use.
TIniReadOrder& SettingsOrder() {
  if (!shared_order) StartSettings();
  return *shared_order;
}

std::string ReadSetting(std::string_view order_text, std::string_view section, std::string_view key,
                        std::string_view default_value) {
  return SettingsOrder().ReadValue(order_text, section, key, default_value);
}

bool WriteSetting(std::string_view order_text, std::string_view section, std::string_view key, std::string_view value) {
  return SettingsOrder().WriteValue(order_text, section, key, value);
}

}  // namespace sheetline
