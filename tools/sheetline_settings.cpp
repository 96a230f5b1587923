// sheetline-settings: the station's settings on the command line, for operators and
// maintainers. It looks values up and writes them along a search order exactly as the
// station does: same "vini.ini", same registry stores, same ini files.

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/services.h"
#include "core/settings/ini_read_order.h"
#include "core/settings/ini_source.h"
#include "core/settings/registry_source.h"
#include "core/settings/settings_file_name.h"
#include "core/station/station.h"

namespace {

using namespace sheetline;

// Shared by two outcomes: get finding no value without a default, and set failing to store one.
constexpr int kAbsent = 1;
constexpr int kUsageError = 2;

constexpr std::string_view kHelp =
    "Usage: sheetline-settings [--progname NAME] get [--order TEXT] SECTION KEY [DEFAULT]\n"
    "       sheetline-settings [--progname NAME] set [--order TEXT] SECTION KEY VALUE\n"
    "       sheetline-settings [--progname NAME] sources [--order TEXT]\n"
    "\n"
    "  get      print the value found along the order, or DEFAULT\n"
    "  set      write the value along the order\n"
    "  sources  print the order's sources, one a line, TAB-separated:\n"
    "           registry|ini  PATH  FLAGS (- for none)  exists|missing\n"
    "\n"
    "  --order TEXT     the search order (default U: the user's registry key, NAME.ini in\n"
    "                   the working folder, the machine's key, NAME.ini beside the program)\n"
    "  --progname NAME  the program whose settings these are (default sheetline)\n"
    "\n"
    "vini.ini in the working folder configures the orders, as for the station.\n"
    "Exit status: 0 done, 1 get found nothing and had no default or set could not\n"
    "write, 2 bad usage.\n";

// Messages go to standard error; a write error counts against the exit status.
class TToolMessages final : public TUserMessages {
 public:
  void ShowMessage(const std::string& text) override { std::cerr << text << '\n'; }
  // Called on a write error. It counts the error for main, prints the text only up to its first
  // CRLF (all of it when there is none, since find then gives npos), and answers no because nobody
  // is there to be asked.
  bool AskYesToAll(const std::string& text) override {
    ++WriteErrors;
    ShowMessage(text.substr(0, text.find("\r\n")));
    return false;
  }
  // Read by main after WriteSetting, to catch an error that the return value alone did not report.
  int WriteErrors = 0;
};

// Returns the exit status so that main can report the problem and leave in one statement.
int Usage(const std::string& problem) {
  std::cerr << "sheetline-settings: " << problem << "\n\n" << kHelp;
  return kUsageError;
}

void PrintSource(const TOneReadOrder::TEntry& entry) {
  std::string kind = "ini", path, state;
  if (IsRegistrySourceName(entry.Name)) {
    kind = "registry";
    // RegistryRootOf works on this copy, so the entry's own name stays as it was; the printed path
    // is the root's name, a backslash and key_path.
    std::string key_path = entry.Name;
    const TRegistryRoot root = RegistryRootOf(key_path);
    path = std::string(RegistryRootName(root)) + '\\' + key_path;
    // The cast gives null for a null Source as well as for another type, and both print as
    // missing.
    const auto* source = dynamic_cast<const TvRegistryIniFile*>(entry.Source);
    state = source && source->Opened ? "exists" : "missing";
  } else {
    path = SettingsFileName(entry.Name, ".ini");
    state = entry.Source ? "exists" : "missing";
  }
  // The dash keeps the FLAGS column from being empty, so a script can split on TAB and always get
  // four fields.
  std::cout << kind << '\t' << path << '\t' << (entry.Flags.empty() ? "-" : entry.Flags) << '\t' << state << '\n';
}

}  // namespace

// Options may stand anywhere and the last repeat wins; the remaining words form the command. For
// example, "get --order TEXT S K" leaves the three words get, S and K.
int main(int argc, char** argv) {
  std::string order = "U";
  std::string program_name = "sheetline";
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      std::cout << kHelp;
      return 0;
    }
    if (arg == "--order" || arg == "--progname") {
      // The next argument is taken as the value whatever it looks like, even if it starts with
      // "--".
      if (i + 1 >= argc) return Usage(std::string(arg) + " needs a value");
      (arg == "--order" ? order : program_name) = argv[++i];
    } else if (arg.starts_with("--")) {
      return Usage("unknown option " + std::string(arg));
    } else {
      words.emplace_back(arg);
    }
  }
  if (words.empty()) return Usage("a command is needed: get, set or sources");

  TToolMessages messages;
  // Installed before the station is built, so messages raised during its construction arrive here
  // too. Being declared first, messages also outlives the station.
  SetUserMessages(&messages);
  TStationOptions settings_only;
  settings_only.ProgramName = program_name;
  settings_only.SettingsOnly = true;
  const TStation station(settings_only);

  const std::string& command = words[0];
  int status = 0;
  if (command == "get" && (words.size() == 3 || words.size() == 4)) {
    // Without DEFAULT, kNoSettingValue is passed as the default, so getting it back means that
    // nothing was found.
    const std::string value = ReadSetting(order, words[1], words[2], words.size() == 4 ? words[3] : kNoSettingValue);
    if (value == kNoSettingValue) {
      status = kAbsent;
    } else {
      std::cout << value << '\n';
    }
  } else if (command == "set" && words.size() == 4) {
    // A false result is explained here. On a true result with WriteErrors above zero, AskYesToAll
    // has already printed the message, so only the status changes.
    if (!WriteSetting(order, words[1], words[2], words[3])) {
      std::cerr << "sheetline-settings: nothing was stored: no source of the order '" << order
                << "' could take the value (see 'sources')\n";
      status = kAbsent;
    } else if (messages.WriteErrors > 0) {
      status = kAbsent;
    }
  } else if (command == "sources" && words.size() == 1) {
    if (const TOneReadOrder* resolved = SettingsOrder().OrderFor(order))
      for (const TOneReadOrder::TEntry& entry : resolved->Entries) PrintSource(entry);
  } else {
    // Wrong argument counts end up here too: "get S" has two words where get needs three or four.
    status = Usage("bad command or number of arguments: " + command);
  }
  return status;
}
