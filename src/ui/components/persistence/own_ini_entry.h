#pragma once

#include <QString>
#include <string>

namespace sheetline {

// A component's own entry in an ini file of its choosing, outside the settings' search
// order: `ini_name` as settings files are named (empty: the program's own file, "-":
// none), `section` ("-": none), key the component's name.
struct TOwnIniEntry {
  QString IniName;
  QString Section;
  QString Key;

  // The file, empty for none.
  std::string File() const;
  // Empty when there is none.
  std::string Read() const;
  // A failure goes to the error log's window errors.
  void Write(const std::string& value) const;
};

// A window's or component's failure that the operator should see, without a message
// box in the way: the error log's "wi" category, or a message where there is no log.
void ReportWindowError(const std::string& text);

}  // namespace sheetline
