/*
 * Writes doubles as text and reads them back, for screens and for files, and cuts tokens and
 * integers off a text. Formatting goes through FormatNumber, which tries a quick integer route and
 * otherwise rounds the decimal digits held in a TDecimal. Reading goes through ReadNumberPrefix,
 * after blanks are dropped for display and settings texts. The helpers take their separators as
 * arguments; only the public display and settings functions look at the number locale, the one
 * piece of shared state.
 */
#include "core/util/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

#include "core/util/number_locale.h"
#include "core/util/text_fields.h"

namespace sheetline {
namespace {

constexpr int kSignificantDigits = 15;

// value = 0.Digits x 10^PointPos; Digits has no leading or trailing zeros, empty for zero.
struct TDecimal {
  // Kept even for negative zero and for values that round to nothing, so a writer must test Digits
  // before it puts a minus.
  bool Negative = false;
  std::string Digits;
  // May lie outside Digits: 12.5 is "125" with 2, 1200 is "12" with 4, 0.001 is "1" with -2.
  int PointPos = 0;
};

// Without a precision, to_chars gives the fewest digits that read back as x, so later rounding
// sees 1.005 as typed and not its binary value just below.
TDecimal ShortestDecimal(double x) {
  TDecimal d;
  d.Negative = std::signbit(x);
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x), std::chars_format::scientific);
  (void)ec;  // 64 characters hold every double in scientific form
  const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  const std::size_t e = text.find('e');
  for (const char c : text.substr(0, e))
    if (c != '.') d.Digits += c;
  int exponent = 0;
  // from_chars refuses a plus sign, so the one in "1.25e+02" is stepped over; a minus is left for
  // it to read.
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
  // Scientific form has one digit before its point, TDecimal none: 1.25e-01 becomes "125" with
  // PointPos 0.
  d.PointPos = exponent + 1;
  while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
  if (d.Digits.empty()) d.PointPos = 0;
  return d;
}

// Keeps the first `keep` digits, rounding half away from zero on the decimal digits,
// which is what an operator expects of 0.125 shown with two decimals.
void RoundDigits(TDecimal& d, int keep) {
  if (keep >= static_cast<int>(d.Digits.size())) return;
  // The place to round to lies more than one place left of the first digit, so the value is below
  // half of it: 0.04 to no decimals is zero.
  if (keep < 0) {
    d.Digits.clear();
  } else {
    const bool up = d.Digits[static_cast<std::size_t>(keep)] >= '5';
    d.Digits.resize(static_cast<std::size_t>(keep));
    if (up) {
      // Carries through the nines. 0.996 to two decimals keeps "99", turns it to "00", then needs
      // a new leading 1 and a point one place further right: 1.00. With keep 0 the loop has
      // nothing to do and 0.7 becomes 1 the same way.
      int i = keep - 1;
      for (; i >= 0 && d.Digits[static_cast<std::size_t>(i)] == '9'; --i) d.Digits[static_cast<std::size_t>(i)] = '0';
      if (i >= 0) {
        ++d.Digits[static_cast<std::size_t>(i)];
      } else {
        d.Digits.insert(d.Digits.begin(), '1');
        ++d.PointPos;
      }
    }
  }
  while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
  if (d.Digits.empty()) d.PointPos = 0;
}

// Position 0 is the first decimal and -1 the units digit. Places beyond the stored digits are
// zeros, which is how stripped or padding zeros come back.
char DigitAt(const TDecimal& d, int position_from_point) {
  const int i = d.PointPos + position_from_point;
  return (i < 0 || i >= static_cast<int>(d.Digits.size())) ? '0' : d.Digits[static_cast<std::size_t>(i)];
}

// The digits of a whole number, with the separator before each group of three but the first.
void AppendGrouped(std::string_view digits, char group_separator, std::string& out) {
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A zero separator means no grouping. Of 1234567, six and then three digits remain at the 2
    // and the 5, giving 1,234,567.
    if (group_separator && i > 0 && (digits.size() - i) % 3 == 0) out += group_separator;
    out += digits[i];
  }
}

