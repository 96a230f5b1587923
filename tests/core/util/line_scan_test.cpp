#include "core/util/line_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/util/text_fields.h"

namespace sheetline {
namespace {

// Up to `longest` bytes, one in `odds` of them from the alphabet, the rest `usual`.
std::string RandomText(std::mt19937& random, std::string_view alphabet, char usual, unsigned odds, unsigned longest) {
  std::string text(random() % longest, usual);
  for (char& c : text)
    if (random() % odds == 0) c = alphabet[random() % alphabet.size()];
  return text;
}

// Texts of the marks, line ends and other bytes, long enough for several chunks, read
// from every place in them: the scan must find what a plain search of the line finds.
TEST(LineScan, FindsTheLineEndAndTheFirstMarksAsAPlainSearchDoes) {
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    const std::string text = RandomText(random, ":=#\r\n a\x80", 'x', 4, 80);
    for (std::size_t from = 0; from <= text.size(); ++from) {
      const std::string_view rest = std::string_view(text).substr(from);
      TLineMarks marks;
      const std::size_t length = ScanLine(rest, marks);
      ASSERT_EQ(length, std::min(rest.find_first_of("\r\n"), rest.size())) << text << " from " << from;
      ASSERT_EQ(marks, MarksOf(rest.substr(0, length))) << text << " from " << from;
    }
  }
}

// The lines counted are the lines a cut line by line finds, CR LF split across two
// chunks among them.
TEST(LineScan, CountsTheLinesALineByLineCutFinds) {
  const auto cut_lines = [](std::string_view text) {
    std::size_t lines = 0;
    while (!text.empty()) {
      TLineMarks marks;
      const std::size_t length = ScanLine(text, marks);
      std::size_t next = length + 1;
      if (next < text.size() && text[length] == '\r' && text[next] == '\n') ++next;
      text.remove_prefix(std::min(next, text.size()));
      ++lines;
    }
    return lines;
  };
  std::mt19937 random(13);
  for (int round = 0; round < 2000; ++round) {
    // Short texts, and some long enough for the counts of many chunks to be summed.
    const std::string text = RandomText(random, "\r\n", 'x', 3, round % 100 == 0 ? 20000 : 70);
    ASSERT_EQ(CountLines(text), cut_lines(text)) << text;
  }
  EXPECT_EQ(CountLines(std::string(15, 'x') + "\r\n" + std::string(14, 'x') + "\r"), 2u);
}

TEST(LineScan, TrimsAsTrimDoes) {
  std::mt19937 random(11);
  for (int round = 0; round < 2000; ++round) {
    const std::string text = RandomText(random, " \t\r\x01!a\x80\xff", ' ', 3, 70);
    ASSERT_EQ(TrimBlanks(text), Trim(text)) << text;
  }
}

}  // namespace
}  // namespace sheetline
