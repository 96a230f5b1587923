/*
 * Checks who can change a file by walking from it up through its folders, and wraps dlopen in a
 * small handle.
 */
#include "core/platform/shared_library.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace sheetline {

bool SafeFromOthers(const std::string& path, std::string& error) {
  for (std::filesystem::path at = path;; at = at.parent_path()) {
    struct stat info {};
    if (::stat(at.c_str(), &info) != 0) {
      error = at.string() + ": " + std::strerror(errno);
      return false;
    }
    if (info.st_uid != 0 && info.st_uid != ::geteuid()) {
      error = at.string() + " is owned by another user (uid " + std::to_string(info.st_uid) +
              "), not by root or the station's user";
      return false;
    }
    // The sticky bit excuses a folder alone: /tmp with mode 1777 passes, a file with that mode
    // does not.
    const bool shared_folder = S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX);
    if ((info.st_mode & S_IWOTH) && !shared_folder) {
      error = at.string() + " can be written by anyone";
      return false;
    }
    if ((info.st_mode & S_IWGRP) && !shared_folder) {
      error = at.string() + " can be written by its group (gid " + std::to_string(info.st_gid) + ")";
      return false;
    }
    // The root is its own parent, so without this test the walk would not end.
    if (at == at.root_path() || !at.has_parent_path()) return true;
  }
}

TSharedLibrary TSharedLibrary::Open(const std::string& path, std::string& error) {
  TSharedLibrary library;
  // RTLD_NOW makes a missing function fail here instead of at its first call.
  library.Handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library.Handle) error = ::dlerror();
  return library;
}

void* TSharedLibrary::Symbol(const char* name) const { return Handle ? ::dlsym(Handle, name) : nullptr; }

// There is no destructor to do this; copies share the handle, and just this object's is cleared.
void TSharedLibrary::Close() {
  if (Handle) ::dlclose(Handle);
  Handle = nullptr;
}

}  // namespace sheetline
