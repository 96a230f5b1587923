// Reads any bytes as a machine model, then checks what the model's thread relies on:
// a refusal names a line of the text, and every rule read names bits of the card and
// times it can wait for.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/io/io_bits.h"
#include "core/io/model/machine_model_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sheetline;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto bit_of = [](std::string_view name, std::string& /*fault*/) {
    if (name == "Knife up") return 2;
    return NormalName(name).empty() ? BitNumberOf(name) : -1;
  };
  std::vector<TModelFinding> findings;
  const std::vector<TModelRule> rules = ReadMachineModel(text, bit_of, findings);
  const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n') +
                                         std::count(text.begin(), text.end(), '\r'));
  // A reason never echoes a control character of the text.
  for (const TModelFinding& finding : findings)
    if (finding.Line < 1 || finding.Line > lines || finding.Reason.empty() ||
        std::any_of(finding.Reason.begin(), finding.Reason.end(),
                    [](char c) { return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f; }))
      std::abort();
  const auto valid = [](int bit) { return bit >= -1 && bit < TIoBits::kBits; };
  const auto time = [](double ms) { return std::isfinite(ms) && (ms == 0 || (ms >= 0.1 && ms <= 1e9)); };
  for (const TModelRule& rule : rules) {
    if (rule.Line < 1 || rule.Line > lines) std::abort();
    for (int bit : {rule.Cause, rule.Effect, rule.Drive, rule.Back, rule.Home, rule.Far})
      if (!valid(bit)) std::abort();
    if (!time(rule.DelayMs) || !time(rule.JitterMs) || !time(rule.TravelMs) || !time(rule.AtMs) ||
        !time(rule.EveryMs))
      std::abort();
    if (rule.Kind == TRuleKind::Axis && (rule.Drive < 0 || rule.TravelMs <= 0)) std::abort();
    if (!(std::fabs(rule.Rate) <= 1e6)) std::abort();
  }
  return 0;
}
