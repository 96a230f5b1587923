#pragma once

#include <atomic>
#include <memory>
#include <mutex>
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

// The tables behind CalcOperators and CompareOperators, here so that compiled lines
// can make one instruction per operator, its arithmetic inlined.
struct TCalcOperator {
  const char* Text;
  // None for "Push" and "Pop", which move values between the parameter and the stack.
  double (*Apply)(double current, double operand);
};
inline constexpr TCalcOperator kCalcOperators[] = {
    {"+", [](double c, double x) { return c + x; }},
    {"-", [](double c, double x) { return c - x; }},
    {"*", [](double c, double x) { return c * x; }},
    {"/", [](double c, double x) { return x == 0 ? 0 : c / x; }},
    {"=", [](double, double x) { return x; }},
    {"Push", nullptr},
    {"Pop", nullptr},
};

// Each compares the difference value - operand with 0.
struct TCompareOperator {
  const char* Text;
  bool (*Holds)(double difference);
};
inline constexpr TCompareOperator kCompareOperators[] = {
    {"<", [](double d) { return d < 0; }},   {"<=", [](double d) { return d <= 0; }},
    {"=", [](double d) { return d == 0; }},  {"!=", [](double d) { return d != 0; }},
    {">=", [](double d) { return d >= 0; }}, {">", [](double d) { return d > 0; }},
};

// Formula texts: fields cut at single blanks ("p  = 5" has an empty name field).
std::vector<std::string_view> FormulaFields(std::string_view text);
// The operator's position in the table, letter case ignored; 0 when it is not there.
int OperatorIndex(const std::vector<std::string>& table, std::string_view text);

// A line's formula as the programs running it see it. A formula is never changed in
// place: an edit puts a whole new one in, so a program thread never sees half of one,
// and reads it without a lock on every step. While programs may be running, earlier
// formulas are kept as long as the line lives, since a program thread may still be
// reading one; they are few, as only the operator's edits make them.
template <class TFormula>
class TSharedFormula {
 public:
  TSharedFormula() : Kept(1) {
    Kept.back() = std::make_unique<const TFormula>();
    Current = Kept.back().get();
  }
  const TFormula* Get() const { return Current.load(std::memory_order_acquire); }
  void Set(std::unique_ptr<const TFormula> formula, bool programs_may_read) {
    std::lock_guard lock(Mutex);
    Current.store(formula.get(), std::memory_order_release);
    if (!programs_may_read) Kept.clear();
    Kept.push_back(std::move(formula));
  }

 private:
  std::atomic<const TFormula*> Current{nullptr};
  std::mutex Mutex;
  std::vector<std::unique_ptr<const TFormula>> Kept;
};

}  // namespace sheetline
