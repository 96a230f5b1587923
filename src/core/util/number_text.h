#pragma once

#include <string>
#include <string_view>

namespace sheetline {

// Display texts follow the process's number locale (its separators, thousands
// grouping); settings texts are what every file holds: a decimal point, no grouping.
// Negative decimals ask for the general format: at most 15 significant digits,
// no trailing zeros, exponent form ("1E-6") outside 0.00001 .. 15 integer digits.
std::string FormatDisplayNumber(int decimals, double x);
std::string FormatSettingsNumber(int decimals, double x);

double ParseDisplayNumber(std::string_view text, double default_value);
double ParseSettingsNumber(std::string_view text, double default_value);
// The whole text is one finite number as files write it: a sign, digits, a point, an
// exponent; no blanks, no grouping.
bool ReadPlainNumber(std::string_view text, double& value);

// How many decimals x seems to need; -1 for a whole number.
int FractionDigits(double x);

// Cuts the text up to the first delimiter character; the delimiter is dropped too.
std::string NextToken(std::string& text, std::string_view delimiters, std::string_view default_value);
// NextToken read as a whole number, decimal or "$" hexadecimal.
int NextInt(std::string& text, std::string_view delimiters, int default_value);

// A whole 32-bit number, decimal or "$" hexadecimal, leading blanks allowed.
bool ReadWholeNumber(std::string_view text, int& value);

}  // namespace sheetline
