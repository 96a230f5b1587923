#pragma once

#include <string>
#include <string_view>

namespace sheetline {

enum class TRegistryRoot { LocalMachine, ClassesRoot, CurrentUser, Users, CurrentConfig, DynData };

// The root that a key path names by its first element, which is then removed from the
// path. A path without a known root is a key below the current user's root.
TRegistryRoot RegistryRootOf(std::string& key_path);

// The root's full name, which also names its store file.
std::string_view RegistryRootName(TRegistryRoot root);
// Only the current user's root lives with the user; the others are the machine's.
bool IsPerUserRoot(TRegistryRoot root);

}  // namespace sheetline
