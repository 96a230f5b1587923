#pragma once

#include <string>

#include "core/io/io_bits.h"
#include "core/io/io_steps.h"

namespace sheetline::test {

// The bits with their names, as a station holds them: while it lives the steps find
// their bits by these names.
struct TNamedBits {
  TNamedBits(const std::string& names_file, const std::string& pos_names_file)
      : Bits(names_file, pos_names_file), InUse(Bits) {}

  TIoBits Bits;
  TIoBitsInUse InUse;
};

}  // namespace sheetline::test
