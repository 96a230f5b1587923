/*
 * Gives number-carrying steps their text form, dialog and value on arrival. File text and dialog
 * answers pass through Set, which fills both Value and Kept. SetValue changes Value alone, while
 * Text writes Kept.
 */
#include "core/engine/steps/step_double.h"

#include "core/engine/runtime/step_program.h"
#include "core/engine/steps/dialog_service.h"
#include "core/engine/steps/number_notes.h"
#include "core/platform/services.h"
#include "core/util/number_text.h"

namespace sheetline {
namespace {

constexpr double kLowestAsked = -100000;
constexpr double kHighestAsked = 100000;

}  // namespace

bool TStepDouble::Edit() {
  // Starts from the running value, so confirming it unchanged also makes it the kept one.
  double value = StepNumber.Value;
  // What the operator sets: the parameter (or the line's Id), else the command, in its
  // unit, and what the line's comment says of it.
  std::string asked = Id.empty() ? GetKeyword() : Id;
  if (!Unit().empty()) asked += " (" + Unit() + ")";
  if (!Comment.empty()) asked += ": " + Comment;
  if (!Dialogs().AskNumber(asked, value, GetDecimals(), kLowestAsked, kHighestAsked)) return false;
  StepNumber.Set(value);
  return true;
}

void TStepDouble::Prepare(TStepValue& context) {
  TStepBasic::Prepare(context);
  if (!StepNumber.FromStack)
    context.Value = StepNumber.Value;
  else
    context.Value = context.Program ? context.Program->PopValue() : 0;
}

void TStepNumber::Read(std::string_view text) {
  FromStack = text == "Pop";
  // "Pop" bypasses ReadStepNumber, which would note it as a number taken as 0.
  Set(FromStack ? 0 : ReadStepNumber(text));
}

std::string TStepNumber::Text(int decimals) const { return FromStack ? "Pop" : FormatSettingsNumber(decimals, Kept); }

std::string TStepDouble::GetParams() const { return StepNumber.Text(GetDecimals()); }

void TStepDouble::SetParams(const std::string& text) { StepNumber.Read(text); }

bool TStepDouble::SetValue(double value) {
  // Kept stays as it was: a step read as 5 and set to 8 runs with 8 but is saved as 5.
  StepNumber.Value = value;
  return true;
}

}  // namespace sheetline
