#include "core/io/modbus_card.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sheetline {
namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

// How the server of the test answers a request.
enum class TManner { Right, AcceptAndClose, WrongTransaction, WrongUnit, WrongProtocol, Garbage, Silent };

// A Modbus/TCP server on a raw socket that answers as told, counting the connections
// it took, the most it held at once, and the requests by function code.
class TCouplerServer {
 public:
  explicit TCouplerServer(TManner manner) : Manner(manner) {
    Listening = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(Listening, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(Listening, 64) != 0 ||
        ::getsockname(Listening, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      return;
    Port = ntohs(address.sin_port);
    Serving = std::thread([this] { Serve(); });
  }
  ~TCouplerServer() {
    Stopping = true;
    if (Serving.joinable()) Serving.join();
    for (const TClient& client : Clients) ::close(client.Fd);
    ::close(Listening);
  }

  int Port = 0;
  std::atomic<int> Connections{0};
  std::atomic<int> MostAtOnce{0};
  std::atomic<int> InputReads{0};
  std::atomic<int> CoilWrites{0};

 private:
  struct TClient {
    int Fd;
    std::vector<std::uint8_t> Received;
  };

  void Serve() {
    while (!Stopping) {
      std::vector<pollfd> fds{{Listening, POLLIN, 0}};
      for (const TClient& client : Clients) fds.push_back({client.Fd, POLLIN, 0});
      if (::poll(fds.data(), fds.size(), 10) <= 0) continue;
      for (std::size_t i = fds.size(); i-- > 1;)
        if (fds[i].revents && !Take(Clients[i - 1])) {
          ::close(Clients[i - 1].Fd);
          Clients.erase(Clients.begin() + static_cast<std::ptrdiff_t>(i - 1));
        }
      if (fds[0].revents & POLLIN) {
        const int fd = ::accept4(Listening, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        ++Connections;
        if (Manner == TManner::AcceptAndClose) {
          ::close(fd);
          continue;
        }
        Clients.push_back({fd, {}});
        MostAtOnce = std::max(MostAtOnce.load(), static_cast<int>(Clients.size()));
      }
    }
  }

  // False when the client went.
  bool Take(TClient& client) {
    std::uint8_t buffer[512];
    const ssize_t n = ::recv(client.Fd, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    client.Received.insert(client.Received.end(), buffer, buffer + n);
    while (client.Received.size() >= 8) {
      const std::size_t size = 6u + (client.Received[4] << 8 | client.Received[5]);
      if (client.Received.size() < size) break;
      Answer(client.Fd, std::vector<std::uint8_t>(client.Received.begin(), client.Received.begin() + size));
      client.Received.erase(client.Received.begin(), client.Received.begin() + size);
    }
    return true;
  }

  void Answer(int fd, const std::vector<std::uint8_t>& request) {
    const std::uint8_t function = request[7];
    const int count = request[10] << 8 | request[11];
    std::vector<std::uint8_t> pdu{function};
    if (function == 0x02) {
      ++InputReads;
      pdu.push_back(static_cast<std::uint8_t>((count + 7) / 8));
      pdu.resize(pdu.size() + (count + 7) / 8);
    } else if (function == 0x0F) {
      ++CoilWrites;
      pdu.insert(pdu.end(), request.begin() + 8, request.begin() + 12);
    } else {
      pdu = {static_cast<std::uint8_t>(function | 0x80), 1};
    }
    std::vector<std::uint8_t> frame(request.begin(), request.begin() + 7);
    frame[4] = 0;
    frame[5] = static_cast<std::uint8_t>(pdu.size() + 1);
    frame.insert(frame.end(), pdu.begin(), pdu.end());
    switch (Manner) {
      case TManner::WrongTransaction: ++frame[1]; break;
      case TManner::WrongUnit: ++frame[6]; break;
      case TManner::WrongProtocol: frame[3] = 1; break;
      case TManner::Garbage: frame.assign({'H', 'T', 'T', 'P', '/', '1', '.', '1', ' ', '4', '0', '0', '\r', '\n'}); break;
      case TManner::Silent: return;
      default: break;
    }
    if (::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL) < 0) return;
  }

  const TManner Manner;
  int Listening = -1;
  std::vector<TClient> Clients;
  std::atomic<bool> Stopping{false};
  std::thread Serving;
};

// The card on a server of the test's, told of its link as the station's log is.
struct TCardOnServer {
  explicit TCardOnServer(TManner manner, std::chrono::milliseconds poll = 5ms) : Server(manner) {
    TModbusOptions options;
    options.Host = "127.0.0.1";
    options.Port = Server.Port;
    options.Unit = 1;
    options.Poll = poll;
    std::string error;
    EXPECT_TRUE(ReadModbusMap("bit 0-3 input 0\nbit 8-11 coil 0\nwatchdog coil 20\n", options.Map, error)) << error;
    options.LinkReport = [this](const std::string& text) { Tell(text); };
    options.AnswerReport = [this](const std::string& text) { Tell(text); };
    Card = std::make_unique<TModbusCard>(std::move(options));
  }
  void Tell(const std::string& text) {
    const std::lock_guard lock(Mutex);
    Told.push_back(text);
  }
  std::vector<std::string> Reports() {
    const std::lock_guard lock(Mutex);
    return Told;
  }
  // Switches an output every millisecond for `time`, as a busy program would; true when
  // the link was up at any moment of it.
  bool SwitchOutputsFor(std::chrono::milliseconds time) {
    bool up = false;
    bool on = false;
    for (const auto end = TClock::now() + time; TClock::now() < end;) {
      Card->SetBit(8, on = !on);
      up = up || Card->LinkUp();
      std::this_thread::sleep_for(1ms);
    }
    return up;
  }

  TCouplerServer Server;
  std::mutex Mutex;
  std::vector<std::string> Told;
  std::unique_ptr<TModbusCard> Card;
};

struct TFaultCase {
  TManner Manner;
  const char* Name;
  // What the loss is told with.
  const char* Reason;
};

void PrintTo(const TFaultCase& fault, std::ostream* out) { *out << fault.Name; }

class ModbusCardFault : public testing::TestWithParam<TFaultCase> {};

// A coupler that fails in any manner is not hammered: connections and reports over 2.5
// s stay a handful however busily the programs switch outputs (the pause after a
// failed cycle grows 100 ms, 200 ms, ... and no output cuts it short), one connection
// at a time, the loss told once, and the link never taken for up.
TEST_P(ModbusCardFault, AFailingCouplerIsNotHammered) {
  TCardOnServer on(GetParam().Manner);
  ASSERT_GT(on.Server.Port, 0);
  EXPECT_FALSE(on.SwitchOutputsFor(2500ms));
  EXPECT_GE(on.Server.Connections, 2);
  EXPECT_LE(on.Server.Connections, 6);
  EXPECT_LE(on.Server.MostAtOnce, 1);
  const std::vector<std::string> told = on.Reports();
  ASSERT_EQ(told.size(), 1u) << (told.empty() ? "" : told.back());
  EXPECT_NE(told[0].find("is lost: write 4 coils at 0: "), std::string::npos) << told[0];
  EXPECT_NE(told[0].find(GetParam().Reason), std::string::npos) << told[0];
}

INSTANTIATE_TEST_SUITE_P(
    Couplers, ModbusCardFault,
    testing::Values(TFaultCase{TManner::AcceptAndClose, "AcceptAndClose", ": "},
                    TFaultCase{TManner::WrongTransaction, "WrongTransaction", "the answer to another request"},
                    TFaultCase{TManner::WrongUnit, "WrongUnit", "an answer from unit 2"},
                    TFaultCase{TManner::WrongProtocol, "WrongProtocol", "an answer of another protocol (id 1)"},
                    TFaultCase{TManner::Garbage, "Garbage", "an answer of a wrong length"},
                    TFaultCase{TManner::Silent, "Silent", "timed out"}),
    [](const testing::TestParamInfo<TFaultCase>& info) { return std::string(info.param.Name); });

// On a coupler that answers right the link is up on one connection, nothing is told,
// and a step's output is written alone: the inputs are read once a poll period, not
// once more after every write.
TEST(ModbusCard, OutputsAreWrittenAloneAndInputsReadOncePerPoll) {
  TCardOnServer on(TManner::Right, 20ms);
  ASSERT_GT(on.Server.Port, 0);
  const auto start = TClock::now();
  EXPECT_TRUE(on.SwitchOutputsFor(1000ms));
  const auto periods = std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start) / 20ms;
  EXPECT_EQ(on.Server.Connections, 1);
  EXPECT_TRUE(on.Reports().empty()) << on.Reports().front();
  EXPECT_LE(on.Server.InputReads, periods + 2);
  // Every write of an output, and the watchdog's once a poll period.
  EXPECT_GT(on.Server.CoilWrites, 5 * on.Server.InputReads);
}

}  // namespace
}  // namespace sheetline
