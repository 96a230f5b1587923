#pragma once

#include <string>

namespace sheetline {

// Whether the file and every folder above it are safe from other users: each is owned
// by root or by the process's user, and none may be written by its group or by anyone
// else. A folder with the sticky bit (like /tmp) is safe all the same, when root or the
// process's user owns it: nobody else can replace what others put in it. `error` says
// why not.
bool SafeFromOthers(const std::string& path, std::string& error);

// A shared library opened by absolute path, kept loaded for the rest of the process:
// the functions taken from it may be called until the end.
class TSharedLibrary {
 public:
  // Empty, with `error` saying why, when the library can't be loaded.
  static TSharedLibrary Open(const std::string& path, std::string& error);

  bool IsOpen() const { return Handle != nullptr; }
  // The address of that exported name, or none.
  void* Symbol(const char* name) const;
  // Unloads a library that will not be used after all.
  void Close();

 private:
  void* Handle = nullptr;
};

}  // namespace sheetline
