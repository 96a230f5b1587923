#include "core/station/model_choice.h"

#include <algorithm>
#include <vector>

#include "core/io/io_bits.h"
#include "core/io/model/machine_model.h"
#include "core/platform/file_io.h"
#include "core/platform/services.h"
#include "core/settings/ini_read_order.h"

namespace sheetline {
namespace {

// The most faults a refusal tells: a binary file read as a model has one a line.
constexpr std::size_t kToldFindings = 20;

// A number alone, or a name of the name file, with its number when it has one (which
// must be the name's). A name alone that the name file gives to several bits is
// refused: which of them the machine builder meant is not for the model to guess.
int ModelBitOf(const TIoBits* bits, std::string_view text, std::string& fault) {
  const int number = BitNumberOf(text);
  const std::string_view name = NormalName(text);
  if (name.empty()) return number >= 0 && number < TIoBits::kBits ? number : -1;
  if (!bits) return -1;
  std::vector<int> named;
  for (int bit = 0; bit < TIoBits::kBits; ++bit)
    if (bits->Bit(bit).OrigName() == name) named.push_back(bit);
  if (number >= 0) return std::find(named.begin(), named.end(), number) != named.end() ? number : -1;
  if (named.size() > 1) {
    std::string list;
    for (std::size_t n = 0; n < named.size(); ++n)
      list += (n == 0 ? "" : n + 1 == named.size() ? " and " : ", ") + std::to_string(named[n]);
    fault = "the name \"" + std::string(name) + "\" is on bits " + list + ": give its number (\"" +
            std::to_string(named[0]) + " " + std::string(name) + "\")";
  }
  return named.size() == 1 ? named[0] : -1;
}

}  // namespace

std::string ChosenModelFile(const std::string& file, bool from_settings) {
  if (!file.empty() || !from_settings) return file;
  return ReadSetting("", "Card", "MachineModel", "");
}

std::unique_ptr<TMachineModel> StartMachineModel(const std::string& file, TSimulatedCard* simulated,
                                                 const TIoBits* bits, std::unique_ptr<TModelCard>& card,
                                                 int priority) {
  if (file.empty()) return nullptr;
  const std::string refused = "Machine model " + file + " not used, the simulated card answers nothing:";
  if (!simulated) {
    UserMessages().ShowMessage(refused + " the card is a real machine (a driver library or a Modbus card)");
    return nullptr;
  }
  std::string bytes, error;
  if (ReadWholeFile(file, bytes, error) != TReadResult::Read) {
    UserMessages().ShowMessage(refused + " it can't be read: " + error);
    return nullptr;
  }
  std::vector<TModelFinding> findings;
  std::vector<TModelRule> rules =
      ReadMachineModel(bytes, [bits](std::string_view text, std::string& fault) { return ModelBitOf(bits, text, fault); },
                       findings);
  if (!findings.empty()) {
    std::string text = refused;
    for (std::size_t n = 0; n < findings.size() && n < kToldFindings; ++n)
      text += "\n" + file + ":" + std::to_string(findings[n].Line) + ": " + findings[n].Reason;
    if (findings.size() > kToldFindings) text += "\nand " + std::to_string(findings.size() - kToldFindings) + " more";
    UserMessages().ShowMessage(text);
    return nullptr;
  }
  card = std::make_unique<TSimulatedModelCard>(*simulated);
  return std::make_unique<TMachineModel>(*card, std::move(rules), file, WallClock(), nullptr, priority);
}

}  // namespace sheetline
