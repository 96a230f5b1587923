// The time from an input's change at the machine to the output a waiting program
// switches, as the machine sees it: on the simulated card (the step's switch, in the
// same process) and on a Modbus/TCP card against a server (libmodbus's own server, in a
// thread of this process), with a poll period of 5 ms and of 1 ms. A program waits for
// input 1, switches output 8 on, waits for the input to fall and switches it off; the
// benchmark changes the input 1000 times, a random 0-2 ms after the last reaction.
// Reported: median, p99 and max in microseconds.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <modbus/modbus.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "core/engine/model/all_steps.h"
#include "core/engine/runtime/step_program.h"
#include "core/io/modbus_card.h"
#include "core/station/machine.h"

namespace {

using namespace sheetline;
using TClock = std::chrono::steady_clock;

constexpr int kEdges = 1000;
constexpr const char* kProgram =
    "Program: Follow start Top, 0\n"
    "Label: Top\n"
    "  CondAInpOn: 1\n"
    "  DoAOutOn: 8\n"
    "  CondAInpOff: 1\n"
    "  DoAOutOff: 8\n"
    "  Goto: Top\n";

void Report(benchmark::State& state, std::vector<double> micros) {
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  state.counters["max_us"] = micros.back();
}

// Runs the program on `machine` and takes `edges` reactions: `change` sets the input
// and returns when it was set, `switched` waits for the output and returns when it was.
template <class TChange, class TSwitched>
std::vector<double> Reactions(TMachine& machine, TChange change, TSwitched switched) {
  auto steps = std::make_shared<TAllSteps>(machine.Commands());
  steps->LoadFromText(kProgram);
  steps->RestartAll();
  steps->FindProgram("Follow")->StartAndRun();
  std::mt19937 random(7);
  std::vector<double> micros;
  bool level = false;
  for (int edge = 0; edge < kEdges; ++edge) {
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 2000));
    level = !level;
    const TClock::time_point set = change(level);
    micros.push_back(std::chrono::duration<double, std::micro>(switched(level) - set).count());
  }
  steps->TerminateAll();
  return micros;
}

void BM_SimulatedCard(benchmark::State& state) {
  TMachine machine;
  std::mutex mutex;
  std::condition_variable changed;
  bool output = false;
  TClock::time_point at;
  machine.Io().OutputObserver = [&](int, bool on) {
    const std::lock_guard lock(mutex);
    output = on;
    at = TClock::now();
    changed.notify_all();
  };
  for (auto _ : state) {
    Report(state, Reactions(
                      machine,
                      [&](bool level) {
                        machine.Simulated()->SetInput(1, level);
                        return TClock::now();
                      },
                      [&](bool level) {
                        std::unique_lock lock(mutex);
                        changed.wait(lock, [&] { return output == level; });
                        return at;
                      }));
  }
}
BENCHMARK(BM_SimulatedCard)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// libmodbus's server: the machine's table, and the time a write changed its coil 0.
class TServer {
 public:
  TServer() : Context(modbus_new_tcp("127.0.0.1", 0)), Mapping(modbus_mapping_new(16, 16, 0, 0)) {
    Listening = modbus_tcp_listen(Context, 1);
    sockaddr_in address{};
    socklen_t size = sizeof address;
    ::getsockname(Listening, reinterpret_cast<sockaddr*>(&address), &size);
    Port = ntohs(address.sin_port);
    Serving = std::thread([this] { Serve(); });
  }
  ~TServer() {
    Serving.join();
    modbus_mapping_free(Mapping);
    modbus_free(Context);
  }
  TClock::time_point SetInput(bool level) {
    const std::lock_guard lock(Mutex);
    Mapping->tab_input_bits[1] = level;
    return TClock::now();
  }
  TClock::time_point WaitCoil(bool level) {
    std::unique_lock lock(Mutex);
    Changed.wait(lock, [&] { return (Mapping->tab_bits[0] != 0) == level; });
    return CoilAt;
  }

  int Port = 0;

 private:
  void Serve() {
    modbus_tcp_accept(Context, &Listening);
    std::vector<std::uint8_t> query(MODBUS_TCP_MAX_ADU_LENGTH);
    for (int length; (length = modbus_receive(Context, query.data())) != -1;) {
      if (length == 0) continue;
      const std::lock_guard lock(Mutex);
      const bool before = Mapping->tab_bits[0];
      modbus_reply(Context, query.data(), length, Mapping);
      if (Mapping->tab_bits[0] != before) {
        CoilAt = TClock::now();
        Changed.notify_all();
      }
    }
  }

  modbus_t* Context;
  modbus_mapping_t* Mapping;
  int Listening = -1;
  std::thread Serving;
  std::mutex Mutex;
  std::condition_variable Changed;
  TClock::time_point CoilAt;
};

void BM_ModbusCard(benchmark::State& state) {
  TServer server;
  TModbusOptions options;
  options.Host = "127.0.0.1";
  options.Port = server.Port;
  options.Poll = std::chrono::milliseconds(state.range(0));
  std::string error;
  ReadModbusMap("bit 0-7 input 0\nbit 8-15 coil 0\n", options.Map, error);
  auto card = std::make_unique<TModbusCard>(std::move(options));
  TModbusCard& link = *card;
  TMachine machine(std::move(card));
  while (!link.LinkUp()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  for (auto _ : state) {
    Report(state, Reactions(
                      machine, [&](bool level) { return server.SetInput(level); },
                      [&](bool level) { return server.WaitCoil(level); }));
  }
}
BENCHMARK(BM_ModbusCard)
    ->Arg(5)
    ->Arg(1)
    ->ArgName("poll_ms")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
