#pragma once

#include <string>

#include "ui/components/painted/keypad_entry.h"

namespace sheetline {

// The keypad's calculator: the left operand, the number being typed and the outcome
// that "OK" returns, evaluated left to right (2 + 3 x 4 gives 20). The dialog turns keys
// and clicks into these actions and shows `View` after each.
class TKeypadCalculator {
 public:
  struct TView {
    std::string EditText;
    bool Selected = false;  // the whole text, so that typing replaces it
    bool OverVisible = false;
    bool UnderVisible = false;
    bool OkVisible = false;
  };

  // A question: the caller's value with its decimals and range.
  TKeypadCalculator(double value, int decimals, double low, double high);

  void Number(int digit);
  void Decimal();
  void ChangeSign();
  void Oper(char op);
  void CalcResult();
  void BS();
  void InitOrig();
  // The entry jumps to a limit shown by "Over" or "Under".
  void SetStrVal(const std::string& caption);
  void DropHigh();
  void DropLow();
  void Spin(double step);

  TView View() const;
  const cDesim& Outcome() const { return OutcomeValue; }

 private:
  void Update();

  double OriginalValue;
  cDesim Operand;
  cDesim Entry;
  cDesim OutcomeValue;
  char PendingOp = ' ';
};

}  // namespace sheetline
