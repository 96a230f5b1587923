// The plant link against a real mosquitto on this machine: a card's change to its
// NDATA at a subscriber, a program's reaction with the link publishing and without,
// and the largest rate of changes whose every one arrives, in order, with sequence
// numbers without a gap.
//
//   build-rel/bench/plant_bench
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <random>
#include <thread>

#include "core/io/simulated_card.h"
#include "core/plant/plant_link.h"
#include "core/plant/sparkplug_payload.h"
#include "core/platform/mqtt_link.h"
#include "reactions.h"
#include "support/local_port.h"

namespace {

using namespace sheetline;
using namespace sheetline::bench;
using namespace std::chrono_literals;

// mosquitto on 127.0.0.1 and a free port, anonymous, without a log.
class TBroker {
 public:
  TBroker() : Port(test::FreePort()) {
    const std::string config = "/tmp/sheetline-plant-bench-" + std::to_string(::getpid()) + ".conf";
    FILE* file = std::fopen(config.c_str(), "w");
    std::fprintf(file, "listener %d 127.0.0.1\nallow_anonymous true\nuser root\nlog_type none\n", Port);
    std::fclose(file);
    Pid = ::fork();
    if (Pid == 0) {
      ::execlp("mosquitto", "mosquitto", "-c", config.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    std::this_thread::sleep_for(300ms);
    std::remove(config.c_str());
  }
  ~TBroker() {
    ::kill(Pid, SIGKILL);
    ::waitpid(Pid, nullptr, 0);
  }
  const int Port;

 private:
  pid_t Pid;
};

TPlantSettings Settings(const TBroker& broker, int interval_ms) {
  TPlantSettings settings;
  settings.Host = "127.0.0.1";
  settings.Port = broker.Port;
  settings.Group = "bench";
  settings.EdgeNode = "station";
  settings.IntervalMs = interval_ms;
  return settings;
}

TMqttOptions Options(const TBroker& broker) {
  TMqttOptions options;
  options.Host = "127.0.0.1";
  options.Port = broker.Port;
  options.ClientId = "bench-subscriber";
  return options;
}

// A subscriber to the station's NDATA on a thread of its own: each bit change with the
// time it arrived, and whether the sequence numbers ran without a gap.
class TSubscriber {
 public:
  explicit TSubscriber(const TBroker& broker) : Link(Options(broker)) {
    std::string error;
    Link.Connect({}, error);
    while (!Link.Up()) Link.Service(-1, 10);
    Link.Subscribe("spBv1.0/bench/+/station", 0);
    for (int i = 0; i < 20; ++i) Link.Service(-1, 5);
    Thread = std::thread([this] {
      while (!Ending) {
        TMqttLink::TRound round = Link.Service(-1, 5);
        const TClock::time_point now = TClock::now();
        for (const TMqttMessage& message : round.Received) Take(message, now);
      }
    });
  }
  ~TSubscriber() {
    Ending = true;
    Thread.join();
  }
  std::size_t Changes() {
    const std::lock_guard lock(Mutex);
    return Arrivals.size();
  }
  TClock::time_point Arrival(std::size_t i) {
    const std::lock_guard lock(Mutex);
    return Arrivals[i];
  }
  bool InOrder() {
    const std::lock_guard lock(Mutex);
    return !Gap && !Disorder;
  }

 private:
  void Take(const TMqttMessage& message, TClock::time_point now) {
    TSparkplugPayload payload;
    std::string error;
    if (!ReadSparkplugPayload(message.Payload, payload, error)) return;
    const std::lock_guard lock(Mutex);
    const bool birth = message.Topic.find("/NBIRTH/") != std::string::npos;
    if (!birth && payload.Seq != (LastSeq + 1) % 256) Gap = true;
    LastSeq = payload.Seq;
    if (birth) return;
    for (const TSparkplugMetric& metric : payload.Metrics) {
      if (metric.Name != "Bits/1") continue;
      // The input goes on and off in turn.
      if (std::get<bool>(metric.Value) != (Arrivals.size() % 2 == 0)) Disorder = true;
      Arrivals.push_back(now);
    }
  }

  TMqttLink Link;
  std::atomic<bool> Ending{false};
  std::thread Thread;
  std::mutex Mutex;
  std::vector<TClock::time_point> Arrivals;
  std::uint64_t LastSeq = 0;
  bool Gap = false;
  bool Disorder = false;
};

struct TLinked {
  TLinked(TSimulatedCard& card, const TBroker& broker, int interval_ms)
      : Link(Settings(broker, interval_ms), TPlantLink::TParts{card, {}, nullptr, {}, [](const std::string&) {}, Status, nullptr}) {
    Link.Start();
    while (Status.State() != TPlantState::Up) std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(50ms);
  }
  TPlantStatus Status;
  TPlantLink Link;
};

// 10 000 changes of an input, a random 1-2 ms apart, each to its NDATA at the
// subscriber; the link sends at once (IntervalMs 0), so that the figure is the
// link's and the broker's, not the interval's.
void BM_ChangeToSubscriber(benchmark::State& state) {
  TBroker broker;
  TSimulatedCard card;
  TSubscriber subscriber(broker);
  TLinked linked(card, broker, 0);
  std::mt19937 random(7);
  for (auto _ : state) {
    std::vector<double> micros;
    bool level = false;
    for (std::size_t edge = 0; edge < static_cast<std::size_t>(kEdges); ++edge) {
      std::this_thread::sleep_for(std::chrono::microseconds(1000 + random() % 1000));
      level = !level;
      const TClock::time_point set = TClock::now();
      card.SetInput(1, level);
      while (subscriber.Changes() <= edge) std::this_thread::yield();
      micros.push_back(std::chrono::duration<double, std::micro>(subscriber.Arrival(edge) - set).count());
    }
    Report(state, micros);
    state.counters["in_order"] = subscriber.InOrder();
  }
}
BENCHMARK(BM_ChangeToSubscriber)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The program's reaction on the simulated card without the link (0) and with it
// publishing every change (1, the default interval of 10 ms).
void BM_ReactionWithThePlant(benchmark::State& state) {
  TBroker broker;
  TMachine machine;
  std::unique_ptr<TLinked> linked;
  if (state.range(0)) linked = std::make_unique<TLinked>(*machine.Simulated(), broker, 10);
  for (auto _ : state) Report(state, SimulatedReactions(machine, 1, 8, "", kEdges));
}
BENCHMARK(BM_ReactionWithThePlant)->Arg(0)->Arg(1)->ArgName("plant")->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// An input switched at a steady rate (changes a second) for a second, at the default
// interval: kept is 1 when every change arrived, in order, with the sequence numbers
// without a gap.
void BM_SustainedRate(benchmark::State& state) {
  TBroker broker;
  TSimulatedCard card;
  TSubscriber subscriber(broker);
  TLinked linked(card, broker, 10);
  const auto rate = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    const TClock::time_point start = TClock::now();
    bool level = false;
    for (std::size_t change = 0; change < rate; ++change) {
      std::this_thread::sleep_until(start + std::chrono::nanoseconds(1000000000 / rate) * change);
      level = !level;
      card.SetInput(1, level);
    }
    const double took = std::chrono::duration<double>(TClock::now() - start).count();
    const TClock::time_point until = TClock::now() + 2s;
    while (subscriber.Changes() < rate && TClock::now() < until) std::this_thread::sleep_for(1ms);
    state.counters["kept"] = subscriber.Changes() == rate && subscriber.InOrder();
    state.counters["arrived"] = static_cast<double>(subscriber.Changes());
    state.counters["made_per_s"] = static_cast<double>(rate) / took;
  }
}
BENCHMARK(BM_SustainedRate)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(300000)
    ->Arg(1000000)
    ->ArgName("per_s")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
