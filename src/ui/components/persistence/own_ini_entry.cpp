/*
 * Reads and writes a single ini entry in one named file, and reports window failures. Reading and
 * writing both resolve the file first; an empty path makes a read give empty text and a write do
 * nothing.
 */
#include "ui/components/persistence/own_ini_entry.h"

#include "core/errorlog/error_log.h"
#include "core/platform/services.h"
#include "core/settings/ini_source.h"
#include "core/settings/settings_file_name.h"

namespace sheetline {

std::string TOwnIniEntry::File() const {
  if (IniName == "-" || Section == "-") return {};
  return SettingsFileName(IniName.toStdString(), ".ini");
}

std::string TOwnIniEntry::Read() const {
  const std::string file = File();
  if (file.empty()) return {};
  return TvLocalIniFile(file, true).ReadString(Section.toStdString(), Key.toStdString(), "");
}

void TOwnIniEntry::Write(const std::string& value) const {
  const std::string file = File();
  if (file.empty()) return;
  TvLocalIniFile ini(file, false);
  // Stays the reason when WriteString refuses, because Flush is then skipped and has no chance to
  // replace it.
  std::string error = "it is read only";
  if (!ini.WriteString(Section.toStdString(), Key.toStdString(), value) || !ini.Flush(error))
    ReportWindowError("The setting " + Key.toStdString() + " can't be saved in " + file + ": " + error);
}

void ReportWindowError(const std::string& text) {
  // Without a log, or without its "wi" category, the text goes to the operator as a message.
  if (const TErrorLog* log = ErrorLog()) {
    if (TCommError* category = log->FindCategory("wi")) {
      category->Report(text);
      return;
    }
  }
  UserMessages().ShowMessage(text);
}

}  // namespace sheetline
