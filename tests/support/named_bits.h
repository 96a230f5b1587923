#pragma once

#include <string>

#include "core/io/io_bits.h"
#include "support/test_machine.h"

namespace sheetline::test {

// The bits with their names on the test machine's card, as a station holds them: while
// they live the steps find their bits by these names.
struct TNamedBits {
  TNamedBits(const std::string& names_file, const std::string& pos_names_file)
      : Bits(Card(), names_file, pos_names_file) {
    Machine().Io().SetBits(&Bits);
  }
  ~TNamedBits() { Machine().Io().SetBits(nullptr); }
  TNamedBits(const TNamedBits&) = delete;
  TNamedBits& operator=(const TNamedBits&) = delete;

  TIoBits Bits;
};

}  // namespace sheetline::test
