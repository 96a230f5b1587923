#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/program_runner.h"
#include "support/run_command.h"
#include "support/temp_folder.h"

namespace sheetline {
namespace {

using namespace std::chrono_literals;
using test::Eventually;

// sheetline-run serving the demo while it runs, in a folder of its own (whose
// sheetline.ini the server's settings come from); the port it took.
class TServedDemo {
 public:
  TServedDemo(const std::string& map, const std::string& settings = "", const std::string& for_ms = "8000") {
    Folder.Write("server.map", map);
    if (!settings.empty()) Folder.Write("sheetline.ini", settings);
    Run = std::make_unique<test::TChildProcess>(
        std::vector<std::string>{SHEETLINE_RUN, "--names", SOURCE_DIR "/examples/ionames.txt", "--input",
                                 "Sheet in=1@50", "--counter", "1=1000@0", "--serve", "127.0.0.1:0", "--server-map",
                                 Folder.Path("server.map"), "--params", "--for", for_ms,
                                 SOURCE_DIR "/examples/sheetline.prg"},
        Folder.Root);
    const std::string serving = "serving Modbus/TCP on 127.0.0.1:";
    if (!Run->WaitFor(serving)) return;
    const std::string printed = Run->Output();
    Port = std::stoi(printed.substr(printed.find(serving) + serving.size()));
  }

  // pymodbus's client, one printed line per command.
  std::string Client(const std::vector<std::string>& commands, const std::string& source = "") const {
    std::string line = "/usr/bin/python3 " SOURCE_DIR "/tests/support/modbus_server_client.py ";
    if (!source.empty()) line += "--source " + source + " ";
    line += std::to_string(Port);
    for (const std::string& command : commands) line += " '" + command + "'";
    return test::RunCommand(line + " 2>/dev/null").Out;
  }
  std::string Mbpoll(const std::string& options, const std::string& written = "") const {
    return test::RunCommand("mbpoll -m tcp -p " + std::to_string(Port) + " -1 -0 " + options + " 127.0.0.1 " + written +
                            " 2>&1")
        .Out;
  }

