#include "core/util/line_scan.h"

#include <algorithm>
#include <bit>

#include "core/util/text_fields.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sheetline {
namespace {

void Mark(std::size_t& where, std::size_t offset) {
  if (where == std::string_view::npos) where = offset;
}

#if defined(__SSE2__)
// A bit for each of the 16 bytes that is no blank (a control character or a space).
unsigned NoBlanks(const char* at) {
  const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i blanks = _mm_cmpeq_epi8(_mm_min_epu8(chunk, _mm_set1_epi8(' ')), chunk);
  return ~static_cast<unsigned>(_mm_movemask_epi8(blanks)) & 0xFFFFu;
}
#endif

// Where the first byte that is no blank stands, or the text's size.
std::size_t FirstNoBlank(std::string_view text) {
  std::size_t at = 0;
#if defined(__SSE2__)
  for (; text.size() - at >= 16; at += 16)
    if (const unsigned found = NoBlanks(text.data() + at))
      return at + static_cast<std::size_t>(std::countr_zero(found));
#endif
  while (at < text.size() && IsBlank(text[at])) ++at;
  return at;
}

// Where the bytes end that are not all blanks: the size without the blanks at the end.
std::size_t EndOfNoBlanks(std::string_view text) {
  std::size_t end = text.size();
#if defined(__SSE2__)
  for (; end >= 16; end -= 16)
    if (const unsigned found = NoBlanks(text.data() + end - 16))
      return end - 16 + static_cast<std::size_t>(std::bit_width(found));
#endif
  while (end > 0 && IsBlank(text[end - 1])) --end;
  return end;
}

}  // namespace

TLineMarks MarksOf(std::string_view line) { return {line.find(':'), line.find('='), line.find('#')}; }

std::size_t ScanLine(std::string_view text, TLineMarks& marks) {
  marks = {};
  const char* const begin = text.data();
  const char* const last = begin + text.size();
  const char* at = begin;
#if defined(__SSE2__)
  const auto matches = [](__m128i chunk, char c) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(c))));
  };
  // Whole chunks only: a load never reaches past the text.
  while (last - at >= 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const unsigned ends = matches(chunk, '\r') | matches(chunk, '\n');
    // Only what stands before the line's end is the line's.
    const unsigned before = ends ? (ends & (0u - ends)) - 1 : 0xFFFFu;
    const auto offset = static_cast<std::size_t>(at - begin);
    const auto first = [&](std::size_t& where, char c) {
      if (const unsigned found = matches(chunk, c) & before)
        Mark(where, offset + static_cast<std::size_t>(std::countr_zero(found)));
    };
    first(marks.Colon, ':');
    first(marks.Equals, '=');
    first(marks.Hash, '#');
    if (ends) return offset + static_cast<std::size_t>(std::countr_zero(ends));
    at += 16;
  }
#endif
  for (; at < last && *at != '\r' && *at != '\n'; ++at) {
    const auto offset = static_cast<std::size_t>(at - begin);
    if (*at == ':') Mark(marks.Colon, offset);
    if (*at == '=') Mark(marks.Equals, offset);
    if (*at == '#') Mark(marks.Hash, offset);
  }
  return static_cast<std::size_t>(at - begin);
}

std::size_t CountLines(std::string_view text) {
  if (text.empty()) return 0;
  const char* const begin = text.data();
  const std::size_t size = text.size();
  std::size_t ends = 0;
  std::size_t at = 0;
#if defined(__SSE2__)
  // A byte ends a line when it is an LF, or a CR that no LF follows: each end once. Each
  // of the 16 lanes counts the ends it saw, up to 255, and the lanes are summed then.
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  const auto load = [&](std::size_t from) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + from)); };
  // The byte after each chunk is looked at too: a load never reaches past the text.
  while (size - at >= 17) {
    const std::size_t chunks = std::min<std::size_t>((size - at - 1) / 16, 255);
    __m128i lanes = _mm_setzero_si128();
    for (std::size_t i = 0; i < chunks; ++i, at += 16) {
      const __m128i chunk = load(at);
      const __m128i lone_cr = _mm_andnot_si128(_mm_cmpeq_epi8(load(at + 1), lf), _mm_cmpeq_epi8(chunk, cr));
      lanes = _mm_sub_epi8(lanes, _mm_or_si128(_mm_cmpeq_epi8(chunk, lf), lone_cr));
    }
    const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
    ends += static_cast<std::size_t>(_mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
  }
#endif
  for (; at < size; ++at)
    if (begin[at] == '\n' || (begin[at] == '\r' && (at + 1 == size || begin[at + 1] != '\n'))) ++ends;
  const char last = text.back();
  return ends + (last != '\r' && last != '\n' ? 1 : 0);
}

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t begin = FirstNoBlank(text);
  return text.substr(begin, EndOfNoBlanks(text.substr(begin)));
}

}  // namespace sheetline
