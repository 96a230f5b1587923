/*
 * Turns the model's rules and forced bits into plain texts for the "Machine" window. Both
 * functions read the model afresh at each call and keep nothing, so a caller polls them to follow
 * changes.
 */
#include "ui/io/machine_rows.h"

#include <cmath>

#include "core/io/io_bits.h"

namespace sheetline {
namespace {

// The row keeps the returned pointer, which works because these are string literals that live as
// long as the program.
const char* KindText(TRuleKind kind) {
  switch (kind) {
    case TRuleKind::Reaction:
      return "Reaction";
    case TRuleKind::Axis:
      return "Axis";
    case TRuleKind::RateCounter:
      return "Counter at a rate";
    case TRuleKind::EdgeCounter:
      return "Counter of edges";
    default:
      return "Source";
  }
}

const char* StatusText(TRuleStatus status) {
  switch (status) {
    case TRuleStatus::Pending:
      return "Pending";
    case TRuleStatus::Travelling:
      return "Travelling";
    case TRuleStatus::AtHome:
      return "At home";
    case TRuleStatus::AtFar:
      return "At the far end";
    case TRuleStatus::Stopped:
      return "Held between its ends";
    case TRuleStatus::Running:
      return "Running";
    case TRuleStatus::SwitchedOff:
      return "Switched off";
    default:
      return "Idle";
  }
}

}  // namespace

std::vector<TMachineRow> MachineRows(const TMachineModel& model) {
  std::vector<TMachineRow> rows;
  for (const TRuleView& rule : model.Rules()) {
    std::string place;
    // lround rounds to the nearest whole percent, halves away from zero: 0.125 * 100 = 12.5 gives
    // "13 %".
    if (rule.Kind == TRuleKind::Axis) place = std::to_string(static_cast<int>(std::lround(rule.Place * 100))) + " %";
    rows.push_back({rule.Name, KindText(rule.Kind), StatusText(rule.Status), place, rule.On});
  }
  return rows;
}

std::string ForcedBitsText(const TMachineModel& model, const TIoBits& bits) {
  std::string text;
  for (int bit = 0; bit < TIoBits::kBits; ++bit)
    if (model.Forced(bit)) text += (text.empty() ? "" : ", ") + bits.Bit(bit).GetDisplayName();
  return text;
}

}  // namespace sheetline
