/*
 * Looks up and applies the operators of calculations and conditions, and cuts formula texts into
 * fields. An operator's position in its table serves as its index everywhere, so text is matched
 * once by OperatorIndex and later calls go straight to the row.
 */
#include "core/engine/steps/calc_operators.h"

#include "core/engine/runtime/step_program.h"
#include "core/util/text_fields.h"

namespace sheetline {
namespace {

constexpr int kPush = 5;
constexpr int kPop = 6;

template <class TEntry, std::size_t N>
std::vector<std::string> TextsOf(const TEntry (&table)[N]) {
  std::vector<std::string> texts;
  for (const TEntry& entry : table) texts.emplace_back(entry.Text);
  return texts;
}

}  // namespace

const std::vector<std::string>& CalcOperators() {
  static const std::vector<std::string> texts = TextsOf(kCalcOperators);
  return texts;
}

const std::vector<std::string>& CompareOperators() {
  static const std::vector<std::string> texts = TextsOf(kCompareOperators);
  return texts;
}

bool CalcTakesOperand(int op_index) { return op_index != kPush && op_index != kPop; }

TCalcResult Calculate(int op_index, double current, double operand, TStepProgram* program) {
  // Push and Pop must be caught before the table call below, since their Apply is null. Push
  // returns Write false, so the 0 is not meant to be stored.
  if (op_index == kPush) {
    if (program) program->PushValue(current);
    return {0, false};
  }
  if (op_index == kPop) return {program ? program->PopValue() : 0, true};
  return {kCalcOperators[op_index].Apply(current, operand), true};
}

bool Compare(int op_index, double value, double operand) { return kCompareOperators[op_index].Holds(value - operand); }

// The fields are views into the caller's text, which must outlive them. Empty text still gives one
// empty field.
std::vector<std::string_view> FormulaFields(std::string_view text) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t blank = text.find(' ');
    fields.push_back(text.substr(0, blank));
    if (blank == std::string_view::npos) return fields;
    text.remove_prefix(blank + 1);
  }
}

int OperatorIndex(const std::vector<std::string>& table, std::string_view text) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (SameTextIgnoringCase(table[i], text)) return static_cast<int>(i);
  return 0;
}

}  // namespace sheetline
