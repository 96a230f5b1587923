#pragma once

#include <memory>
#include <string>

namespace sheetline {

class TIoBits;
class TMachineModel;
class TModelCard;
class TSimulatedCard;

// The machine model a station runs: `file` (from the command line), else the setting
// "MachineModel" of section "Card" when `from_settings`; none for neither. A model on a
// card that is a real machine (`simulated` none: a driver library or a Modbus card), or
// one that does not read, is told once through the user-message service, with the
// file, line and reason, and none runs: the simulated card answers nothing. The rules
// run at the programs' "ReactionPriority" (`priority`).
std::string ChosenModelFile(const std::string& file, bool from_settings);
std::unique_ptr<TMachineModel> StartMachineModel(const std::string& file, TSimulatedCard* simulated,
                                                 const TIoBits* bits, std::unique_ptr<TModelCard>& card,
                                                 int priority = 0);

}  // namespace sheetline
