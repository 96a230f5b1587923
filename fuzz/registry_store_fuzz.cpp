// Reads the input as a registry store file: any bytes must read or be refused without
// a crash, and what reads must write back to a text that reads the same.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/settings/registry_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using sheetline::TRegistryData;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  TRegistryData store;
  std::string error;
  if (!store.Parse(input, error)) return 0;
  store.KeyExists("software\\Vemla");
  const std::string text = store.Text();
  TRegistryData again;
  if (!again.Parse(text, error) || again.Text() != text) std::abort();
  return 0;
}
