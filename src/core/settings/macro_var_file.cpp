#include "core/settings/macro_var_file.h"

#include "core/settings/ini_document.h"
#include "core/util/text_fields.h"

namespace sheetline {

void LoadVars(TvMacroVarList& vars, const std::string& file_name, std::string_view section) {
  const auto lines = ReadIniFile(file_name).SectionLines(section);
  for (const auto& [name, value] : lines) {
    const std::string* first_value = &value;
    for (const auto& [earlier_name, earlier_value] : lines) {
      if (SameTextIgnoringCase(earlier_name, name)) {
        first_value = &earlier_value;
        break;
      }
    }
    std::string_view var_name = name;
    if (!var_name.empty() && (var_name.front() == '"' || var_name.front() == '\'')) var_name.remove_prefix(1);
    vars.SetVar(var_name, *first_value);
  }
}

}  // namespace sheetline
