/*
 * Pins down the text helpers by tables of inputs and expected results: cutting text into fields,
 * counting and finding delimiters, judging names, trimming and clamping. SplitFields and the
 * SplitThree pair write their fields into the caller's variables and return a count, while
 * NextField also shortens the text it reads from.
 */
#include "core/util/text_fields.h"

#include <gtest/gtest.h>

namespace sheetline {
namespace {

using Fields = std::vector<std::string>;

TEST(TextFields, SplitFields) {
  struct Case {
    const char* Text;
    const char* Separators;
    Fields Expected;
  };
  const Case cases[] = {
      {"a;b", ";;;;", {"a", "b", "", "", ""}},
      {"abc", "\t\t", {"abc", "", ""}},  // no separator at all: one more field than separators
      {"a\tb;c", "\t;", {"a", "b", "c"}},
      {"a;b", "\t;", {"a", "", "b"}},          // the missing tab leaves an empty field behind the first
      {"a;b;c;d", ";", {"a", "b", "c", "d"}},  // the last separator serves every further cut
      {"", "", {"", ""}},
      {"x;", "", {"x", ""}},
  };
  for (const Case& c : cases) {
    // The old entry shows that the result replaces what the vector held instead of being added to
    // it.
    Fields fields{"stale"};
    EXPECT_EQ(SplitFields(c.Text, c.Separators, fields), static_cast<int>(c.Expected.size())) << c.Text;
    EXPECT_EQ(fields, c.Expected) << c.Text;
  }
  Fields fields;
  // 600 separators would make 601 fields; the expected 501 shows that cutting stops after 500
  // cuts.
  EXPECT_EQ(SplitFields(std::string(600, ';'), ";", fields), 501);
}

TEST(TextFields, DelimiterHelpers) {
  EXPECT_EQ(CountDelimiters(";,", "a;b,c;"), 3);
  EXPECT_EQ(FirstDelimiterPos(";,", "ab,c;"), 3);
  // Positions count from 1, so the comma in "ab,c;" is at 3 and 0 is free to mean that none was
  // found.
  EXPECT_EQ(FirstDelimiterPos(";,", "abc"), 0);

  std::string text = "a;b;c";
  EXPECT_EQ(NextField(text, ";"), "a");
  EXPECT_EQ(text, "b;c");
  text = "abc";
  EXPECT_EQ(NextField(text, ";"), "abc");
  EXPECT_EQ(text, "");

  std::string first, second, third;
  // The count covers all four fields although only three are stored; "d" is dropped.
  EXPECT_EQ(SplitThree("a;b;c;d", ";", first, second, third), 4);
  EXPECT_EQ(first + "|" + second + "|" + third, "a|b|c");
  EXPECT_EQ(SplitThreeTrimmed(" a ; b ", ";", first, second, third), 2);
  // The third string held "c" from the call before, so its emptiness shows that a missing field is
  // cleared.
  EXPECT_EQ(first + "|" + second + "|" + third, "a|b|");
}

TEST(TextFields, IsValidNameForStepIds) {
  struct Case {
    const char* Text;
    bool Valid;
  };
  // Digits are refused only as the first character: "a1" passes, "1a" does not.
  for (const Case& c : {Case{"Begin", true}, Case{"len?", true}, Case{"a1", true}, Case{"", false}, Case{"1a", false},
                        Case{"a b", false}, Case{"a,b", false}, Case{"a;b", false}, Case{" a", false}}) {
    EXPECT_EQ(IsValidName(c.Text, " ,;", "0123456789"), c.Valid) << '"' << c.Text << '"';
  }
}

TEST(TextFields, TrimAndClamp) {
  // The explicit length of 8 keeps the final NUL in the view, which a plain C string would end
  // before.
  EXPECT_EQ(Trim(std::string_view("\t a b \r\0", 8)), "a b");
  EXPECT_EQ(Clamp(5, 0, 2), 2);
  EXPECT_EQ(Clamp(-1, 0, 2), 0);
  EXPECT_EQ(Clamp(1, 3, 2), 2);  // crossed limits: high wins
  EXPECT_TRUE(SameTextIgnoringCase("goTo", "GOTO"));
}

}  // namespace
}  // namespace sheetline
