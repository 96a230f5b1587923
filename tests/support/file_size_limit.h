#pragma once

#include <sys/resource.h>

#include <csignal>

namespace sheetline::test {

// While it lives, no file of this process grows beyond `bytes`: a write past it fails
// with EFBIG, as on a full disk, instead of ending the process.
class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t bytes) : OldAction(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &Old);
    rlimit limited = Old;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~TFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &Old);
    std::signal(SIGXFSZ, OldAction);
  }
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

 private:
  void (*const OldAction)(int);
  rlimit Old{};
};

}  // namespace sheetline::test
