#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sheetline {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline char UpperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

inline bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Drops blanks and control characters at both ends, as every reader of the station does.
// Inline, as the other small helpers here: a file's reader calls it several times a line.
inline std::string_view Trim(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::string UpperCase(std::string_view text);

inline bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperChar(a[i]) != UpperChar(b[i])) return false;
  return true;
}

int CountDelimiters(std::string_view delimiters, std::string_view text);
// Counted from 1; 0 when no character of the text is a delimiter.
int FirstDelimiterPos(std::string_view delimiters, std::string_view text);
// The part before the first delimiter character, cut off together with that delimiter.
std::string NextField(std::string& text, std::string_view delimiters);

// Cut i uses separators[i], then the last one for every further cut (";" when none
// is given). Returns the number of fields: at least one more than separator characters.
int SplitFields(std::string_view text, std::string_view separators, std::vector<std::string>& fields);

// The first three fields; returns CountDelimiters + 1.
int SplitThree(std::string_view text, std::string_view delimiters, std::string& first, std::string& second,
               std::string& third);
int SplitThreeTrimmed(std::string_view text, std::string_view delimiters, std::string& first, std::string& second,
                      std::string& third);

bool IsValidName(std::string_view text, std::string_view forbidden_anywhere, std::string_view forbidden_first);

// Raised to low, then lowered to high: high wins when the two cross.
constexpr int Clamp(int value, int low, int high) {
  if (value < low) value = low;
  if (value > high) value = high;
  return value;
}

}  // namespace sheetline
