#include "core/io/driver_loader.h"

#include <filesystem>

#include "core/io/card_driver.h"
#include "core/io/simulated_card.h"
#include "core/platform/services.h"
#include "core/platform/shared_library.h"

namespace sheetline {

std::optional<TDriverFunctions> LoadDriverLibrary(const std::string& path, std::string& error) {
  const std::filesystem::path library(path);
  if (!library.is_absolute()) {
    error = "the driver library's path must be absolute: " + path;
    return std::nullopt;
  }
  if (!SafeFromOthers(path, error)) return std::nullopt;
  TSharedLibrary handle = TSharedLibrary::Open(path, error);
  if (!handle.IsOpen()) return std::nullopt;
  TDriverFunctions functions{};
  auto* slots = reinterpret_cast<void**>(&functions);
  for (std::size_t i = 0; i < std::size(kDriverFunctionNames); ++i) {
    slots[i] = handle.Symbol(kDriverFunctionNames[i]);
    if (!slots[i]) {
      error = path + " has no function " + kDriverFunctionNames[i];
      handle.Close();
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
