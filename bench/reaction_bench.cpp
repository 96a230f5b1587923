// The time from an input's change at the machine to the output a waiting program
// switches (see reactions.h): against its floor, a bare thread woken through an
// eventfd; on the simulated card alone and beside 200 programs; and on a Modbus/TCP card
// against libmodbus's own server in a thread of this process, with a poll period of 5
// ms and of 1 ms, beside the plainest libmodbus client doing the same in the same run.
// Reported: median, p99 and max in microseconds.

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

// libmodbus's server: the machine's table; when the last read of the inputs that
// brought a change was answered, and when a write that changed coil 0 arrived.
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
    ::close(Listening);
    modbus_mapping_free(Mapping);
    modbus_free(Context);
  }
  void SetInput(bool level) {
    const std::lock_guard lock(Mutex);
    Mapping->tab_input_bits[1] = level;
  }
  // The time coil 0 became `level`; the client's own share of the reaction into `share`.
  TClock::time_point WaitCoil(bool level, std::vector<double>& share) {
    std::unique_lock lock(Mutex);
    Changed.wait(lock, [&] { return (Mapping->tab_bits[0] != 0) == level; });
    share.push_back(std::chrono::duration<double, std::micro>(CoilAt - InputAnswered).count());
    return CoilAt;
  }

  int Port = 0;

 private:
  void Serve() {
    modbus_tcp_accept(Context, &Listening);
    const int function_at = modbus_get_header_length(Context);
    std::vector<std::uint8_t> query(MODBUS_TCP_MAX_ADU_LENGTH);
    bool input_told = false;
    for (int length; (length = modbus_receive(Context, query.data())) != -1;) {
      if (length == 0) continue;
      const TClock::time_point arrived = TClock::now();
      const std::lock_guard lock(Mutex);
      const bool before = Mapping->tab_bits[0];
      const bool input = Mapping->tab_input_bits[1];
      modbus_reply(Context, query.data(), length, Mapping);
      if (query[static_cast<std::size_t>(function_at)] == MODBUS_FC_READ_DISCRETE_INPUTS && input != input_told) {
        InputAnswered = TClock::now();
        input_told = input;
      }
      if (Mapping->tab_bits[0] != before) {
        CoilAt = arrived;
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
  TClock::time_point InputAnswered;
  TClock::time_point CoilAt;
};

// The plainest libmodbus client that does what the card and the follower do: reads the
// inputs every poll period and, when input 1 changed, writes it to coil 0 at once.
class TBareClient {
 public:
  TBareClient(int port, std::chrono::milliseconds poll) : Context(modbus_new_tcp("127.0.0.1", port)) {
    modbus_connect(Context);
    Polling = std::thread([this, poll] {
      std::uint8_t inputs[8]{};
      std::uint8_t coils[8]{};
      for (auto next = TClock::now(); !Stopping; std::this_thread::sleep_until(next += poll)) {
        if (modbus_read_input_bits(Context, 0, 8, inputs) != 8 || inputs[1] == coils[0]) continue;
        coils[0] = inputs[1];
        modbus_write_bits(Context, 0, 8, coils);
      }
    });
  }
  ~TBareClient() {
    Stopping = true;
    Polling.join();
    modbus_close(Context);
    modbus_free(Context);
  }

 private:
  modbus_t* Context;
  std::atomic<bool> Stopping{false};
  std::thread Polling;
};

// The station's way: a Modbus card and the follower on it.
class TCardClient {
 public:
  TCardClient(int port, std::chrono::milliseconds poll, int priority) {
    TModbusOptions options;
    options.Host = "127.0.0.1";
    options.Port = port;
    options.Poll = poll;
    std::string error;
    ReadModbusMap("bit 0-7 input 0\nbit 8-15 coil 0\n", options.Map, error);
    auto card = std::make_unique<TModbusCard>(std::move(options));
    TModbusCard& link = *card;
    Machine = std::make_unique<TMachine>(std::move(card));
    while (!link.LinkUp()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Steps = std::make_shared<TAllSteps>(Machine->Commands());
    Steps->ReactionPriority = priority;
    Steps->LoadFromText(FollowProgram(1, 8));
    Steps->RestartAll();
    Steps->FindProgram("Follow")->StartAndRun();
  }
  ~TCardClient() { Steps->TerminateAll(); }

 private:
  std::unique_ptr<TMachine> Machine;
  std::shared_ptr<TAllSteps> Steps;
};

// A thousand edges for each client, in turns of a hundred, so that both see the
// machine as loaded.
constexpr int kModbusTurns = 10;
constexpr int kModbusEdgesATurn = 100;

// The reactions on a fresh server to `client` (made on the server's port), each edge at
// a random phase of the poll, added to `micros`; the client's own shares to `share`.
template <class TMakeClient>
void ModbusReactions(std::chrono::milliseconds poll, std::vector<double>& micros, std::vector<double>& share,
                     TMakeClient make_client) {
  TServer server;
  auto client = make_client(server.Port);
  const auto gap = static_cast<unsigned>(std::chrono::microseconds(poll).count());
  const std::vector<double> taken = Edges(
      kModbusEdgesATurn, [&](bool level) { server.SetInput(level); },
      [&](bool level) { return server.WaitCoil(level, share); }, gap);
  micros.insert(micros.end(), taken.begin(), taken.end());
}

// The card with the follower on it against the bare client, in the same run: the
// reaction (from the input's change at the server to the coil's), and the client's own
// share of it (from the answer that brought the input to the write's arrival), with
// the ratio of the card's share to the bare client's; the follower at normal priority
// and reacting at real-time priority ("ReactionPriority" 10, where the process may).
void BM_ModbusCard(benchmark::State& state) {
  const auto poll = std::chrono::milliseconds(state.range(0));
  const int priority = static_cast<int>(state.range(1));
  for (auto _ : state) {
    std::vector<double> bare_micros, bare_share, micros, card_share;
    for (int turn = 0; turn < kModbusTurns; ++turn) {
      ModbusReactions(poll, bare_micros, bare_share,
                      [&](int port) { return std::make_unique<TBareClient>(port, poll); });
      ModbusReactions(poll, micros, card_share,
                      [&](int port) { return std::make_unique<TCardClient>(port, poll, priority); });
    }
    Report(state, micros);
    std::sort(bare_share.begin(), bare_share.end());
    std::sort(card_share.begin(), card_share.end());
    const double bare = bare_share[bare_share.size() / 2];
    const double card = card_share[card_share.size() / 2];
    state.counters["share_us"] = card;
    state.counters["bare_share_us"] = bare;
    state.counters["share_p99_us"] = card_share[card_share.size() * 99 / 100];
    state.counters["bare_share_p99_us"] = bare_share[bare_share.size() * 99 / 100];
    state.counters["share_ratio"] = card / bare;
  }
}
BENCHMARK(BM_ModbusCard)
    ->Args({5, 0})
    ->Args({1, 0})
    ->Args({5, kReactionPriority})
    ->Args({1, kReactionPriority})
    ->ArgNames({"poll_ms", "priority"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
