/*
 * Forks a shell whose two output streams share one pipe, and a reader thread appends what arrives
 * to a string under the mutex, which can be searched while the process runs. Wait and Kill both
 * reap the child and then set the id to -1, so a later signal cannot hit another process given the
 * same number.
 */
#include "support/background_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "support/program_runner.h"

namespace sheetline::test {

TBackgroundProcess::TBackgroundProcess(const std::string& command) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return;
  Id = ::fork();
  if (Id == 0) {
    ::dup2(pipe_ends[1], STDOUT_FILENO);
    ::dup2(pipe_ends[1], STDERR_FILENO);
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipe_ends[1]);
  Reader = std::thread([this, from = pipe_ends[0]] {
    char buffer[4096];
    for (ssize_t n; (n = ::read(from, buffer, sizeof buffer)) > 0;) {
      const std::lock_guard lock(Mutex);
      Printed.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(from);
  });
}

TBackgroundProcess::~TBackgroundProcess() {
  Kill();
  if (Reader.joinable()) Reader.join();
}

std::string TBackgroundProcess::Output() {
  const std::lock_guard lock(Mutex);
  return Printed;
}

bool TBackgroundProcess::Says(const std::string& text, int ms) {
  return Eventually([&] { return Output().find(text) != std::string::npos; }, std::chrono::milliseconds(ms));
}

void TBackgroundProcess::Signal(int signal) const {
  if (Id > 0) ::kill(Id, signal);
}

int TBackgroundProcess::Wait(int ms) {
  // Also the way out after an earlier Wait, whose status is kept, and after Kill or a failed
  // start, which leave -1.
  if (Id <= 0) return Status;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  int status = 0;
  while (::waitpid(Id, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= until) {
      Kill();
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  Id = -1;
  // An exit with 3 gives 3; an end by SIGKILL, signal 9, gives 128 + 9 = 137.
  Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // The reader stops at the pipe's end, so after this join Output holds all that was printed.
  if (Reader.joinable()) Reader.join();
  return Status;
}

void TBackgroundProcess::Kill() {
  if (Id <= 0) return;
  ::kill(Id, SIGCONT);
  ::kill(Id, SIGKILL);
  ::waitpid(Id, nullptr, 0);
  Id = -1;
}

}  // namespace sheetline::test
