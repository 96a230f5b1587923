// What recording costs a program, in one run: a counting loop that switches an output on
// and off every round, and every tenth round (two bit changes recorded each time, the
// ring wrapping, the sampler's thread beside it at the station's 10 ms), each against
// the same loop with nothing recorded; and the counting alone, which records nothing
// either way. The output is on the simulated card, whose switching costs some 30 ns:
// on a real card the same record weighs less. Then one record's cost.
//   build/bench/trace_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "core/engine/model/all_steps.h"
#include "core/engine/runtime/step_program.h"
#include "core/engine/trace/trace_recorder.h"
#include "core/station/machine.h"
#include "core/station/trace_sampler.h"

namespace {

using namespace sheetline;
using namespace std::chrono_literals;

constexpr int kLoops = 1000000;
constexpr std::size_t kRing = 1000000;

// Counts i? down; every `every` rounds (never for 0) switches bit 5 on and off.
std::string Program(int every) {
  if (every == 0)
    return "Program: Loop start Pause, 0\n"
           "Label: Top\n"
           "  Calc: p i? - 1\n"
           "  IfTrueGoto: Top\n"
           "  Pause:\n"
           "  Double: i?=0\n";
  return "Program: Loop start Pause, 0\n"
         "Label: Top\n"
         "  Calc: p k? - 1\n"
         "  IfTrueGoto: Count\n"
         "  DoAOutOn: 5\n"
         "  DoAOutOff: 5\n"
         "  Calc: p k? + " +
         std::to_string(every) +
         "\n"
         "Label: Count\n"
         "  Calc: p i? - 1\n"
         "  IfTrueGoto: Top\n"
         "  Pause:\n"
         "  Double: i?=0\n"
         "  Double: k?=1\n";
}

// every: the rounds between two switchings of the output (0: none); recording: the
// station records.
void BM_Loop(benchmark::State& state) {
  const int every = static_cast<int>(state.range(0));
  const bool recording = state.range(1) != 0;
  TMachine machine;
  auto steps = std::make_shared<TAllSteps>(machine.Commands());
  steps->LoadFromText(Program(every));
  TTraceRecorder recorder(kRing);
  // Its memory taken and its clock measured, as a station's ring is after its first lap
  // (which pays for its pages once) and its first 100 ms (the steady clock's).
  for (std::size_t n = 0; n < kRing; ++n) recorder.Record(TTraceKind::Post, 0, 0);
  std::this_thread::sleep_for(150ms);
  recorder.NowUs();
  std::unique_ptr<TTraceSampler> sampler;
  if (recording) {
    machine.Card().TraceBits(&recorder);
    machine.Posts().SetRecorder(&recorder);
    steps->SetRecorder(&recorder);
    sampler = std::make_unique<TTraceSampler>(
        TTraceSampler::TParts{recorder, machine.Card(), machine.Counters(), steps, false, 10ms, nullptr});
  }
  TStepProgram& loop = *steps->FindProgram("Loop");
  TStepBasic& i = *steps->Line(steps->IndexOfId("i?")).Step;
  for (auto _ : state) {
    i.SetValue(kLoops);
    loop.StartAndRun();
    while (!(i.GetValue() == 0 && loop.IsHolding())) std::this_thread::sleep_for(50us);
  }
  state.counters["ns_per_loop"] = benchmark::Counter(static_cast<double>(state.iterations() * kLoops),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["records"] = static_cast<double>(recorder.Written() - kRing);
  sampler.reset();
  steps->TerminateAll();
  machine.Card().TraceBits(nullptr);
}
BENCHMARK(BM_Loop)
    ->ArgNames({"every", "recording"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({10, 0})
    ->Args({10, 1})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The bare cost of one record, on one thread and on two at once.
void BM_Record(benchmark::State& state) {
  static TTraceRecorder recorder(kRing);
  int n = 0;
  for (auto _ : state) {
    recorder.Record(TTraceKind::Bit, n & 31, n & 1);
    ++n;
  }
}
BENCHMARK(BM_Record)->Threads(1)->Threads(2);

}  // namespace

BENCHMARK_MAIN();
