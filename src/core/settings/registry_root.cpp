#include "core/settings/registry_root.h"

#include <array>

namespace sheetline {
namespace {

struct TRootName {
  std::string_view Name;
  TRegistryRoot Root;
};

// Compared in this order, exactly: the short and the friendly names after the full ones.
constexpr std::array<TRootName, 15> kRootNames{{
    {"HKEY_LOCAL_MACHINE", TRegistryRoot::LocalMachine},
    {"HKEY_CLASSES_ROOT", TRegistryRoot::ClassesRoot},
    {"HKEY_CURRENT_USER", TRegistryRoot::CurrentUser},
    {"HKEY_USERS", TRegistryRoot::Users},
    {"HKEY_CURRENT_CONFIG", TRegistryRoot::CurrentConfig},
    {"HKEY_DYN_DATA", TRegistryRoot::DynData},
    {"HKLM", TRegistryRoot::LocalMachine},
    {"HKCR", TRegistryRoot::ClassesRoot},
    {"HKCU", TRegistryRoot::CurrentUser},
    {"HKU", TRegistryRoot::Users},
    {"HKCC", TRegistryRoot::CurrentConfig},
    {"HKDD", TRegistryRoot::DynData},
    {"Machine", TRegistryRoot::LocalMachine},
    {"User", TRegistryRoot::CurrentUser},
    {"Users", TRegistryRoot::Users},
}};

}  // namespace

TRegistryRoot RegistryRootOf(std::string& key_path) {
  if (key_path.empty()) return TRegistryRoot::CurrentUser;
  if (key_path.front() == '\\') key_path.erase(0, 1);
  const std::size_t separator = key_path.find('\\');
  if (separator == std::string::npos) return TRegistryRoot::CurrentUser;
  const std::string_view first(key_path.data(), separator);
  for (const TRootName& root : kRootNames) {
    if (root.Name != first) continue;
    key_path.erase(0, separator + 1);
    return root.Root;
  }
  return TRegistryRoot::CurrentUser;
}

std::string_view RegistryRootName(TRegistryRoot root) {
  // The first six rows hold every root once, under its full name.
  for (std::size_t i = 0; i < 6; ++i)
    if (kRootNames[i].Root == root) return kRootNames[i].Name;
  return {};
}

bool IsPerUserRoot(TRegistryRoot root) { return root == TRegistryRoot::CurrentUser; }

}  // namespace sheetline