std::string IntegerPart(const TDecimal& d, char group_separator) {
  if (d.PointPos <= 0) return "0";
  std::string digits;
  // Starts at the highest place and ends at the units, so "12" with PointPos 4 comes out as 1200.
  for (int i = 0; i < d.PointPos; ++i) digits += DigitAt(d, i - d.PointPos);
  std::string out;
  AppendGrouped(digits, group_separator, out);
  return out;
}

std::string NonFinite(double x) {
  // NaN must be tested first, since it compares false with 0 and would be written as INF. Neither
  // word reads back as a number here, as the readers require a digit.
  if (std::isnan(x)) return "NAN";
  return x < 0 ? "-INF" : "INF";
}

std::string GeneralFormat(double x, char decimal_separator) {
  TDecimal d = ShortestDecimal(x);
  RoundDigits(d, kSignificantDigits);
  if (d.Digits.empty()) return "0";
  std::string out = d.Negative ? "-" : "";
  // Tested after rounding, which can move the point: 999999999999999.9 rounds up to 1E15. The
  // lower bound still writes 0.00001 in full, while 0.000001 becomes 1E-6. No grouping is used,
  // even for display.
  if (d.PointPos <= kSignificantDigits && d.PointPos >= -4) {
    out += IntegerPart(d, 0);
    // Digits right of the point, counting zeros before the first stored one: "1" with PointPos -4
    // gives 5. Zero or less means a whole number.
    const int fraction = static_cast<int>(d.Digits.size()) - d.PointPos;
    if (fraction > 0) {
      out += decimal_separator;
      for (int i = 0; i < fraction; ++i) out += DigitAt(d, i);
    }
    return out;
  }
  out += d.Digits[0];
  if (d.Digits.size() > 1) {
    out += decimal_separator;
    out.append(d.Digits, 1);
  }
  out += 'E';
  out += std::to_string(d.PointPos - 1);
  return out;
}

