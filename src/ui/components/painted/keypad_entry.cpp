/*
 * Turns key presses into a number and back into display text. Decimals records which part of the
 * number is being typed and so decides what the next digit, point or backspace does, while Sign
 * and Magnitude hold the value. PutValue changes the value within the running entry; SetNumber
 * ends the entry, so the next digit starts a new number. The limits are not applied while typing:
 * a partial number may lie outside them.
 */
#include "ui/components/painted/keypad_entry.h"

#include <algorithm>
#include <cmath>

#include "core/util/number_locale.h"
#include "core/util/number_text.h"
#include "core/util/text_fields.h"

namespace sheetline {
namespace {

// The value held to `decimals` places: a typed decimal is not to drift by binary
// rounding (0.7 + 0.05 must stay 0.75 when the next backspace cuts it).
double Rounded(double x, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(x * scale) / scale;
}

}  // namespace

cDesim::cDesim(int min_decimals, int max_decimals, double low_limit, double high_limit, double value)
    : MinDecimals(min_decimals), MaxDecimals(max_decimals), LowLimit(low_limit), HighLimit(high_limit) {
  SetNumber(value);
}

void cDesim::SetNumber(double x) {
  Magnitude = x;
  Decimals = kInitial;
  Sign = 1;
}

// x is the signed value and is stored in Magnitude as it is. Sign goes back to 1 unless x is 0:
// cutting -5 to 0 leaves Sign at -1, so the minus stays visible and applies to the next digit.
void cDesim::PutValue(double x) {
  if (CurrentValue() < 0) Sign = -1;
  Magnitude = x;
  if (x != 0) Sign = 1;
}

void cDesim::TakeValue(const cDesim& other) {
  Magnitude = other.CurrentValue();
  Sign = 1;
}

void cDesim::ClearEntry() {
  Magnitude = 0;
  Sign = 1;
  Decimals = kEmpty;
}

// The first digit replaces a set value. A waiting minus moves into Magnitude with the first
// nonzero digit: Sign -1 and digit 7 give -7 with Sign 1, and a 2 then gives -72.
void cDesim::AddDigit(int digit) {
  if (Decimals == kInitial) Magnitude = 0;
  if (Decimals == kInitial || Decimals == kEmpty) Decimals = kIntegerPart;
  const double old = CurrentValue();
  double m;
  if (Decimals < 0) {
    m = std::fabs(old) * 10 + digit;
  } else {
    if (Decimals >= MaxDecimals) return;
    ++Decimals;
    m = Rounded(std::fabs(old) + digit / std::pow(10.0, Decimals), Decimals);
  }
  Magnitude = m * (old < 0 ? -1 : 1) * Sign;
  if (m > 0) Sign = 1;
}

void cDesim::DecimalPoint() {
  if (MaxDecimals > 0 && Decimals < 0) Decimals = 0;
}

bool cDesim::Backspace() {
  const double value = CurrentValue();
  if (Decimals == kEmpty) {
    if (Sign == 1) return false;
    Sign = 1;
    return true;
  }
  // A set value has no typing state yet, so this step gives it one and cuts no digit.
  if (Decimals == kInitial) {
    Decimals = std::min(FractionDigits(value), MaxDecimals);
    PutValue(ParseDisplayNumber(FormatDisplayNumber(Decimals, value), 0));
    return true;
  }
  if (Decimals == kIntegerPart && value == 0) {
    Sign = 1;
    Decimals = kEmpty;
    return true;
  }
  if (Decimals == 0) {
    Decimals = kIntegerPart;
    return true;
  }
  if (Decimals == kIntegerPart) {
    PutValue(std::trunc(value / 10));
    if (CurrentValue() == 0) Decimals = kEmpty;
    return true;
  }
  // Counted in units of the last decimal, so the cut is exact.
  const double units = std::round(std::fabs(value) * std::pow(10.0, Decimals));
  // 12.34 is 1234 units; 123 are kept and give 12.3. Further presses show 12 with its point, 12, 1
  // and then an empty entry.
  const double kept = std::trunc(units / 10) / std::pow(10.0, Decimals - 1);
  PutValue(value < 0 ? -kept : kept);
  --Decimals;
  return true;
}

void cDesim::ChangeSign() {
  if (CurrentValue() != 0)
    PutValue(-CurrentValue());
  else
    Sign = -Sign;
}

// Both operands are read before the result is stored, so either may be this object. Division by 0
// and an unknown operator give the left value.
void cDesim::Calculate(char op, const cDesim& left, const cDesim& right) {
  const double a = left.CurrentValue();
  const double b = right.CurrentValue();
  double result = a;
  switch (op) {
    case '+':
      result = a + b;
      break;
    case '-':
      result = a - b;
      break;
    case '*':
    case 'x':
      result = a * b;
      break;
    case '/':
      result = b != 0 ? a / b : a;
      break;
    default:
      break;
  }
  SetNumber(result);
}

bool cDesim::IsOperator(char c) { return c == '*' || c == '+' || c == '-' || c == '/' || c == 'x'; }

std::string cDesim::EntryText() const {
  const double value = CurrentValue();
  if (Decimals == kInitial) {
    const int decimals = std::min(std::max(FractionDigits(value), MinDecimals), MaxDecimals);
    return FormatDisplayNumber(decimals, value);
  }
  std::string text;
  if (Decimals == kEmpty && value == 0)
    text = "";
  else if (Decimals == kIntegerPart && value == 0)
    text = "0";
  else
    text = FormatDisplayNumber(Decimals, value);
  // The point just typed, in the operator's locale like the rest of the number.
  if (Decimals == 0) text += NumberLocale().DecimalSeparator;
  // A formatted zero has no minus of its own, so the waiting one is added here.
  if (Sign == -1 && value == 0) text = "-" + text;
  return text;
}

}  // namespace sheetline
