/*
 * Writes numbers as text and reads them back in two forms: one for display, which follows the
 * number locale, and one for settings files, which does not. The locale is set for the whole
 * process and is no argument of these functions, so the tests set it before each group of calls
 * and the fixture puts it back. The last test cuts tokens and whole numbers off the front of a
 * text.
 */
#include "core/util/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/util/number_locale.h"

namespace sheetline {
namespace {

// The decimal sign comes first, the thousands separator second.
const TNumberLocale kPoint{'.', ','};
const TNumberLocale kComma{',', ' '};

class NumberText : public testing::Test {
 protected:
  // Runs after a failed test too, so a locale left behind cannot change the results of the next
  // one.
  void TearDown() override { SetNumberLocale(kPoint); }
};

TEST_F(NumberText, FormatDisplayNumber) {
  struct Case {
    TNumberLocale Locale;
    int Decimals;
    double X;
    const char* Expected;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Rounding goes by the decimal digits, not the stored binary value: 1.005 is stored slightly
  // lower, yet gives 1.01. About 15 significant digits count, so 4503599627370495.5 ends in
  // 500.00. A result of zero loses its minus sign. Decimals of -1 choose the general format, which
  // turns to an exponent from 1E15 upwards and for 0.000001.
  const Case cases[] = {
      {kPoint, 2, 1234567.891, "1,234,567.89"},
      {kPoint, 4, 1.5, "1.5000"},
      {kPoint, 0, 2.5, "3"},  // halves away from zero, as operators read them
      {kPoint, 0, -2.5, "-3"},
      {kPoint, 2, 0.125, "0.13"},
      {kPoint, 2, 1.005, "1.01"},
      {kPoint, 2, -0.001, "0.00"},
      {kPoint, 0, 999.5, "1,000"},
      {kPoint, 3, 123.0, "123.000"},
      // Written from the whole number of the last place when that reads back as the
      // number, from its digits when not: both give what the digits would.
      {kPoint, 4, -12.5, "-12.5000"},
      {kPoint, 2, -0.0, "0.00"},
      {kPoint, 4, 0.1 + 0.2, "0.3000"},
      {kPoint, 1, 0.05, "0.1"},
      {kPoint, 2, 0.05, "0.05"},
      {kPoint, 0, 999999999999999.0, "999,999,999,999,999"},
      {kPoint, 3, 1e15, "1,000,000,000,000,000.000"},
      {kPoint, 2, 4503599627370495.5, "4,503,599,627,370,500.00"},
      {kPoint, 15, 1e-16, "0.000000000000000"},
      {kPoint, 16, 0.1, "0.1000000000000000"},
      {kPoint, -1, 1234567.0, "1234567"},  // the general format never groups
      {kPoint, -1, -12.25, "-12.25"},
      {kPoint, -1, 0.0, "0"},
      {kPoint, -1, 0.1 + 0.2, "0.3"},
      {kPoint, -1, 0.00001, "0.00001"},
      {kPoint, -1, 0.000001, "1E-6"},
      {kPoint, -1, 0.0000015, "1.5E-6"},
      {kPoint, -1, 999999999999999.0, "999999999999999"},
      {kPoint, -1, 1e15, "1E15"},
      {kPoint, -1, -2.5e20, "-2.5E20"},
      {kPoint, 2, nan, "NAN"},
      {kPoint, 2, -std::numeric_limits<double>::infinity(), "-INF"},
      {kComma, 2, 1234.5, "1 234,50"},
      {kComma, -1, 1234.5, "1234,5"},
      {kComma, -1, 0.0000015, "1,5E-6"},
  };
  for (const Case& c : cases) {
    SetNumberLocale(c.Locale);
    EXPECT_EQ(FormatDisplayNumber(c.Decimals, c.X), c.Expected) << c.X << " with " << c.Decimals << " decimals";
  }
}

TEST_F(NumberText, SettingsNumbersIgnoreTheLocale) {
  // The third locale uses one sign for both purposes, which would make display text ambiguous but
  // must not matter here.
  for (const TNumberLocale& locale : {kPoint, kComma, TNumberLocale{'.', '.'}}) {
    SetNumberLocale(locale);
    EXPECT_EQ(FormatSettingsNumber(2, 1234567.5), "1234567.50");
    EXPECT_EQ(FormatSettingsNumber(-1, 0.25), "0.25");
    // These values have at most two decimals, so nothing is lost in writing them, and -99 is not
    // among them, so a failed read would show.
    for (const double x : {0.0, 1.25, -3.5, 1234567.89, 0.01}) {
      EXPECT_DOUBLE_EQ(ParseSettingsNumber(FormatSettingsNumber(2, x), -99), x) << x;
    }
  }
}

TEST_F(NumberText, ParseSettingsNumber) {
  struct Case {
    const char* Text;
    double Expected;
  };
  // Commas, blanks and no-break spaces, as one byte or as UTF-8, are dropped before reading, so
  // "1,5" is 15. The rest must be a number as a whole and fit a double, or the default is
  // returned. The literals are split because \xA0 would otherwise take the zeros after it as more
  // hex digits.
  const Case cases[] = {
      {"1,5", 15},  // commas are never decimal separators in files
      {"1234.50", 1234.5},
      {"-0.25", -0.25},
      {" 1 000.5 ", 1000.5},
      {"1\xA0"
       "000.5",
       1000.5},
      {"1\xC2\xA0"
       "000.5",
       1000.5},
      {"1e3", 1000},
      {"", -1},
      {"abc", -1},
      {"1.2.3", -1},
      {"12abc", -1},
      {"1e999", -1},
  };
  for (const TNumberLocale& locale : {kPoint, kComma}) {
    SetNumberLocale(locale);
    for (const Case& c : cases) EXPECT_EQ(ParseSettingsNumber(c.Text, -1), c.Expected) << '"' << c.Text << '"';
  }
}

TEST_F(NumberText, ParseDisplayNumber) {
  struct Case {
    TNumberLocale Locale;
    const char* Text;
    double Default;
    double Expected;
  };
  // With a decimal point, reading stops at the first character that does not fit and keeps what it
  // has: "1e" gives 1. With a decimal comma, one wrong character gives the default. A no-break
  // space passes for the blank between thousands.
  const Case cases[] = {
      {kPoint, "", 7, 7},
      {kPoint, "abc", 7, 7},
      {kPoint, "1.5e3", 7, 1500},
      {kPoint, " -2.5 ", 7, -2.5},
      {kPoint, "12abc", 7, 12},  // read up to where reading fails
      {kPoint, "1e", 7, 1},
      {kPoint, ".5", 7, 0.5},
      {kPoint, "e5", 7, 7},
      {kPoint, "-", 7, 7},
      {kPoint, "1,234.5", 7, 1},  // a comma thousands separator is not dropped
      {TNumberLocale{'.', '\''}, "1'234.5", 7, 1234.5},
      {kComma, "1 234,5", 7, 1234.5},
      {kComma,
       "1\xA0"
       "234,5",
       7, 1234.5},
      {kComma, "1234.5", 7, 7},  // the whole text must be in the locale's format
      {kComma, "1,5x", 7, 7},
      {kComma, "", 7, 7},
  };
  for (const Case& c : cases) {
    SetNumberLocale(c.Locale);
    EXPECT_EQ(ParseDisplayNumber(c.Text, c.Default), c.Expected) << '"' << c.Text << '"';
  }
}

TEST_F(NumberText, DisplayNumbersReadBackInEveryLocale) {
  for (const TNumberLocale& locale : {kPoint, kComma}) {
    SetNumberLocale(locale);
    for (const double x : {0.0, -1.25, 1234567.5, 0.0000015}) {
      EXPECT_DOUBLE_EQ(ParseDisplayNumber(FormatDisplayNumber(-1, x), -99), x) << x;
    }
    // Two decimals bring grouping with them. "1,234,567.50" is read up to its first comma and
    // gives 1, while "1 234 567,50" reads back in full.
    EXPECT_DOUBLE_EQ(ParseDisplayNumber(FormatDisplayNumber(2, 1234567.5), -99),
                     locale.ThousandSeparator == ',' ? 1 : 1234567.5);
  }
}

TEST_F(NumberText, FractionDigits) {
  struct Case {
    double X;
    int Expected;
  };
  // A number without a fraction gives -1, not 0, the same value that chooses the general format.
  for (const Case& c : {Case{0.25, 2}, Case{3, -1}, Case{0, -1}, Case{-12.5, 1}, Case{0.00001, 5}, Case{1.5e-6, 6}}) {
    EXPECT_EQ(FractionDigits(c.X), c.Expected) << c.X;
  }
}

TEST_F(NumberText, NextTokenAndNextInt) {
  struct Case {
    const char* Text;
    const char* Delimiters;
    const char* Token;
    const char* Rest;
  };
  // Any one of the delimiters ends a token and is removed with it. An empty token gives the
  // default, yet its delimiter is still used up, so ";b" leaves "b". With no delimiters the whole
  // text is the token.
  const Case cases[] = {
      {"a;b;c", ";", "a", "b;c"}, {";b", ";", "default", "b"}, {"a,b;c", ";,", "a", "b;c"},
      {"abc", ";", "abc", ""},    {"a;b", "", "a;b", ""},      {"", ";", "default", ""},
  };
  for (const Case& c : cases) {
    // NextToken shortens the text it is given, so it needs a string of its own to work on.
    std::string text = c.Text;
    EXPECT_EQ(NextToken(text, c.Delimiters, "default"), c.Token) << c.Text;
    EXPECT_EQ(text, c.Rest) << c.Text;
  }
  struct IntCase {
    const char* Text;
    int Expected;
  };
  // A dollar sign starts a hexadecimal number: $1F is 31. A blank may stand before the number but
  // not after it, and a number too large for an int gives the default.
  for (const IntCase& c :
       {IntCase{"12;x", 12}, IntCase{"-7", -7}, IntCase{"$1F", 31}, IntCase{" 5", 5}, IntCase{"x", -1}, IntCase{"", -1},
        IntCase{"1.5", -1}, IntCase{"99999999999", -1}, IntCase{"$", -1}, IntCase{"5 ", -1}}) {
    std::string text = c.Text;
    EXPECT_EQ(NextInt(text, ";", -1), c.Expected) << '"' << c.Text << '"';
  }
}

}  // namespace
}  // namespace sheetline
