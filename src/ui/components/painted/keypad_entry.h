#pragma once

#include <string>

namespace sheetline {

// A number being typed on the keypad: digits, a decimal point, a sign, backspace,
// and the states that tell how the entry is to be shown. The value is Sign x Magnitude;
// Sign only matters while the value is 0, so that a lone "-" can be shown.
class cDesim {
 public:
  static constexpr int kInitial = -3;  // a whole value set from outside, not yet edited
  static constexpr int kEmpty = -2;
  static constexpr int kIntegerPart = -1;
  // 0: the decimal point typed, no decimal yet; n > 0: n decimals typed.

  cDesim(int min_decimals, int max_decimals, double low_limit, double high_limit, double value);

  double CurrentValue() const { return Sign * Magnitude; }
  void SetNumber(double x);
  void PutValue(double x);
  void CopyFrom(const cDesim& other) { SetNumber(other.CurrentValue()); }
  void TakeValue(const cDesim& other);
  void ClearEntry();
  void AddDigit(int digit);
  void DecimalPoint();
  // False when there was nothing left to remove.
  bool Backspace();
  void ChangeSign();
  void Increment(double x) { PutValue(CurrentValue() + x); }
  void Calculate(char op, const cDesim& left, const cDesim& right);
  static bool IsOperator(char c);
  std::string EntryText() const;

  bool IsInitial() const { return Decimals == kInitial; }
  bool IsOver() const { return CurrentValue() > HighLimit; }
  bool IsUnder() const { return !(CurrentValue() >= LowLimit); }
  bool InRange() const { return !IsOver() && !IsUnder(); }
  void DropHigh() { HighLimit = 1E300; }
  void DropLow() { LowLimit = -1E300; }

  double Magnitude = 0;
  int Sign = 1;
  int Decimals = kInitial;
  int MinDecimals;
  int MaxDecimals;
  double LowLimit;
  double HighLimit;
};

}  // namespace sheetline
