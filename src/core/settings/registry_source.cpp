#include "core/settings/registry_source.h"

#include <cstdlib>
#include <filesystem>

#include "core/platform/file_io.h"

namespace sheetline {
namespace {

std::string EnvironmentOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::string(value) : fallback;
}

std::string UserConfigDir() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && *config) return config;
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.config";
}

std::pair<TRegistryRoot, std::string> RootAndPath(std::string name) {
  const TRegistryRoot root = RegistryRootOf(name);
  return {root, std::move(name)};
}

}  // namespace

std::string RegistryStorePath(TRegistryRoot root) {
  const std::string folder = IsPerUserRoot(root)
                                 ? EnvironmentOr("SHEETLINE_USER_REGISTRY", UserConfigDir() + "/sheetline/registry")
                                 : EnvironmentOr("SHEETLINE_MACHINE_REGISTRY", "/etc/sheetline/registry");
  return folder + "/" + std::string(RegistryRootName(root)) + ".store";
}

TvRegistryIniFile::TvRegistryIniFile(std::string name, bool read_only)
    : TvRegistryIniFile(RootAndPath(std::move(name)), read_only) {}

TvRegistryIniFile::TvRegistryIniFile(std::pair<TRegistryRoot, std::string> root_and_path, bool read_only)
    : KeyPath(std::move(root_and_path.second)),
      Root(root_and_path.first),
      ReadOnly(read_only),
      Opened(false),
      Store(RegistryStorePath(Root)) {
  Opened = Store.Current().KeyExists(KeyPath);
}

std::string TvRegistryIniFile::SubkeyPath(std::string_view section) const {
  return KeyPath + '\\' + std::string(section);
}

std::string TvRegistryIniFile::ReadString(std::string_view section, std::string_view key,
                                          std::string_view default_value) {
  std::string value;
  if (Store.Current().ReadValue(SubkeyPath(section), key, value)) return value;
  return std::string(default_value);
}

// The store's folder stands for the permission to create keys: where it can't be made
// or written, no key can be created.
bool TvRegistryIniFile::OpenForCreating() {
  const std::string folder = FolderOfPath(Store.Path());
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return !error && CanWriteFolder(folder);
}

bool TvRegistryIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  if (ReadOnly) return false;
  if (!Writable) {
    Writable = OpenForCreating();
    if (!Writable) {
      Opened = Store.Current().KeyExists(KeyPath);
      return false;
    }
    Opened = true;
  }
  Store.Write(SubkeyPath(section), key, value);
  return true;
}

bool TvRegistryIniFile::Flush(std::string& error) { return Store.Flush(error); }

}  // namespace sheetline
