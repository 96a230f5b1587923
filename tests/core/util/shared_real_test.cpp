#include "core/util/shared_real.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cstdint>
#include <limits>
#include <thread>

namespace sheetline {
namespace {

// Bit for bit: a sign of zero or a NaN's payload lost on the way would change what a
// parameter reads as.
TEST(SharedReal, KeepsEveryValueBitForBit) {
  for (const double value : {0.0, -0.0, 1.5, -12.5, 1e308, 4.9e-324, std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), std::bit_cast<double>(0x7FF8'0000'DEAD'BEEFull)}) {
    TSharedReal real;
    real = value;
    const TSharedReal copy(real);
    TSharedReal assigned;
    assigned = copy;
    for (const double read : {real.load(), static_cast<double>(copy), assigned.load()})
      EXPECT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(value)) << value;
  }
}

// A reader beside a writer sees one of the values written, never a mix of two.
TEST(SharedReal, AReaderBesideAWriterSeesNoTornValue) {
  constexpr double kOne = std::bit_cast<double>(0x1111'1111'1111'1111ull);
  constexpr double kOther = std::bit_cast<double>(0x2222'2222'2222'2222ull);
  TSharedReal real(kOne);
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int n = 0; n < 200000; ++n) real = n % 2 ? kOne : kOther;
    done = true;
  });
  int torn = 0;
  while (!done) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(real.load());
    torn += bits != std::bit_cast<std::uint64_t>(kOne) && bits != std::bit_cast<std::uint64_t>(kOther);
  }
  writer.join();
  EXPECT_EQ(torn, 0);
}

}  // namespace
}  // namespace sheetline
