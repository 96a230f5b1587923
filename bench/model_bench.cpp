// The machine model's edges against their due times: a source switching a bit every
// millisecond and a reaction answering it 300 us later, 10 000 edges, alone and beside
// 200 programs counting flat out (the second argument: the model's real-time priority).
// Lateness is the time from an edge's deadline to the moment the model's thread had made
// it on the card; an edge before its time would be a fault and is counted. Then the model's thread with nothing due: the process's CPU
// time over two seconds, in percent of one core.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

#include "core/engine/model/all_steps.h"
#include "core/engine/runtime/step_program.h"
#include "core/io/io_bits.h"
#include "core/io/model/machine_model.h"
#include "core/station/machine.h"
#include "reactions.h"

namespace sheetline::bench {
namespace {

constexpr const char* kTicking =
    "source Tick 1 every 1 for 0.5\n"
    "reaction Answer when 1 on then 2 on after 0.3\n"
    "reaction Back when 1 off then 2 off after 0.3\n";

std::vector<TModelRule> Rules(const char* text) {
  std::vector<TModelFinding> findings;
  std::vector<TModelRule> rules = ReadMachineModel(text, [](std::string_view bit, std::string&) { return BitNumberOf(bit); }, findings);
  if (!findings.empty()) std::abort();
  return rules;
}

void BM_ModelEdgeLateness(benchmark::State& state) {
  const int busy = static_cast<int>(state.range(0));
  const int priority = static_cast<int>(state.range(1));
  for (auto _ : state) {
    TMachine machine;
    auto steps = std::make_shared<TAllSteps>(machine.Commands());
    steps->LoadFromText(LoadPrograms(busy, 0) + "Program: Idle, 0\n  Pause:\n");
    steps->RestartAll();
    steps->ForEachProgram([](TStepProgram& program) { program.StartAndRun(); });
    std::mutex mutex;
    std::vector<double> micros;
    micros.reserve(kEdges);
    std::atomic<int> early{0};
    {
      TSimulatedModelCard card(*machine.Simulated());
      TMachineModel model(
          card, Rules(kTicking), "bench.machine", WallClock(),
          [&](int, bool, TMachineModel::TTime due, TMachineModel::TTime made) {
            const double late = std::chrono::duration<double, std::micro>(made - due).count();
            if (late < 0) ++early;
            const std::lock_guard lock(mutex);
            if (micros.size() < static_cast<std::size_t>(kEdges)) micros.push_back(late);
          },
          priority);
      for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::lock_guard lock(mutex);
        if (micros.size() >= static_cast<std::size_t>(kEdges)) break;
      }
    }
    steps->TerminateAll();
    state.counters["early"] = early.load();
    Report(state, micros);
  }
}
// Alone, beside 200 busy programs, and so with the model at "ReactionPriority" 10.
BENCHMARK(BM_ModelEdgeLateness)
    ->Args({0, 0})
    ->Args({200, 0})
    ->Args({200, 10})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

// An axis at home whose drive never changes: nothing is due.
void BM_ModelIdleCpu(benchmark::State& state) {
  for (auto _ : state) {
    TMachine machine;
    TSimulatedModelCard card(*machine.Simulated());
    TMachineModel model(card, Rules("axis Knife drive 8 travel 80 home 2\nreaction R when 2 off then 1 on after 5\n"),
                        "bench.machine");
    const std::clock_t before = std::clock();
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const double cpu_s = static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC;
    const double wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["cpu_percent"] = 100 * cpu_s / wall_s;
  }
}
BENCHMARK(BM_ModelIdleCpu)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace sheetline::bench

BENCHMARK_MAIN();
