// The time from an input's change at the machine to the output a waiting program
// switches (see reactions.h): against its floor, a bare thread woken through an
// eventfd; on the simulated card alone and beside 200 programs; and on a Modbus/TCP card
// against libmodbus's own server in a thread of this process, with a poll period of 5
// ms and of 1 ms. Reported: median, p99 and max in microseconds.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <modbus/modbus.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "core/io/modbus_card.h"
#include "reactions.h"

namespace {

using namespace sheetline;
using namespace sheetline::bench;

constexpr int kReactionPriority = 10;

// The floor: a bare thread waiting on an eventfd, as a program waits in the card
// driver, woken by a write and telling its "output" as the follower does.
void BM_Floor(benchmark::State& state) {
  const int event = ::eventfd(0, EFD_CLOEXEC);
  std::mutex mutex;
  std::condition_variable changed;
  bool output = false;
  bool ending = false;
  TClock::time_point at;
  std::thread waiter([&] {
    for (;;) {
      pollfd readable{event, POLLIN, 0};
      ::poll(&readable, 1, -1);
      std::uint64_t count = 0;
      if (::read(event, &count, sizeof count) != sizeof count) continue;
      const std::lock_guard lock(mutex);
      if (ending) return;
      output = !output;
      at = TClock::now();
      changed.notify_all();
    }
  });
  for (auto _ : state) {
    Report(state, Edges(
                      kEdges,
                      [&](bool) {
                        const std::uint64_t one = 1;
                        if (::write(event, &one, sizeof one) != sizeof one) state.SkipWithError("eventfd");
                      },
                      [&](bool level) {
                        std::unique_lock lock(mutex);
                        changed.wait(lock, [&] { return output == level; });
                        return at;
                      }));
  }
  {
    const std::lock_guard lock(mutex);
    ending = true;
  }
  const std::uint64_t one = 1;
  if (::write(event, &one, sizeof one) != sizeof one) state.SkipWithError("eventfd");
  waiter.join();
  ::close(event);
}
BENCHMARK(BM_Floor)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Alone, and beside 100 programs counting flat out and 100 counting every 10 ms; then
// so loaded with the programs reacting at real-time priority ("ReactionPriority" 10,
// where the process may).
void BM_SimulatedCard(benchmark::State& state) {
  TMachine machine;
  const std::string load = state.range(0) ? LoadPrograms(100, 100) : std::string();
  for (auto _ : state)
    Report(state, SimulatedReactions(machine, 1, 8, load, kEdges, state.range(0) == 2 ? kReactionPriority : 0));
}
BENCHMARK(BM_SimulatedCard)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("loaded")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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
  void SetInput(bool level) {
    const std::lock_guard lock(Mutex);
    Mapping->tab_input_bits[1] = level;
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
    auto steps = std::make_shared<TAllSteps>(machine.Commands());
    steps->LoadFromText(FollowProgram(1, 8));
    steps->RestartAll();
    steps->FindProgram("Follow")->StartAndRun();
    // A thousand edges: each takes a poll period or two.
    Report(state,
           Edges(
               1000, [&](bool level) { server.SetInput(level); }, [&](bool level) { return server.WaitCoil(level); }));
    steps->TerminateAll();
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
