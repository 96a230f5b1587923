// Reads the input as an ini file, writes a value into it and reads the file's text back:
// any bytes must read without a crash, and a written value must survive the round trip.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/settings/ini_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using sheetline::TIniDocument;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  TIniDocument document;
  std::string error;
  if (!document.Parse(input, error)) return 0;
  document.SectionLines("IniReadOrderVars");
  document.WriteValue("FormProg-Params", "TimerPeriod", "5");
  TIniDocument again;
  std::string value;
  if (!again.Parse(document.Text(), error) || !again.ReadValue("formprog-params", "timerperiod", value) || value != "5")
    std::abort();
  return 0;
}
