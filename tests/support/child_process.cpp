/*
 * Starts a program directly, without a shell, and gathers its output through a pipe on a reader
 * thread, under the mutex. Wait blocks until the child ends, then clears the id, which turns later
 * signals into no-ops and lets a second Wait return the kept status.
 */
#include "support/child_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/program_runner.h"

namespace sheetline::test {

TChildProcess::TChildProcess(std::vector<std::string> argv, const std::string& folder) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return;
  Pid = ::fork();
  if (Pid == 0) {
    ::dup2(pipe_ends[1], STDOUT_FILENO);
    ::dup2(pipe_ends[1], STDERR_FILENO);
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
    // Done after the fork, so the test's own working folder stays as it was; a relative program
    // path is then looked up from the new folder.
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) ::_exit(127);
    std::vector<char*> pointers;
    for (std::string& argument : argv) pointers.push_back(argument.data());
    // execv finds the end of the arguments by this null pointer.
    pointers.push_back(nullptr);
    ::execv(pointers[0], pointers.data());
    ::_exit(127);
  }
  ::close(pipe_ends[1]);
  Reader = std::thread([this, from = pipe_ends[0]] {
    char buffer[512];
    for (ssize_t n; (n = ::read(from, buffer, sizeof buffer)) > 0;) {
      const std::lock_guard lock(Mutex);
      Printed.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(from);
  });
}

TChildProcess::~TChildProcess() {
  if (Pid > 0) {
    ::kill(Pid, SIGKILL);
    Wait();
  }
  if (Reader.joinable()) Reader.join();
}

std::string TChildProcess::Output() {
  const std::lock_guard lock(Mutex);
  return Printed;
}

bool TChildProcess::WaitFor(const std::string& text) {
  return Eventually([&] { return Output().find(text) != std::string::npos; }, std::chrono::seconds(20));
}

int TChildProcess::Wait() {
  if (Pid > 0) {
    int status = 0;
    ::waitpid(Pid, &status, 0);
    // An exit with 3 gives 3, an end by any signal -1.
    Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    Pid = -1;
  }
  if (Reader.joinable()) Reader.join();
  return Status;
}

void TChildProcess::Signal(int signal) const {
  if (Pid > 0) ::kill(Pid, signal);
}

}  // namespace sheetline::test
