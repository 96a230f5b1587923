/*
 * Cuts texts into fields at single delimiter characters and checks names. NextField consumes its
 * text from the front and SplitThree builds on it, while SplitFields walks a view and can change
 * separator from cut to cut.
 */
#include "core/util/text_fields.h"

#include <algorithm>

namespace sheetline {
namespace {

// Bounds the passes in SplitFields; when they run out, the rest of the text is not stored.
constexpr int kMostCuts = 501;

}  // namespace

// Only a to z change; bytes of other letters stay as they are.
std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperChar(c);
  return out;
}

int CountDelimiters(std::string_view delimiters, std::string_view text) {
  return static_cast<int>(
      std::count_if(text.begin(), text.end(), [&](char c) { return delimiters.find(c) != std::string_view::npos; }));
}

int FirstDelimiterPos(std::string_view delimiters, std::string_view text) {
  const std::size_t at = text.find_first_of(delimiters);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string NextField(std::string& text, std::string_view delimiters) {
  const std::size_t at = delimiters.empty() ? std::string::npos : text.find_first_of(delimiters);
  std::string field;
  if (at == std::string::npos) {
    // The swap hands over the last field and leaves the text empty, so further calls return empty
    // fields.
    field.swap(text);
  } else {
    field = text.substr(0, at);
    text.erase(0, at + 1);
  }
  return field;
}

// `text` must not point into `fields`, which is cleared first.
int SplitFields(std::string_view text, std::string_view separators, std::vector<std::string>& fields) {
  fields.clear();
  if (separators.empty()) separators = ";";
  const int last = static_cast<int>(separators.size()) - 1;
  std::string_view rest = text;
  int skipped = 0;
  for (int cut = 0; cut < kMostCuts; ++cut) {
    const char separator = separators[static_cast<std::size_t>(std::min(cut, last))];
    const std::size_t at = rest.find(separator);
    if (at != std::string_view::npos) {
      fields.emplace_back(rest.substr(0, at));
      // Separators not found leave empty fields after this one: "a,b" cut by ";," gives "a", "",
      // "b".
      fields.insert(fields.end(), static_cast<std::size_t>(skipped), std::string());
      skipped = 0;
      rest.remove_prefix(at + 1);
    } else if (cut < last) {
      ++skipped;
    } else {
      fields.emplace_back(rest);
      // Pads a short text, so callers may index one field per separator and one more.
      if (fields.size() < separators.size() + 1) fields.resize(separators.size() + 1);
      return static_cast<int>(fields.size());
    }
  }
  return kMostCuts;
}

// Fields past the third count but are not returned: "1;2;3;4" gives 4. `text` is read again at the
// end, so it must not view one of the outputs.
int SplitThree(std::string_view text, std::string_view delimiters, std::string& first, std::string& second,
               std::string& third) {
  std::string rest(text);
  first = NextField(rest, delimiters);
  second = NextField(rest, delimiters);
  third = NextField(rest, delimiters);
  return CountDelimiters(delimiters, text) + 1;
}

int SplitThreeTrimmed(std::string_view text, std::string_view delimiters, std::string& first, std::string& second,
                      std::string& third) {
  const int count = SplitThree(text, delimiters, first, second, third);
  // Trim returns a view into the field itself, hence the copy before assigning.
  for (std::string* field : {&first, &second, &third}) *field = std::string(Trim(*field));
  return count;
}

// The empty test also guards text[0]. An empty set forbids nothing.
bool IsValidName(std::string_view text, std::string_view forbidden_anywhere, std::string_view forbidden_first) {
  if (text.empty()) return false;
  if (forbidden_first.find(text[0]) != std::string_view::npos) return false;
  return text.find_first_of(forbidden_anywhere) == std::string_view::npos;
}

}  // namespace sheetline
