#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/program_runner.h"
#include "support/run_command.h"
#include "support/temp_folder.h"

namespace sheetline {
namespace {

using namespace std::chrono_literals;
using test::Eventually;

// The machine's remote I/O: a real Modbus/TCP server (pymodbus) that the script of
// tests/support plays, started for the test and ended by its process id.
class TModbusMachine {
 public:
  explicit TModbusMachine(const std::vector<std::string>& arguments) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return;
    Pid = ::fork();
    if (Pid == 0) {
      ::dup2(pipe_ends[1], STDOUT_FILENO);
      ::close(pipe_ends[0]);
      ::close(pipe_ends[1]);
      std::vector<std::string> all{"/usr/bin/python3", MODBUS_MACHINE};
      all.insert(all.end(), arguments.begin(), arguments.end());
      std::vector<char*> argv;
      for (std::string& argument : all) argv.push_back(argument.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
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
    Eventually([this] { return Output().find("port ") != std::string::npos; });
    const std::string printed = Output();
    const std::size_t at = printed.find("port ");
    if (at != std::string::npos) Port = std::stoi(printed.substr(at + 5));
  }
  ~TModbusMachine() { Stop(); }

  void Stop() {
    if (Pid > 0) {
      ::kill(Pid, SIGCONT);
      ::kill(Pid, SIGKILL);
      ::waitpid(Pid, nullptr, 0);
      Pid = -1;
    }
    if (Reader.joinable()) Reader.join();
  }
  void Pause() const { ::kill(Pid, SIGSTOP); }
  std::string Output() {
    const std::lock_guard lock(Mutex);
    return Printed;
  }
  // The coils the station switched, in order, as "coil ADDRESS 0|1" lines.
  std::string Coils() {
    std::string coils;
    const std::string printed = Output();
    for (std::size_t at = printed.find("coil "); at != std::string::npos; at = printed.find("coil ", at + 1))
      coils += printed.substr(at, printed.find('\n', at) - at) + ";";
    return coils;
  }

  int Port = 0;

 private:
  pid_t Pid = -1;
  std::thread Reader;
  std::mutex Mutex;
  std::string Printed;
};

std::string RunStation(const std::string& options, const std::string& file = SOURCE_DIR "/examples/sheetline.prg") {
  return test::RunCommand("timeout 20 " SHEETLINE_RUN " --names " SOURCE_DIR "/examples/ionames.txt " + options + " " +
                          file + " 2>&1")
      .Out;
}

std::string ModbusOptions(const TModbusMachine& machine) {
  return "--modbus 127.0.0.1:" + std::to_string(machine.Port) + " --modbus-map " SOURCE_DIR "/examples/modbus.map ";
}

// The outputs switched and "CutDone" posted, in order, without their times.
std::string OutputsAndCutDone(const std::string& printed) {
  std::string seen;
  std::size_t at = 0;
  while (at < printed.size()) {
    const std::size_t end = printed.find('\n', at);
    const std::string line = printed.substr(at, end - at);
    at = end == std::string::npos ? printed.size() : end + 1;
    const std::size_t time_end = line.find('\t', line.find('\t') + 1);
    if (line.starts_with("out\t")) seen += "out" + line.substr(time_end) + ";";
    if (line.starts_with("post\t") && line.find("\tCutDone\t") != std::string::npos) seen += "CutDone;";
  }
  return seen;
}

// The demo's cut, its sheet coming in from the server: the same outputs and posts as
// on the simulated card, and the knife's coil at the server goes down and up. The
// demo's cycle starts the cut: a start of our own as well would race with it, and a
// slow start-up let the cycle's start come when the cut had already switched the knife.
TEST(ModbusRun, TheDemosCutOverModbusIsTheCutOnTheSimulatedCard) {
  TModbusMachine machine({"--sheet-in-ms", "100"});
  ASSERT_GT(machine.Port, 0) << machine.Output();
  const std::string over_modbus = RunStation(ModbusOptions(machine) + "--until-post CutDone --for 10000");
  const std::string simulated = RunStation("--input \"Sheet in=1@100\" --until-post CutDone --for 10000");
  EXPECT_EQ(OutputsAndCutDone(over_modbus), "out\t8\t1;out\t8\t0;CutDone;") << over_modbus;
  EXPECT_EQ(OutputsAndCutDone(over_modbus), OutputsAndCutDone(simulated));
  EXPECT_TRUE(Eventually([&] { return machine.Coils() == "coil 0 1;coil 0 0;"; })) << machine.Output();
}

// The server goes while a program waits for its input and comes back: the station
// runs on, tells the loss and the return, writes the outputs again as the program left
// them before it reads, and the cut finishes.
TEST(ModbusRun, TheStationRidesOutALostServer) {
  test::TTempFolder folder;
  const std::string file = folder.Write("cut.prg",
                                        "Program: Cut start Begin, 5\n"
                                        "Label: Begin\n"
                                        "  DoAOutOn: 9 Press down\n"
                                        "  CondAInpOn: 1 Sheet in\n"
                                        "  DoAOutOn: 8 Knife down\n"
                                        "  Wait: 0.1\n"  // long enough for the machine to see it
                                        "  Post: 1 CutDone;0;0\n"
                                        "  Pause:\n");
  auto first = std::make_unique<TModbusMachine>(std::vector<std::string>{"--sheet-in-ms", "100000"});
  ASSERT_GT(first->Port, 0) << first->Output();
  const int port = first->Port;
  std::string printed;
  std::thread run([&] { printed = RunStation(ModbusOptions(*first) + "--until-post CutDone --for 15000", file); });
  ASSERT_TRUE(Eventually([&] { return first->Coils() == "coil 1 1;"; })) << first->Output();
  first->Stop();
  std::this_thread::sleep_for(300ms);
  TModbusMachine second({"--port", std::to_string(port), "--sheet-in-ms", "100"});
  run.join();
  EXPECT_NE(printed.find("Modbus link to 127.0.0.1:" + std::to_string(port) + " is lost"), std::string::npos)
      << printed;
  EXPECT_NE(printed.find("is back"), std::string::npos) << printed;
  EXPECT_EQ(OutputsAndCutDone(printed), "out\t9\t1;out\t8\t1;CutDone;") << printed;
  // Written again on the return, before the sheet was read: the press's coil first.
  EXPECT_TRUE(Eventually([&] { return second.Coils().starts_with("coil 1 1;coil 0 1;"); })) << second.Output();
}

// Requests the server refuses are told with what was asked, and nothing is taken from
// them; a server that stops answering holds nothing up.
TEST(ModbusRun, RefusedRequestsAndASilentServer) {
  {
    TModbusMachine machine({"--refuse-inputs"});
    ASSERT_GT(machine.Port, 0) << machine.Output();
    const std::string printed = RunStation(ModbusOptions(machine) + "--for 500 --bits");
    EXPECT_NE(printed.find("read 16 discrete inputs at 0: Illegal data address"), std::string::npos) << printed;
    EXPECT_NE(printed.find("bit\t1\t0\t1 Sheet in"), std::string::npos) << printed;
  }
  TModbusMachine machine({});
  ASSERT_GT(machine.Port, 0) << machine.Output();
  machine.Pause();
  const test::TCommandRun run = test::RunCommand("timeout 20 " SHEETLINE_RUN " " + ModbusOptions(machine) +
                                                 "--for 1000 " SOURCE_DIR "/examples/sheetline.prg 2>&1");
  EXPECT_EQ(run.Status, 0) << run.Out;  // 124 when it hung
  EXPECT_NE(run.Out.find("is lost"), std::string::npos) << run.Out;
}

// SIGTERM and SIGINT end a run at once as its end does: the programs end, and the
// machine's outputs are written as the setting ModbusOutputsAtEnd says: off unless
// "kept". Killed by the signal, the run left the knife's valve on at the machine.
TEST(ModbusRun, ASignalEndsTheRunWithTheOutputsAsTheSettingSays) {
  struct Case {
    const char* Signal;
    const char* AtEnd;
    const char* Coils;
  };
  for (const Case& c : {Case{"TERM", "", "coil 0 1;coil 1 1;coil 0 0;coil 1 0;"},
                        Case{"INT", "off", "coil 0 1;coil 1 1;coil 0 0;coil 1 0;"},
                        Case{"TERM", "kept", "coil 0 1;coil 1 1;"}}) {
    test::TTempFolder folder;
    const std::string file = folder.Write("hold.prg",
                                          "Program: Hold start Begin, 5\n"
                                          "Label: Begin\n"
                                          "  DoAOutOn: 8 Knife down\n"
                                          "  DoAOutOn: 9 Press down\n"
                                          "  Pause:\n");
    if (*c.AtEnd) folder.Write("sheetline.ini", std::string("[Card]\r\nModbusOutputsAtEnd=") + c.AtEnd + "\r\n");
    TModbusMachine machine({});
    ASSERT_GT(machine.Port, 0) << machine.Output();
    test::TCommandRun run;
    std::thread station([&] {
      run = test::RunCommand("cd " + folder.Root + " && echo $$ >pid && exec " SHEETLINE_RUN " " +
                             ModbusOptions(machine) + "--for 15000 " + file + " 2>&1");
    });
    const bool on = Eventually([&] { return machine.Coils() == "coil 0 1;coil 1 1;"; });
    std::this_thread::sleep_for(100ms);
    test::RunCommand("kill -" + std::string(c.Signal) + " $(cat " + folder.Path("pid") + ")");
    station.join();
    EXPECT_TRUE(on) << machine.Output();
    EXPECT_EQ(run.Status, std::string(c.Signal) == "TERM" ? 128 + SIGTERM : 128 + SIGINT) << run.Out;
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(Eventually([&] { return machine.Coils() == c.Coils; }))
        << c.Signal << " " << c.AtEnd << "\n" << machine.Output();
  }
}

}  // namespace
}  // namespace sheetline
