#include "io/driver_loader.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "io/card_driver.h"
#include "io/simulated_card.h"
#include "platform/services.h"

namespace sheetline {
namespace {

// The file and every folder above it: none may be writable by anyone. A folder with
// the sticky bit (like /tmp) is safe all the same: nobody can replace what others put in it.
bool SafeFromOthers(const std::filesystem::path& path, std::string& error) {
  for (std::filesystem::path at = path;; at = at.parent_path()) {
    struct stat info {};
    if (::stat(at.c_str(), &info) != 0) {
      error = at.string() + ": " + std::strerror(errno);
      return false;
    }
    const bool shared_folder = S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX);
    if ((info.st_mode & S_IWOTH) && !shared_folder) {
      error = at.string() + " can be written by anyone";
      return false;
    }
    if (at == at.root_path()) return true;
  }
}

}  // namespace

std::optional<TDriverFunctions> LoadDriverLibrary(const std::string& path, std::string& error) {
  const std::filesystem::path library(path);
  if (!library.is_absolute()) {
    error = "the driver library's path must be absolute: " + path;
    return std::nullopt;
  }
  if (!SafeFromOthers(library, error)) return std::nullopt;
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    error = ::dlerror();
    return std::nullopt;
  }
  TDriverFunctions functions{};
  auto* slots = reinterpret_cast<void**>(&functions);
  for (std::size_t i = 0; i < std::size(kDriverFunctionNames); ++i) {
    slots[i] = ::dlsym(handle, kDriverFunctionNames[i]);
    if (!slots[i]) {
      error = path + " has no function " + kDriverFunctionNames[i];
      ::dlclose(handle);
      return std::nullopt;
    }
  }
  return functions;
}

bool UseDriverLibrary(const std::string& path) {
  if (path.empty()) {
    SetCardDriver(SimulatedCardFunctions());
    return false;
  }
  std::string error;
  if (const auto functions = LoadDriverLibrary(path, error)) {
    SetCardDriver(*functions);
    return true;
  }
  UserMessages().ShowMessage("Card driver not loaded, the simulated card is used: " + error);
  SetCardDriver(SimulatedCardFunctions());
  return false;
}

}  // namespace sheetline
