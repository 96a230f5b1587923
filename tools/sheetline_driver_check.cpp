// Tries a card driver library for the station, in a process of its own: what the
// station's start does with it, and one reading of the bits. Each stage is written
// out before it begins, so that whoever runs this knows where a crash or a hang was.
#include <cstdio>
#include <string_view>

#include "core/io/driver_trial.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("Usage: sheetline-driver-check LIBRARY\n", stderr);
    return 2;
  }
  return sheetline::RunDriverTrial(argv[1], [](std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  });
}
