/*
 * Runs a program with its output and error led into one pipe, and turns the way it ended into a
 * result. RunChild first drains the pipe until it closes and then collects the child's status,
 * both measured against a single end time. The parent must close its own write end before reading,
 * or the pipe would never report its end. A child that is given up is killed and still waited for,
 * so that it does not stay behind as a zombie.
 */
#include "core/platform/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace sheetline {
namespace {

constexpr std::size_t kMostOutput = 64 * 1024;

// Owns both ends of the pipe; -1 marks an end that is closed or never opened, so closing the write
// end twice does nothing.
class TPipe {
 public:
  TPipe() {
    if (::pipe2(Ends, O_CLOEXEC) != 0) Ends[0] = Ends[1] = -1;
  }
  ~TPipe() {
    CloseWriteEnd();
    if (Ends[0] >= 0) ::close(Ends[0]);
  }
  TPipe(const TPipe&) = delete;
  TPipe& operator=(const TPipe&) = delete;

  bool IsOpen() const { return Ends[0] >= 0; }
  int ReadEnd() const { return Ends[0]; }
  int WriteEnd() const { return Ends[1]; }
  void CloseWriteEnd() {
    if (Ends[1] >= 0) ::close(Ends[1]);
    Ends[1] = -1;
  }

 private:
  int Ends[2];
};

// Never negative, because poll takes a negative time as no limit. A remainder under one
// millisecond is cut to 0 and counts as time up.
int MillisecondsLeft(std::chrono::steady_clock::time_point end) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Reads what the child writes until it closes its end (it ended) or the time is up.
bool ReadUntilClosed(int fd, std::chrono::steady_clock::time_point end, std::string& output) {
  char buffer[4096];
  for (;;) {
    pollfd watched{fd, POLLIN, 0};
    const int ready = ::poll(&watched, 1, MillisecondsLeft(end));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // 0 means that no process holds the write end any more; a read error ends the reading in the
    // same way.
    if (got <= 0) return true;
    output.append(buffer, static_cast<std::size_t>(got));
    // Reading goes on past the limit and drops the surplus: a child whose pipe is no longer
    // drained would block in its own write.
    if (output.size() > kMostOutput) output.resize(kMostOutput);
  }
}

// A child that closed its output may still be running (it closed it itself): it gets
// what is left of the time to end.
bool WaitForEnd(pid_t child, std::chrono::steady_clock::time_point end, int& status) {
  for (;;) {
    const pid_t ended = ::waitpid(child, &status, WNOHANG);
    if (ended == child) return true;
    if (ended < 0 && errno != EINTR) return true;
    if (MillisecondsLeft(end) == 0) return false;
    ::usleep(1000);
  }
}

}  // namespace

TChildResult RunChild(const std::vector<std::string>& argv, std::chrono::milliseconds timeout) {
  TChildResult result;
  TPipe output;
  if (argv.empty() || !output.IsOpen()) {
    result.Output = argv.empty() ? "no program to run" : std::strerror(errno);
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output.WriteEnd(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output.WriteEnd(), STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // The actions run in the order they were added. This one must follow the dup2 calls, since it
  // also closes the pipe end they copy from.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  std::vector<char*> arguments;
  for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  pid_t child = 0;
  // The path is used as given, without a search in PATH. The error comes back as the return value,
  // not in errno.
  const int spawn_error = ::posix_spawn(&child, argv[0].c_str(), &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawn_error != 0) {
    result.Output = argv[0] + ": " + std::strerror(spawn_error);
    return result;
  }
  output.CloseWriteEnd();
  const auto end = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  if (!ReadUntilClosed(output.ReadEnd(), end, result.Output) || !WaitForEnd(child, end, status)) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    result.End = TChildEnd::TimedOut;
    return result;
  }
  if (WIFSIGNALED(status)) {
    result.End = TChildEnd::Signalled;
    result.Code = WTERMSIG(status);
  } else {
    result.End = TChildEnd::Exited;
    result.Code = WEXITSTATUS(status);
  }
  return result;
}

std::string SignalName(int signal) {
  return std::string(::strsignal(signal)) + " (signal " + std::to_string(signal) + ")";
}

}  // namespace sheetline
