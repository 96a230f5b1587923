#include "core/settings/ini_source.h"

namespace sheetline {

std::string TvLocalIniFile::ReadString(std::string_view section, std::string_view key, std::string_view default_value) {
  std::string value;
  if (File.Current().ReadValue(section, key, value)) return value;
  return std::string(default_value);
}

bool TvLocalIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  if (!ReadOnly) File.Write(section, key, value);
  return !ReadOnly;
}

}  // namespace sheetline
