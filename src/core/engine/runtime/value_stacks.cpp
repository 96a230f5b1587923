/*
 * Keeps the live entries in Items below Count; removing one only lowers Count, leaving its value
 * in place for Pop to read.
 */
#include "core/engine/runtime/value_stacks.h"

#include <algorithm>
#include <cstdlib>

#include "core/util/number_text.h"

namespace sheetline {

bool TaStack::CountDown() {
  if (Count == 0) return false;
  --Count;
  return true;
}

// Changes only Capacity; Push resizes Items to match right after.
void TaStack::Grow() {
  // Growing by half would stall here: 1 * 3 / 2 is 1.
  if (Capacity < 2)
    Capacity = 4;
  else if (Capacity < 8)
    Capacity *= 2;
  else
    Capacity = Capacity * 3 / 2;
}

std::string TaStack::Dump(std::string_view separator) const {
  std::string out;
  for (int i = 0; i < Count; ++i) {
    if (i > 0) out += separator;
    out += ItemText(i);
  }
  return out;
}

std::string TIntStack::ItemText(int index) const { return std::to_string(Items[static_cast<std::size_t>(index)]); }

std::string TDoubleStack::ItemText(int index) const {
  return FormatSettingsNumber(4, Items[static_cast<std::size_t>(index)]);
}

double TDoubleStack::Peek(int depth) const {
  return IsEmpty() ? 0 : Items[static_cast<std::size_t>(IndexOfDepth(depth))];
}

void TDoubleStack::Store(int depth, double value) {
  if (!IsEmpty()) Items[static_cast<std::size_t>(IndexOfDepth(depth))] = value;
}

double TDoubleStack::Rotate(int n) {
  // Widened first, as the lowest int has no positive int counterpart.
  const int c = static_cast<int>(std::min<long long>(std::llabs(n), Count));
  if (c == 0) return 0;
  if (n < 0) {
    const double e = Peek(c - 1);
    // Deepest first, so each entry is read before being overwritten: from the top, 1 2 3 with n =
    // -3 becomes 3 1 2.
    for (int d = c - 1; d >= 1; --d) Store(d, Peek(d - 1));
    Store(0, e);
  } else {
    const double e = Peek(0);
    for (int d = 0; d <= c - 2; ++d) Store(d, Peek(d + 1));
    Store(c - 1, e);
  }
  return Peek(0);
}

}  // namespace sheetline
