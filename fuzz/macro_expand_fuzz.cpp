// Defines variables from the input's first lines ("name=value", up to an empty line)
// and expands the rest as the settings order does; expansion must end, and end small.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/util/macro_vars.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using sheetline::TvMacroVarList;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  TvMacroVarList vars;
  vars.MinNameLength = 1;
  vars.ShortLimit = 6;
  vars.Separators = ";";
  while (!input.empty()) {
    const std::size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    if (line.empty()) break;
    const std::size_t equals = line.find('=');
    vars.SetVar(line.substr(0, equals), equals == std::string_view::npos ? "" : line.substr(equals + 1));
  }
  const std::string expanded = vars.Expand(input);
  if (expanded.size() > 2 * TvMacroVarList::kLongestText + input.size() + 1) std::abort();
  return 0;
}