// Most numbers are a whole number of their last decimal place: 250.0000, -12.5. When
// `whole` / 10^decimals reads back as x, it is what the digits of x give rounded to that
// place, and is written from `whole` without finding those digits: below 2^52 two
// numbers of that many decimals never read as the same double, and below 10^15 none of
// its digits is rounded off.
bool FormatWholeOfLastPlace(int decimals, double x, char decimal_separator, char group_separator, std::string& out) {
  static constexpr double kScales[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  if (decimals >= static_cast<int>(std::size(kScales))) return false;
  const double scale = kScales[decimals];
  const double scaled = x * scale;
  // Written as a negation so that a product which is not a number fails too; an overflow to
  // infinity fails as well.
  if (!(std::fabs(scaled) < 1e15)) return false;
  const long long whole = std::llround(scaled);
  // Rejects values that need rounding: 0.125 with two decimals gives 13, and 13 / 100 is not
  // 0.125. Nothing has been appended to `out` yet, so the caller can take the slower route.
  if (static_cast<double>(whole) / scale != x) return false;
  const auto magnitude = static_cast<unsigned long long>(whole < 0 ? -whole : whole);
  const auto unit = static_cast<unsigned long long>(scale);
  char integer[24];
  const std::size_t integer_digits =
      static_cast<std::size_t>(std::to_chars(integer, integer + sizeof integer, magnitude / unit).ptr - integer);
  // The sign is written apart because the integer part of -0.5 is 0 and cannot carry it. Negative
  // zero has `whole` 0 and gets no minus.
  if (whole < 0) out += '-';
  AppendGrouped(std::string_view(integer, integer_digits), group_separator, out);
  if (decimals == 0) return true;
  out += decimal_separator;
  char fraction[24];
  const std::size_t fraction_digits =
      static_cast<std::size_t>(std::to_chars(fraction, fraction + sizeof fraction, magnitude % unit).ptr - fraction);
  // The remainder loses its leading zeros: 250.05 with two decimals leaves 5, which must be
  // written as "05".
  out.append(static_cast<std::size_t>(decimals) - fraction_digits, '0');
  out.append(fraction, fraction_digits);
  return true;
}

// Negative decimals choose the general format. The quick route is tried first and gives up on
// values that need rounding.
std::string FormatNumber(int decimals, double x, char decimal_separator, char group_separator) {
  if (!std::isfinite(x)) return NonFinite(x);
  if (decimals < 0) return GeneralFormat(x, decimal_separator);
  if (std::string out; FormatWholeOfLastPlace(decimals, x, decimal_separator, group_separator, out)) return out;
  TDecimal d = ShortestDecimal(x);
  RoundDigits(d, kSignificantDigits);
  // The first rounding may have moved PointPos, so the number of digits to keep is worked out only
  // now. For 1.005 and two decimals it is 1 + 2 = 3, and the 5 after them rounds it to 1.01.
  RoundDigits(d, d.PointPos + decimals);
  // A value rounded away loses its minus: -0.001 with two decimals is "0.00".
  std::string out = (d.Negative && !d.Digits.empty()) ? "-" : "";
  out += IntegerPart(d, group_separator);
  if (decimals > 0) {
    out += decimal_separator;
    for (int i = 0; i < decimals; ++i) out += DigitAt(d, i);
  }
  return out;
}

// Reads sign, digits, fraction and exponent from the start of the text; `consumed` is
// how far a number could be read (0 when not even one digit stands where one must).
bool ReadNumberPrefix(std::string_view text, char decimal_separator, double& value, std::size_t& consumed) {
  consumed = 0;
  std::size_t i = 0;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  const std::size_t mantissa = i;
  std::size_t digits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) ++digits;
  std::size_t separator = std::string_view::npos;
  if (i < text.size() && text[i] == decimal_separator) {
    std::size_t j = i + 1;
    while (j < text.size() && IsDigit(text[j])) ++j;
    // A separator counts only with a digit on either side: "5." and ".5" are numbers, "." alone is
    // not.
    if (digits + (j - i - 1) > 0) {
      separator = i;
      digits += j - i - 1;
      i = j;
    }
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
    const std::size_t first = j;
    while (j < text.size() && IsDigit(text[j])) ++j;
    // An exponent without digits is left unread, so "12e" gives 12 with `consumed` 2.
    if (j > first) i = j;
  }
  // from_chars wants a point and no sign; most texts already are so and need no copy.
  std::string copy;
  std::string_view number = text.substr(mantissa, i - mantissa);
  if (separator != std::string_view::npos && decimal_separator != '.') {
    copy = number;
    copy[separator - mantissa] = '.';
    number = copy;
  }
  double parsed = 0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), parsed);
  // Fails on numbers out of a double's range, such as 1e999; `value` is then untouched and
  // `consumed` still 0.
  if (ec != std::errc() || end != number.data() + number.size()) return false;
  value = negative ? -parsed : parsed;
  consumed = i;
  return true;
}

// When only a prefix is a number, `value` has already been overwritten although the result is
// false, so callers must look at the result first.
bool ReadWholeText(std::string_view text, char decimal_separator, double& value) {
  std::size_t consumed = 0;
  return ReadNumberPrefix(text, decimal_separator, value, consumed) && consumed == text.size();
}

// Drops blanks and no-break spaces, both the 8-bit one and its UTF-8 form.
std::string WithoutBlanks(std::string_view text, char also_drop) {
  // Most texts need no filtering and are copied whole; a byte from 0x80 up sends the text through
  // the loop below, which drops only no-break spaces among them.
  const auto plain = [&](char c) { return c != ' ' && c != also_drop && static_cast<unsigned char>(c) < 0x80; };
  if (std::all_of(text.begin(), text.end(), plain)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ' ' || c == 0xA0 || (also_drop && text[i] == also_drop)) continue;
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xA0) {
      ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

}  // namespace

// The locale is fetched once, so one text is written with one pair of separators.
std::string FormatDisplayNumber(int decimals, double x) {
  const TNumberLocale locale = NumberLocale();
  return FormatNumber(decimals, x, locale.DecimalSeparator, locale.ThousandSeparator);
}

