/*
 * Judges answer frames by the requests they belong to. ModbusRequestFrame builds one read and one
 * write request, and each table row pairs one of them with raw answer bytes and the expected
 * outcome. CheckModbusAnswer then runs on every row, where an empty fault text marks an answer
 * that must be accepted.
 */
#include "core/platform/modbus_answer.h"

#include <gtest/gtest.h>

namespace sheetline {
namespace {

// An answer is taken only when it is whole and of the form its request asks for; a
// refusal only with an exception code the protocol knows.
TEST(ModbusAnswer, TakenOnlyInTheFormTheRequestAsksFor) {
  // Read 10 discrete inputs at 3 (two bytes); write 9 coils at 5.
  const std::vector<std::uint8_t> read = ModbusRequestFrame(0x0102, 7, 2, {0, 3, 0, 10});
  // Nine coils take two bytes: 0xFF holds the first eight, 1 the ninth.
  const std::vector<std::uint8_t> write = ModbusRequestFrame(0x0103, 7, 15, {0, 5, 0, 9, 2, 0xFF, 1});
  struct Case {
    const std::vector<std::uint8_t>* Request;
    std::vector<std::uint8_t> Answer;
    std::vector<std::uint8_t> Data;
    int Exception;
    const char* Fault;
  };
  // Bytes 4 and 5, counted from 0, give the length of what follows: 5 in the first row covers
  // unit, function, byte count and two data bytes. A refusal sets the top bit of the function, so
  // 2 comes back as 0x82.
  const Case cases[] = {
      {&read, {1, 2, 0, 0, 0, 5, 7, 2, 2, 0xA5, 0x03}, {0xA5, 0x03}, 0, ""},
      {&write, {1, 3, 0, 0, 0, 6, 7, 15, 0, 5, 0, 9}, {}, 0, ""},
      {&read, {1, 2, 0, 0, 0, 3, 7, 0x82, 2}, {}, 2, ""},
      {&read, {1, 2, 0, 0, 0, 3, 7, 0x82, 12}, {}, 12, "an answer with exception 12"},
      {&read, {1, 2, 0, 0, 0, 5, 7, 1, 2, 0xA5, 0x03}, {}, 0, "an answer to function 1"},
      {&read, {1, 2, 0, 0, 0, 4, 7, 2, 1, 0xA5}, {}, 0, "an answer of a wrong length"},
      {&read, {1, 2, 0, 0, 0, 5, 7, 2, 3, 0xA5, 0x03}, {}, 0, "an answer of a wrong length"},
      {&read, {1, 2, 0, 0, 0, 9, 7, 2, 2, 0xA5, 0x03}, {}, 0, "an answer of a wrong length"},
      {&write, {1, 3, 0, 0, 0, 6, 7, 15, 0, 5, 0, 8}, {}, 0, "an answer for other coils"},
      {&write, {1, 2, 0, 0, 0, 6, 7, 15, 0, 5, 0, 9}, {}, 0, "the answer to another request (transaction 258)"},
      {&read, {1, 2, 0, 1, 0, 5, 7, 2, 2, 0xA5, 0x03}, {}, 0, "an answer of another protocol (id 1)"},
      {&read, {1, 2, 0, 0, 0, 5, 8, 2, 2, 0xA5, 0x03}, {}, 0, "an answer from unit 8"},
      {&read, {1, 2, 0, 0, 0, 1, 7}, {}, 0, "an answer of a wrong length"},
  };
  for (const Case& c : cases) {
    const TModbusAnswer answer = CheckModbusAnswer(*c.Request, c.Answer.data(), c.Answer.size());
    EXPECT_EQ(answer.Fault, c.Fault) << testing::PrintToString(c.Answer);
    // Data and exception are compared for accepted answers only; a refused row is judged by its
    // fault text.
    if (!*c.Fault) {
      EXPECT_EQ(answer.Data, c.Data) << testing::PrintToString(c.Answer);
      EXPECT_EQ(answer.Exception, c.Exception) << testing::PrintToString(c.Answer);
    }
  }
}

}  // namespace
}  // namespace sheetline
