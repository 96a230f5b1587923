#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sheetline {

class TStepProgram;

// The operators of the calculations on parameters and components, by table index:
//   0 "+"  cur + x        3 "/"  cur / x, 0 when x is 0     6 "Pop"  the popped value
//   1 "-"  cur - x        4 "="  x
//   2 "*"  cur * x        5 "Push"  pushes cur, writes nothing
const std::vector<std::string>& CalcOperators();
// The comparisons of the conditions, on d = value - operand:
//   0 "<"  1 "<="  2 "="  3 "!="  4 ">="  5 ">"
const std::vector<std::string>& CompareOperators();

// "Push" and "Pop" take no operand from the step.
bool CalcTakesOperand(int op_index);

struct TCalcResult {
  double Value;
  bool Write;
};
// Applies operator `op_index` of CalcOperators; "Push" and "Pop" use the program's stack.
TCalcResult Calculate(int op_index, double current, double operand, TStepProgram* program);
bool Compare(int op_index, double value, double operand);

// Formula texts: fields cut at single blanks ("p  = 5" has an empty name field).
std::vector<std::string_view> FormulaFields(std::string_view text);
// The operator's position in the table, letter case ignored; 0 when it is not there.
int OperatorIndex(const std::vector<std::string>& table, std::string_view text);

// A line's formula as the programs running it see it. A formula is never changed in
// place: an edit puts a whole new one in, so a program thread never sees half of one.
template <class TFormula>
class TSharedFormula {
 public:
  std::shared_ptr<const TFormula> Get() const { return Formula.load(); }
  void Set(std::shared_ptr<const TFormula> formula) { Formula.store(std::move(formula)); }

 private:
  std::atomic<std::shared_ptr<const TFormula>> Formula{std::make_shared<const TFormula>()};
};

}  // namespace sheetline
