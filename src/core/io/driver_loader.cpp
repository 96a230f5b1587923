#include "core/io/driver_loader.h"

#include <filesystem>

#include "core/io/driver_trial.h"
#include "core/platform/services.h"
#include "core/platform/shared_library.h"

namespace sheetline {

bool CheckDriverPath(const std::string& path, std::string& error) {
  const std::filesystem::path library(path);
  if (!library.is_absolute()) {
    error = "the driver library's path must be absolute: " + path;
    return false;
  }
  // The path as given and the file it leads to: a link in a safe folder may lead
  // into one that anyone can write.
  std::error_code resolve_error;
  const std::filesystem::path resolved = std::filesystem::canonical(library, resolve_error);
  return SafeFromOthers(path, error) && (resolve_error || SafeFromOthers(resolved.string(), error));
}

std::optional<TDriverFunctions> LoadDriverLibrary(const std::string& path, std::string& error) {
  if (!CheckDriverPath(path, error)) return std::nullopt;
  TSharedLibrary handle = TSharedLibrary::Open(path, error);
  if (!handle.IsOpen()) return std::nullopt;
  TDriverFunctions functions{};
  const char* missing = nullptr;
#define V3M_RESOLVE(name, result, parameters, arguments)                             \
  functions.name = reinterpret_cast<decltype(functions.name)>(handle.Symbol(#name)); \
  if (!functions.name && !missing) missing = #name;
  V3M_DRIVER_FUNCTIONS(V3M_RESOLVE)
#undef V3M_RESOLVE
  if (missing) {
    error = path + " has no function " + missing;
    handle.Close();
    return std::nullopt;
  }
  return functions;
}

std::optional<TDriverFunctions> UseDriverLibrary(const std::string& path, const TDriverTrial& trial) {
  if (path.empty()) return std::nullopt;
  std::string error;
  // The path is checked before the trial: the trial runs the library's code too.
  if (CheckDriverPath(path, error) && TryDriverLibrary(path, trial, error)) {
    if (auto functions = LoadDriverLibrary(path, error)) return functions;
  }
  UserMessages().ShowMessage("Card driver not loaded, the simulated card is used: " + error);
  return std::nullopt;
}

}  // namespace sheetline
