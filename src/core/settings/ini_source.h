#pragma once

#include <string>

#include "core/settings/ini_document.h"
#include "core/settings/settings_file_cache.h"
#include "core/settings/settings_source.h"

namespace sheetline {

// A plain ini file as a store.
class TvLocalIniFile final : public TSettingsSource {
 public:
  TvLocalIniFile(std::string path, bool read_only) : ReadOnly(read_only), File(std::move(path)) {}

  std::string ReadString(std::string_view section, std::string_view key, std::string_view default_value) override;
  bool WriteString(std::string_view section, std::string_view key, std::string_view value) override;
  bool Flush(std::string& error) override { return File.Flush(error); }

  const std::string& Path() const { return File.Path(); }

  bool ReadOnly;

 private:
  TSettingsFileCache<TIniDocument> File;
};

}  // namespace sheetline
