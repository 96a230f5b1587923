#pragma once

#include <sys/types.h>

#include <mutex>
#include <string>
#include <thread>

namespace sheetline::test {

// A shell command line run beside the test (which ends with an "exec" of the program
// meant, so that signals reach it), its standard output and error collected as
// they come; ended by its process id (SIGKILL unless it ended before).
class TBackgroundProcess {
 public:
  explicit TBackgroundProcess(const std::string& command);
  ~TBackgroundProcess();
  TBackgroundProcess(const TBackgroundProcess&) = delete;
  TBackgroundProcess& operator=(const TBackgroundProcess&) = delete;

  std::string Output();
  // True once the output holds the text (within `ms`).
  bool Says(const std::string& text, int ms = 10000);
  void Signal(int signal) const;
  // Waits up to `ms` for the end; the exit status, -1 when it has not ended (then it is killed).
  int Wait(int ms);
  void Kill();
  pid_t Pid() const { return Id; }

 private:
  pid_t Id = -1;
  int Status = -1;
  std::thread Reader;
  std::mutex Mutex;
  std::string Printed;
};

}  // namespace sheetline::test