std::string FormatSettingsNumber(int decimals, double x) { return FormatNumber(decimals, x, '.', 0); }

// With a decimal comma the whole text must be a number; otherwise a leading number is enough, so
// "12.5 mm" gives 12.5.
double ParseDisplayNumber(std::string_view text, double default_value) {
  const TNumberLocale locale = NumberLocale();
  const std::string clean = WithoutBlanks(text, locale.ThousandSeparator != ',' ? locale.ThousandSeparator : 0);
  double value = 0;
  if (locale.DecimalSeparator == ',') return ReadWholeText(clean, ',', value) ? value : default_value;
  std::size_t consumed = 0;
  if (!ReadNumberPrefix(clean, '.', value, consumed)) return default_value;
  if ((clean[0] == 'e' || clean[0] == 'E') && value == 0 && default_value != 0) return default_value;
  return value;
}

// Commas are dropped as grouping: "1,234.5" is 1234.5. The first point is then replaced by the
// locale's separator and read with that same one, fetched once so that the two agree. A second
// point makes the text unreadable and gives the default.
double ParseSettingsNumber(std::string_view text, double default_value) {
  std::string clean = WithoutBlanks(text, ',');
  if (clean.empty()) return default_value;
  const char decimal_separator = NumberLocale().DecimalSeparator;
  const std::size_t point = clean.find('.');
  if (point != std::string::npos) clean[point] = decimal_separator;
  double value = 0;
  return ReadWholeText(clean, decimal_separator, value) ? value : default_value;
}

bool ReadPlainNumber(std::string_view text, double& value) { return ReadWholeText(text, '.', value); }

// The general format's 15 digits hide the noise of the subtraction: 2.3 leaves 0.2999999999999998,
// written "0.3", so the answer is 1.
int FractionDigits(double x) {
  const double fraction = std::fabs(x - std::trunc(x));
  const std::string s = GeneralFormat(fraction, '.');
  const std::size_t e = s.find('E');
  // "0.25" less its "0." leaves 2; a whole number is written "0" and so gives -1.
  if (e == std::string::npos) return static_cast<int>(s.size()) - 2;
  int exponent = 0;
  ReadWholeNumber(s.substr(e + 1, 5), exponent);
  return -exponent;
}

// An empty token gives the default, whether the text was used up or two delimiters met.
// `default_value` must not point into `text`, which is changed before it is read.
std::string NextToken(std::string& text, std::string_view delimiters, std::string_view default_value) {
  std::string token;
  const std::size_t at = delimiters.empty() ? std::string::npos : text.find_first_of(delimiters);
  if (at == std::string::npos) {
    token = std::move(text);
    // A moved-from string has no promised content, and callers rely on an empty text at the end.
    text.clear();
  } else {
    token = text.substr(0, at);
    text.erase(0, at + 1);
  }
  return token.empty() ? std::string(default_value) : token;
}

// "$1F" is 31 and "-$10" is -16. Trailing characters, blanks included, make it fail, and `value`
// then stays as it was.
bool ReadWholeNumber(std::string_view text, int& value) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  if (i == text.size()) return false;
  // 64 bits let -2147483648 pass, whose magnitude does not fit an int; the range is checked once
  // the sign is applied.
  std::int64_t magnitude = 0;
  const auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), magnitude, base);
  // from_chars takes a minus of its own, so a second sign as in "--5" shows up as a negative
  // magnitude.
  if (ec != std::errc() || end != text.data() + text.size() || magnitude < 0) return false;
  const std::int64_t signed_value = negative ? -magnitude : magnitude;
  if (signed_value < std::numeric_limits<int>::min() || signed_value > std::numeric_limits<int>::max()) return false;
  value = static_cast<int>(signed_value);
  return true;
}

// The token is cut off the text even when it is not a number and the default is returned.
int NextInt(std::string& text, std::string_view delimiters, int default_value) {
  int value = 0;
  return ReadWholeNumber(NextToken(text, delimiters, ""), value) ? value : default_value;
}

}  // namespace sheetline
