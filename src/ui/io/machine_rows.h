#pragma once

#include <string>
#include <vector>

#include "core/io/model/machine_model.h"

namespace sheetline {

class TIoBits;

// What the "Machine" window shows of the model, without the window: one row a rule, in
// the file's order. The kinds and states are the texts to translate.
struct TMachineRow {
  std::string Name;
  const char* Kind;
  const char* State;
  // An axis's place from home, "40 %"; empty for the other rules.
  std::string Place;
  bool On;
};

std::vector<TMachineRow> MachineRows(const TMachineModel& model);
// The bits forced now, as the name file names them ("1 Sheet in, 2 Knife up"); empty
// for none.
std::string ForcedBitsText(const TMachineModel& model, const TIoBits& bits);

}  // namespace sheetline