  test::TTempFolder Folder;
  std::unique_ptr<test::TChildProcess> Run;
  int Port = 0;
};

const std::string kMap =
    "bit 0-47 input 0\r\n"
    "bit 8-10 coil 8            # the outputs, read-only\r\n"
    "counter 1 input 0 high-first\r\n"
    "param CutTime? holding 100 float writable\r\n"
    "param PressTime? holding 102 float\r\n"
    "param Sheets? input 200 scaled=10\r\n";

// What an HMI does with a station: reads its bits, counters and parameters while the
// demo runs, writes the parameter the map lets it write (the programs compute with the
// new value), and is refused every other write, which the error log tells.
TEST(ModbusServer, ClientsReadTheDemoAndWriteOnlyWhatTheMapAllows) {
  TServedDemo demo(kMap);
  ASSERT_GT(demo.Port, 0) << demo.Run->Output();
  EXPECT_TRUE(Eventually([&] { return demo.Client({"bits input 0 3"}) == "bits 0 1 0\n"; }));
  EXPECT_TRUE(Eventually([&] { return demo.Client({"registers input 200 2"}) == "registers 0 30\n"; }))
      << "three sheets cut, scaled by 10";
  EXPECT_EQ(demo.Client({"float holding 100", "write-float 100 0.45", "float holding 100", "write-float 102 0.9",
                         "write-coil 8 1", "bits coil 11 1"}),
            "float 0.3000\nok\nfloat 0.4500\nrefused 2\nrefused 2\nrefused 2\n");
  EXPECT_EQ(demo.Client({"bits coil 8 3"}).substr(0, 5), "bits ");
  const std::string counter = demo.Client({"registers input 0 2"});
  EXPECT_NE(counter, "registers 0 0\n") << "the counter counts 1000 a second";

  // mbpoll, on libmodbus: references count from 0 with -0.
  EXPECT_NE(demo.Mbpoll("-t 1 -r 0 -c 48").find("[1]: \t1"), std::string::npos);
  EXPECT_NE(demo.Mbpoll("-t 4:float -B -r 100").find("0.45"), std::string::npos);
  EXPECT_NE(demo.Mbpoll("-t 4:float -B -r 102", "0.9").find("Illegal data address"), std::string::npos);
  EXPECT_NE(demo.Mbpoll("-t 0 -r 8", "1").find("Illegal data address"), std::string::npos);

  EXPECT_EQ(demo.Run->Wait(), 0);
  const std::string printed = demo.Run->Output();
  EXPECT_NE(printed.find("param\tCutTime?\t0.4500"), std::string::npos) << printed;
  EXPECT_NE(printed.find("param\tPressTime?\t0.5000"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Modbus server: 127.0.0.1 set CutTime? from 0.3000 to 0.4500"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Modbus server: 127.0.0.1 may not write 2 holding registers at 102"), std::string::npos);
  EXPECT_NE(printed.find("Modbus server: 127.0.0.1 may not write 1 coil at 8"), std::string::npos);
}

int ConnectFrom(const std::string& source, int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in from{}, to{};
  from.sin_family = to.sin_family = AF_INET;
  ::inet_pton(AF_INET, source.c_str(), &from.sin_addr);
  ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  to.sin_port = htons(static_cast<std::uint16_t>(port));
  if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Whether the server closes the connection within the time (what it sends meanwhile is read).
bool ClosedWithin(int fd, std::chrono::milliseconds time) {
  const auto until = std::chrono::steady_clock::now() + time;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd readable{fd, POLLIN, 0};
    if (::poll(&readable, 1, static_cast<int>(left.count())) <= 0) return false;
    char bytes[256];
    if (::recv(fd, bytes, sizeof bytes, 0) <= 0) return true;
  }
}

// A read of the 48 bits as a request of the test's own, answered in full.
bool Served(int fd) {
  const std::uint8_t request[] = {0, 7, 0, 0, 0, 6, 1, 2, 0, 0, 0, 48};
  if (::send(fd, request, sizeof request, MSG_NOSIGNAL) != sizeof request) return false;
  std::uint8_t answer[64];
  std::size_t got = 0;
  while (got < 15) {
    pollfd readable{fd, POLLIN, 0};
    if (::poll(&readable, 1, 5000) <= 0) return false;
    const ssize_t n = ::recv(fd, answer + got, sizeof answer - got, 0);
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return answer[1] == 7 && answer[7] == 2 && answer[8] == 6;
}

// Only the clients the settings allow are served, eight at the most, and a client that
// sends what is no Modbus, or stops in the middle of a request, is closed while the
// others are served on.
TEST(ModbusServer, AllowedClientsAtMostEightAndBadOnesClosedAlone) {
  TServedDemo demo(kMap, "[Modbus server]\nAllowedClients=127.0.0.2, 127.0.0.3\n", "30000");
  ASSERT_GT(demo.Port, 0) << demo.Run->Output();
  EXPECT_EQ(demo.Client({"bits input 0 1"}), "closed\n") << "127.0.0.1 is not allowed";
  EXPECT_EQ(demo.Client({"bits input 0 1"}, "127.0.0.3"), "bits 0\n");

  std::vector<int> clients;
  for (int i = 0; i < 9; ++i) clients.push_back(ConnectFrom("127.0.0.2", demo.Port));
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(Served(clients[static_cast<std::size_t>(i)])) << "client " << i;
  EXPECT_TRUE(ClosedWithin(clients[8], 2000ms)) << "the ninth";
  ::close(clients[8]);
  ::close(clients[7]);
  clients.resize(7);

  const int garbage = ConnectFrom("127.0.0.2", demo.Port);
  const char text[] = "GET / HTTP/1.0\r\n\r\n";
  ::send(garbage, text, sizeof text - 1, MSG_NOSIGNAL);
  EXPECT_TRUE(ClosedWithin(garbage, 2000ms));
  ::close(garbage);

  const int staller = ConnectFrom("127.0.0.2", demo.Port);
  const std::uint8_t half[] = {0, 1, 0, 0, 0, 6, 1};
  ::send(staller, half, sizeof half, MSG_NOSIGNAL);
  const auto stalled = std::chrono::steady_clock::now();
  // Meanwhile every other client is answered at once.
  for (int round = 0; round < 20; ++round)
    for (const int fd : clients) ASSERT_TRUE(Served(fd));
  EXPECT_LT(std::chrono::steady_clock::now() - stalled, 1000ms) << "the others did not wait for the staller";
  EXPECT_TRUE(ClosedWithin(staller, 3000ms));
  ::close(staller);
  for (const int fd : clients) ::close(fd);

  demo.Run->Signal(SIGTERM);
  demo.Run->Wait();
  const std::string printed = demo.Run->Output();
  EXPECT_NE(printed.find("Modbus server: a client at 127.0.0.1 is not allowed and was closed"), std::string::npos)
      << printed;
  EXPECT_NE(printed.find("Modbus server: a client at 127.0.0.2 was closed: 8 clients are served already"),
            std::string::npos);
}

// The posts and outputs of a run in order, without their times.
std::string PostsAndOutputs(const std::string& printed) {
  std::string seen;
  for (std::size_t at = 0; at < printed.size();) {
    const std::size_t end = std::min(printed.find('\n', at), printed.size());
    const std::string line = printed.substr(at, end - at);
    at = end + 1;
    if (!line.starts_with("post\t") && !line.starts_with("out\t")) continue;
    const std::size_t time_end = line.find('\t', line.find('\t') + 1);
    seen += line.substr(0, line.find('\t')) + line.substr(time_end) + ";";
  }
  return seen;
}

// The demo's machine model served by sheetline-machine, and a station run on it over
// Modbus/TCP as on a real machine's coupler: the cut it makes is the one it makes on its
// own modelled card, post for post and output for output, with no --input at all.
TEST(ModbusServer, AStationOnTheServedModelCutsAsOnItsOwnModelledCard) {
  test::TChildProcess machine({SHEETLINE_MACHINE, "--model", SOURCE_DIR "/examples/sheetline.machine", "--names",
                               SOURCE_DIR "/examples/ionames.txt", "--serve", "127.0.0.1:0", "--map",
                               SOURCE_DIR "/examples/modbus.map"});
  const std::string serving = " on 127.0.0.1:";
  ASSERT_TRUE(machine.WaitFor(serving)) << machine.Output();
  const std::string printed = machine.Output();
  const std::string port = std::to_string(std::stoi(printed.substr(printed.find(serving) + serving.size())));
  const std::string cut = " --names " SOURCE_DIR "/examples/ionames.txt --start Cut --until-post CutDone --for 10000 " SOURCE_DIR
                          "/examples/sheetline.prg 2>&1";
  const test::TCommandRun over_modbus = test::RunCommand(
      "timeout 30 " SHEETLINE_RUN " --modbus 127.0.0.1:" + port + " --modbus-map " SOURCE_DIR "/examples/modbus.map" + cut);
  const test::TCommandRun modelled =
      test::RunCommand("timeout 30 " SHEETLINE_RUN " --model " SOURCE_DIR "/examples/sheetline.machine" + cut);
  EXPECT_EQ(over_modbus.Status, 0) << over_modbus.Out;
  EXPECT_NE(PostsAndOutputs(over_modbus.Out).find("out\t8\t1;out\t8\t0;post\t1\tCutDone"), std::string::npos)
      << over_modbus.Out;
  EXPECT_EQ(PostsAndOutputs(over_modbus.Out), PostsAndOutputs(modelled.Out)) << modelled.Out;

  machine.Signal(SIGTERM);
  EXPECT_EQ(machine.Wait(), 128 + SIGTERM);
  EXPECT_NE(machine.Output().find("Modbus server: 127.0.0.1 switched bit 8 on"), std::string::npos)
      << machine.Output();
}

// What sheetline-machine refuses, each with its reason and exit status 2.
TEST(ModbusServer, SheetlineMachineRefusesWhatItCannotServe) {
  test::TTempFolder folder;
  const std::string model = folder.Write("bad.machine", "nonsense rule\n");
  const std::string map = folder.Write("bad.map", "bit 0 input 0\nbit 1 input 0\n");
  struct Case {
    std::string Options;
    std::string Said;
  };
  const Case cases[] = {
      {"--serve 127.0.0.1:0", "no --model given"},
      {"--model " SOURCE_DIR "/examples/sheetline.machine", "no --serve HOST:PORT given"},
      {"--model " + model + " --serve 127.0.0.1:0", "bad.machine:1:"},
      {"--model " SOURCE_DIR "/examples/sheetline.machine --serve 127.0.0.1:0 --map " + map, "line 2:"},
      {"--model " SOURCE_DIR "/examples/sheetline.machine --serve nowhere:1", "nowhere:1"},
  };
  for (const Case& c : cases) {
    const test::TCommandRun run = test::RunCommand("cd " + folder.Root + " && timeout 20 " SHEETLINE_MACHINE " --names " SOURCE_DIR
                                                   "/examples/ionames.txt --map " SOURCE_DIR "/examples/modbus.map " +
                                                   c.Options + " --for 100 2>&1");
    EXPECT_EQ(run.Status, 2) << c.Options << "\n" << run.Out;
    EXPECT_NE(run.Out.find(c.Said), std::string::npos) << c.Options << "\n" << run.Out;
  }
}

}  // namespace
}  // namespace sheetline
