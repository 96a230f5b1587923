// Reads any bytes as an I/O name file, then checks that the name lines the bits make
// of them read back into the same lines, within the format's limits, and that the
// file's lines, written as the station writes them, read back as they were.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/io/io_bits.h"
#include "core/io/name_file.h"
#include "core/io/simulated_card.h"
#include "core/platform/services.h"

namespace {

using namespace sheetline;

class TQuiet final : public TUserMessages {
 public:
  void ShowMessage(const std::string&) override {}
};

// The bytes as a file that lives in memory only.
class TMemoryFile {
 public:
  explicit TMemoryFile(const std::string& bytes) : Fd(::memfd_create("names", MFD_CLOEXEC)) {
    if (Fd < 0 || ::write(Fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  }
  ~TMemoryFile() { ::close(Fd); }
  std::string Path() const { return "/proc/self/fd/" + std::to_string(Fd); }

 private:
  int Fd;
};

// A name may not hold "=" or ";" (they divide the line), yet an older-form line can
// bring one in. Such a name does not come back whole.
bool WithinFormatLimits(const TIoBits& bits) {
  for (int n = 0; n < TIoBits::kBits; ++n)
    if (bits.Bit(n).OrigName().find_first_of("=;") != std::string::npos) return false;
  return true;
}

std::string NameLines(const TIoBits& bits) {
  std::string text;
  for (int n = 0; n < TIoBits::kBits; ++n) text += bits.Bit(n).GetNameLine() + "\n";
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TQuiet quiet;
  SetUserMessages(&quiet);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const TNameFileText read = ReadNameFileText(bytes);
  const TNameFileText written = ReadNameFileText(WriteNameFileText(read.Lines, read.ByteOrderMark));
  if (written.Lines != read.Lines || written.ByteOrderMark != read.ByteOrderMark) std::abort();
  const TMemoryFile file(bytes);
  static TSimulatedCard card;
  const TIoBits first(card, file.Path(), "");
  const std::string lines = NameLines(first);
  const TMemoryFile again(lines);
  const TIoBits second(card, again.Path(), "");
  if (WithinFormatLimits(first) && NameLines(second) != lines) std::abort();
  return 0;
}
