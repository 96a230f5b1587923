// The station's Modbus server: requests answered a second with four clients of
// libmodbus's reading 48 bits and 8 registers flat out, each answer checked; and the
// reaction of a program to an input on the simulated card while they do, against the
// same reaction with no server.

#include <modbus/modbus.h>

#include <atomic>
#include <bit>
#include <cstring>

#include "core/station/modbus_server.h"
#include "reactions.h"

namespace {

using namespace sheetline;
using namespace sheetline::bench;

constexpr int kClients = 4;

// Parameters a?..d? at holding registers 0-7, as floats; bit N is on for N % 3 == 0.
const char* const kMap =
    "bit 0-47 input 0\n"
    "param a? holding 0 float\nparam b? holding 2 float\nparam c? holding 4 float\nparam d? holding 6 float\n";
const char* const kParameters = "Double: a?=1.5\nDouble: b?=-2\nDouble: c?=1000\nDouble: d?=0.25\n";

struct TServed {
  TMachine Machine;
  std::shared_ptr<TAllSteps> Steps = std::make_shared<TAllSteps>(Machine.Commands());
  std::unique_ptr<TModbusServer> Server;

  TServed(const std::string& programs) {
    for (int bit = 0; bit < 48; ++bit) Machine.Simulated()->SetInput(bit, bit % 3 == 0);
    Steps->LoadFromText(kParameters + programs);
    TModbusServer::TOptions options;
    options.Port = 0;
    std::string error;
    ReadModbusServerMap(kMap, options.Map, error);
    Server = std::make_unique<TModbusServer>(std::move(options), Machine, Steps);
    Server->Start(error);
  }
};

// Clients reading flat out until told to stop; the requests answered and the wrong ones.
class TClients {
 public:
  TClients(int port, long requests_each) {
    for (int i = 0; i < kClients; ++i) Threads.emplace_back([=, this] { Read(port, requests_each); });
  }
  ~TClients() {
    Stopping = true;
    Join();
  }
  // Once every client has made its requests.
  void Join() {
    for (std::thread& thread : Threads)
      if (thread.joinable()) thread.join();
  }
  std::atomic<long> Answered{0};
  std::atomic<long> Wrong{0};

 private:
  void Read(int port, long requests) {
    modbus_t* modbus = modbus_new_tcp("127.0.0.1", port);
    if (modbus_connect(modbus) != 0) {
      Wrong += requests;
      return;
    }
    const float expected[4] = {1.5f, -2.0f, 1000.0f, 0.25f};
    std::uint8_t bits[48];
    std::uint16_t words[8];
    for (long i = 0; i < requests && !Stopping; ++i) {
      bool right = true;
      if (i % 2 == 0) {
        right = modbus_read_input_bits(modbus, 0, 48, bits) == 48;
        for (int bit = 0; right && bit < 48; ++bit) right = bits[bit] == (bit % 3 == 0);
      } else {
        right = modbus_read_registers(modbus, 0, 8, words) == 8;
        for (int n = 0; right && n < 4; ++n)
          right = std::bit_cast<float>((std::uint32_t{words[2 * n]} << 16) | words[2 * n + 1]) == expected[n];
      }
      ++Answered;
      if (!right) ++Wrong;
    }
    modbus_close(modbus);
    modbus_free(modbus);
  }

  std::atomic<bool> Stopping{false};
  std::vector<std::thread> Threads;
};

void BM_RequestsAnswered(benchmark::State& state) {
  TServed served("");
  for (auto _ : state) {
    const TClock::time_point start = TClock::now();
    TClients clients(served.Server->Port(), state.range(0) / kClients);
    clients.Join();
    const double seconds = std::chrono::duration<double>(TClock::now() - start).count();
    state.counters["requests_per_s"] = static_cast<double>(clients.Answered) / seconds;
    state.counters["answered"] = static_cast<double>(clients.Answered);
    state.counters["wrong"] = static_cast<double>(clients.Wrong);
  }
}
BENCHMARK(BM_RequestsAnswered)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// 0: no server; 1: served to four clients reading flat out.
void BM_ReactionWhileServing(benchmark::State& state) {
  TServed served("");
  if (state.range(0) == 0) served.Server.reset();
  std::unique_ptr<TClients> clients;
  if (served.Server) clients = std::make_unique<TClients>(served.Server->Port(), 1L << 40);
  for (auto _ : state) Report(state, SimulatedReactions(served.Machine, 1, 8, "", kEdges));
}
BENCHMARK(BM_ReactionWhileServing)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("serving")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
