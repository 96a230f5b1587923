/*
 * Does the arithmetic behind a number pad. The actions change Operand, Entry or the pending
 * operator and end in Update, which works out the outcome again, so View and the range marks match
 * the last key. A space as PendingOp means there is no operator, and the outcome simply follows
 * the entry.
 */
#include "ui/components/painted/keypad_calculator.h"

#include "core/util/number_locale.h"
#include "core/util/number_text.h"

namespace sheetline {

TKeypadCalculator::TKeypadCalculator(double value, int decimals, double low, double high)
    : OriginalValue(value),
      Operand(0, 3, low, high, 0),
      Entry(0, 6, low, high, value),
      OutcomeValue(decimals, decimals, low, high, value) {
  Update();
}

void TKeypadCalculator::Update() {
  if (PendingOp != ' ') {
    OutcomeValue.Calculate(PendingOp, Operand, Entry);
  } else {
    OutcomeValue.TakeValue(Entry);
  }
}

TKeypadCalculator::TView TKeypadCalculator::View() const {
  TView view;
  if (PendingOp != ' ')
    view.EditText = Operand.EntryText() + PendingOp + Entry.EntryText();
  else
    view.EditText = Entry.IsInitial() ? OutcomeValue.EntryText() : Entry.EntryText();
  // Until something is typed the text is shown selected, as the next digit replaces it.
  view.Selected = Entry.IsInitial();
  view.OverVisible = OutcomeValue.IsOver();
  view.UnderVisible = OutcomeValue.IsUnder();
  view.OkVisible = OutcomeValue.InRange();
  return view;
}

void TKeypadCalculator::Number(int digit) {
  Entry.AddDigit(digit);
  Update();
}

void TKeypadCalculator::Decimal() {
  Entry.DecimalPoint();
  Update();
}

void TKeypadCalculator::ChangeSign() {
  Entry.ChangeSign();
  Update();
}

void TKeypadCalculator::Oper(char op) {
  // A pending operation is finished first, which gives left-to-right order: in 2 + 3 x 4 the "x"
  // turns 2 + 3 into 5, and 4 then gives 20.
  if (PendingOp != ' ') CalcResult();
  Operand.TakeValue(Entry);
  Entry.ClearEntry();
  PendingOp = op;
  Update();
}

void TKeypadCalculator::CalcResult() {
  // Copied before the operator is cleared, because Update then takes the outcome from the entry.
  Entry.CopyFrom(OutcomeValue);
  Operand.SetNumber(0);
  PendingOp = ' ';
  Update();
}

void TKeypadCalculator::BS() {
  // With nothing left to remove after an operator, the operator goes, the left operand becomes the
  // entry again, and the same key press acts on it.
  if (!Entry.Backspace() && PendingOp != ' ') {
    PendingOp = ' ';
    Entry.CopyFrom(Operand);
    Entry.Backspace();
  }
  Update();
}

void TKeypadCalculator::InitOrig() {
  Entry.SetNumber(OriginalValue);
  OutcomeValue.SetNumber(OriginalValue);
  Operand.SetNumber(0);
  PendingOp = ' ';
  Update();
}

void TKeypadCalculator::SetStrVal(const std::string& caption) {
  // The caption groups thousands; read whole, "100,000" is not 100.
  std::string digits = caption;
  std::erase(digits, NumberLocale().ThousandSeparator);
  Operand.SetNumber(0);
  Entry.SetNumber(ParseDisplayNumber(digits, 0));
  PendingOp = ' ';
  Update();
}

void TKeypadCalculator::DropHigh() {
  OutcomeValue.DropHigh();
  Update();
}

void TKeypadCalculator::DropLow() {
  OutcomeValue.DropLow();
  Update();
}

void TKeypadCalculator::Spin(double step) {
  Entry.Increment(step);
  Update();
}

}  // namespace sheetline
