#pragma once

#include <sys/types.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sheetline::test {

// A program of the test's own or a peer, run in the background: what it prints on
// standard output and error is collected; it is killed, if still running, at the end.
class TChildProcess {
 public:
  explicit TChildProcess(std::vector<std::string> argv, const std::string& folder = "");
  ~TChildProcess();
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;

  std::string Output();
  // Whether `text` was printed within 20 seconds.
  bool WaitFor(const std::string& text);
  // The exit status, waiting for it; -1 when it was ended by a signal.
  int Wait();
  void Signal(int signal) const;

 private:
  pid_t Pid = -1;
  int Status = -1;
  std::thread Reader;
  std::mutex Mutex;
  std::string Printed;
};

}  // namespace sheetline::test
