#pragma once

#include <string>
#include <utility>

#include "core/settings/registry_data.h"
#include "core/settings/registry_root.h"
#include "core/settings/settings_file_cache.h"
#include "core/settings/settings_source.h"

namespace sheetline {

// The file that holds a registry root's keys: per-user roots under
// $SHEETLINE_USER_REGISTRY (default $XDG_CONFIG_HOME/sheetline/registry), the
// machine's under $SHEETLINE_MACHINE_REGISTRY (default /etc/sheetline/registry).
std::string RegistryStorePath(TRegistryRoot root);

// A registry key seen as an ini file: a section is a subkey, a key a string value in it.
class TvRegistryIniFile final : public TSettingsSource {
 public:
  // `name` is a key path that may start with a root name.
  TvRegistryIniFile(std::string name, bool read_only);

  std::string ReadString(std::string_view section, std::string_view key, std::string_view default_value) override;
  bool WriteString(std::string_view section, std::string_view key, std::string_view value) override;
  bool Flush(std::string& error) override;

  std::string KeyPath;
  TRegistryRoot Root;
  bool Writable = false;
  bool ReadOnly;
  bool Opened;

 private:
  TvRegistryIniFile(std::pair<TRegistryRoot, std::string> root_and_path, bool read_only);
  std::string SubkeyPath(std::string_view section) const;
  bool OpenForCreating();

  TSettingsFileCache<TRegistryData> Store;
};

}  // namespace sheetline
