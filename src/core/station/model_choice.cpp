#include "core/station/model_choice.h"

#include "core/io/io_bits.h"
#include "core/io/model/machine_model.h"
#include "core/platform/file_io.h"
#include "core/platform/services.h"
#include "core/settings/ini_read_order.h"

namespace sheetline {
namespace {

// A number alone, or a name of the name file, with its number when it has one (which
// must be the name's).
int ModelBitOf(const TIoBits* bits, std::string_view text) {
  const int number = BitNumberOf(text);
  if (NormalName(text).empty()) return number >= 0 && number < TIoBits::kBits ? number : -1;
  const int named = bits ? bits->IndexByName(text) : -1;
  return named >= 0 && (number < 0 || number == named) ? named : -1;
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
      ReadMachineModel(bytes, [bits](std::string_view text) { return ModelBitOf(bits, text); }, findings);
  if (!findings.empty()) {
    std::string text = refused;
    for (const TModelFinding& finding : findings)
      text += "\n" + file + ":" + std::to_string(finding.Line) + ": " + finding.Reason;
    UserMessages().ShowMessage(text);
    return nullptr;
  }
  card = std::make_unique<TSimulatedModelCard>(*simulated);
  return std::make_unique<TMachineModel>(*card, std::move(rules), file, WallClock(), nullptr, priority);
}

}  // namespace sheetline
