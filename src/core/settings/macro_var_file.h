#pragma once

#include <string>
#include <string_view>

#include "core/util/macro_vars.h"

namespace sheetline {

// Sets a variable from every line of the ini file's section, in file order. Each line
// takes the value of the section's first line with the same name, letter case ignored,
// and one leading quote is dropped from its name.
void LoadVars(TvMacroVarList& vars, const std::string& file_name, std::string_view section);

}  // namespace sheetline
