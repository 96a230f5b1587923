// The program runtime against the plainest way of doing the same work, in one run:
//   B1 step speed: a counting loop as a logic program, in Lua 5.4 (globals, as the
//      program's parameters are named, and locals) and in plain C++,
//      per loop iteration; the program in a 1000-line and a 100 000-line file, and in
//      the 1000-line file with a breakpoint on a line it never reaches.
//      The same loop reading an input bit each round and posting a message every
//      1000 rounds, against Lua with locals.
//   B3 wake latency: Pause until the pausing thread sees the program's thread hold,
//      and Continue until the program's next step, against a bare condition-variable
//      hand-over measured the same two ways (medians); Pause and Stop of a program
//      looping flat out until it holds.
//   B5 idle cost: 50 programs waiting on false conditions at a 10 ms interval,
//      against 50 bare threads doing 10 ms timed waits (CPU time).
//   Shutdown of 200 running and waiting programs.
//   Busy programs (each a bare "Repeat") started and then stopped, by their count.
//   The edit guard taken with 200 programs running flat out and 100 waiting, against
//   one plain std::shared_mutex exclusive lock with no readers (median and p99).
//   build/bench/runtime_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/engine/model/all_steps.h"
#include "core/engine/model/lines_edit.h"
#include "core/engine/runtime/step_program.h"
#include "core/io/card_driver.h"
#include "core/io/io_bits.h"
#include "core/io/io_steps.h"
#include "core/station/machine.h"
#include "core/station/station_messages.h"

namespace {

using namespace sheetline;
using TClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kLoops = 1000000;

// The machine the benchmarks' programs run on: its own simulated card.
TMachine& Machine() {
  static TMachine machine;
  return machine;
}

std::shared_ptr<TAllSteps> LoadPrograms(const std::string& text) {
  auto steps = std::make_shared<TAllSteps>(Machine().Commands());
  steps->LoadFromText(text);
  return steps;
}

TStepProgram& ProgramAt(TAllSteps& steps, const std::string& name) { return *steps.FindProgram(name); }

bool WaitFor(const std::function<bool()>& condition) {
  const auto deadline = TClock::now() + 60s;
  while (!condition()) {
    if (TClock::now() > deadline) return false;
    std::this_thread::sleep_for(50us);
  }
  return true;
}

// B1: x? := x? + 1.5, i? counted down to 0, back to the top while it is not 0; the
// rest of the file is comment lines.
std::string LoopProgram(int lines) {
  std::string text =
      "Program: Loop start Pause, 0\n"
      "Label: Top\n"
      "  Calc: p x? + 1.5\n"
      "  Calc: p i? - 1\n"
      "  IfTrueGoto: Top\n"
      "  Pause:\n"
      "  Double: x?=0\n"
      "  Double: i?=0\n";
  for (int i = 8; i < lines; ++i) text += "  -: filler line " + std::to_string(i) + "\n";
  return text;
}

// Runs the program `name`, which counts i? down from kLoops to 0 and then holds, once
// per iteration; the time per round of its loop.
void RunCountingLoop(benchmark::State& state, TAllSteps& steps, const std::string& name) {
  TStepProgram& loop = ProgramAt(steps, name);
  TStepBasic& i = *steps.Line(steps.IndexOfId("i?")).Step;
  for (auto _ : state) {
    i.SetValue(kLoops);
    loop.StartAndRun();
    WaitFor([&] { return i.GetValue() == 0 && loop.IsHolding(); });
  }
  state.SetItemsProcessed(state.iterations() * kLoops);
  state.counters["ns_per_loop"] = benchmark::Counter(static_cast<double>(state.iterations() * kLoops),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  steps.TerminateAll();
}

void BM_ProgramLoop(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  auto steps = LoadPrograms(LoopProgram(lines));
  if (state.range(1)) steps->SetBreakpoint(lines - 1, true);
  RunCountingLoop(state, *steps, "Loop");
}
BENCHMARK(BM_ProgramLoop)
    ->ArgNames({"lines", "breakpoint"})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Runs a Lua 5.4 chunk that leaves its own time in seconds in `t`, one process per
// iteration; false (the benchmark skipped) when lua5.4 is not there.
bool TimeLua(benchmark::State& state, const std::string& chunk, int loops) {
  const std::string command = "lua5.4 -e '" + chunk + "; io.write(t)' 2>/dev/null";
  double seconds = 0;
  for (auto _ : state) {
    FILE* lua = ::popen(command.c_str(), "r");
    double took = 0;
    if (!lua || std::fscanf(lua, "%lf", &took) != 1) {
      if (lua) ::pclose(lua);
      state.SkipWithError("lua5.4 is not installed");
      return false;
    }
    ::pclose(lua);
    seconds += took;
    state.SetIterationTime(took);
  }
  state.SetItemsProcessed(state.iterations() * loops);
  state.counters["ns_per_loop"] = seconds * 1e9 / (static_cast<double>(state.iterations()) * loops);
  return true;
}

// Globals, as the program's parameters are named (locals:0), and locals: Lua's own
// bytecode speed, its registers instead of a table (locals:1).
void BM_LuaLoop(benchmark::State& state) {
  const std::string declare = state.range(0) ? "local x, i = 0.0, " : "x, i = 0.0, ";
  TimeLua(state,
          declare + std::to_string(kLoops) +
              "; local c = os.clock(); repeat x = x + 1.5; i = i - 1 until i == 0; t = os.clock() - c",
          kLoops);
}
BENCHMARK(BM_LuaLoop)->ArgName("locals")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

// B1 with the machine in it: the same loop also reads an input bit each round and posts
// a message every 1000 rounds, against Lua with locals, the bit a table read through a
// function and the post a function call.
std::string IoLoopProgram() {
  return "Program: IoLoop start Pause, 0\n"
         "Label: IoTop\n"
         "  Calc: p x? + 1.5\n"
         "  CondAInpOn: 1 Sheet in\n"
         "  IfFalseGoto: Count\n"
         "Label: Count\n"
         "  Calc: p k? - 1\n"
         "  IfTrueGoto: Next\n"
         "  Post: 1 CutDone;0;0\n"
         "  Calc: p k? + 1000\n"
         "Label: Next\n"
         "  Calc: p i? - 1\n"
         "  IfTrueGoto: IoTop\n"
         "  Pause:\n"
         "  Double: x?=0\n"
         "  Double: i?=0\n"
         "  Double: k?=1000\n";
}

void BM_IoLoop(benchmark::State& state) {
  RegisterStationMessages(Machine().Posts());
  Machine().Card().CreateDriver();
  Machine().Card().EnableIO(true);
  const std::string names =
      std::filesystem::temp_directory_path() / ("sheetline-bench-names-" + std::to_string(::getpid()));
  std::ofstream(names) << "0 Start\n1 Sheet in\n";
  TIoBits bits(Machine().Card(), names, "");
  Machine().Io().SetBits(&bits);
  auto steps = LoadPrograms(IoLoopProgram());
  RunCountingLoop(state, *steps, "IoLoop");
  Machine().Io().SetBits(nullptr);
  std::filesystem::remove(names);
}
BENCHMARK(BM_IoLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LuaIoLoop(benchmark::State& state) {
  TimeLua(state,
          "local bits, posted = {[1] = false}, 0; local function bit(n) return bits[n] end;"
          " local function post(id) posted = posted + 1 end;"
          " local x, i, k = 0.0, " +
              std::to_string(kLoops) +
              ", 1000; local c = os.clock();"
              " repeat x = x + 1.5; if not bit(1) then end; k = k - 1;"
              " if k == 0 then post(1); k = k + 1000 end; i = i - 1 until i == 0; t = os.clock() - c",
          kLoops);
}
BENCHMARK(BM_LuaIoLoop)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_CppLoop(benchmark::State& state) {
  for (auto _ : state) {
    double x = 0;
    int i = kLoops;
    do {
      x += 1.5;
      benchmark::DoNotOptimize(x);
    } while (--i != 0);
  }
  state.SetItemsProcessed(state.iterations() * kLoops);
  state.counters["ns_per_loop"] = benchmark::Counter(static_cast<double>(state.iterations() * kLoops),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CppLoop)->Unit(benchmark::kMillisecond);

double MedianMicroseconds(std::vector<double>& samples) {
  std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
  return samples[samples.size() / 2];
}

double Since(TClock::time_point start) {
  return std::chrono::duration<double, std::micro>(TClock::now() - start).count();
}

constexpr int kHandOvers = 400;

// B3: a program waiting in a "Wait" step is paused (its event set) until its thread
// holds; then continued until its thread runs its next step.
void BM_WakeLatency(benchmark::State& state) {
  auto steps = LoadPrograms(
      "Program: W start Top, 0\n"
      "Label: Top\n"
      "  Wait: 60\n"
      "  Goto: Top\n");
  TStepProgram& program = ProgramAt(*steps, "W");
  std::atomic<TClock::rep> stepped{0};
  steps->OnStep = [&](const TStepProgram&, int) { stepped = TClock::now().time_since_epoch().count(); };
  program.StartAndRun();
  std::vector<double> pause_samples;
  std::vector<double> continue_samples;
  for (auto _ : state) {
    for (int n = 0; n < kHandOvers; ++n) {
      WaitFor([&] { return program.GetCurrentIndex() == 2 && program.IsRunning(); });
      std::this_thread::sleep_for(200us);
      auto start = TClock::now();
      program.Pause();
      while (!program.IsHolding()) {
      }
      pause_samples.push_back(Since(start));
      stepped = 0;
      start = TClock::now();
      program.Continue();
      while (stepped.load() == 0) {
      }
      continue_samples.push_back(
          std::chrono::duration<double, std::micro>(TClock::duration(stepped.load()) - start.time_since_epoch())
              .count());
    }
  }
  state.counters["pause_to_hold_us"] = MedianMicroseconds(pause_samples);
  state.counters["continue_to_step_us"] = MedianMicroseconds(continue_samples);
  steps->TerminateAll();
}
BENCHMARK(BM_WakeLatency)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// B3 on a program looping flat out: Pause until the pausing thread sees it hold, and
// Stop the same way, each after the program has run again for a while.
void BM_LoopPauseLatency(benchmark::State& state) {
  auto steps = LoadPrograms(LoopProgram(8));
  TStepProgram& loop = ProgramAt(*steps, "Loop");
  TStepBasic& i = *steps->Line(steps->IndexOfId("i?")).Step;
  std::vector<double> pause_samples;
  std::vector<double> stop_samples;
  for (auto _ : state) {
    for (int n = 0; n < kHandOvers; ++n) {
      const bool stop = n % 2 == 1;
      i.SetValue(1e15);
      loop.StartAndRun();
      std::this_thread::sleep_for(200us);
      const auto start = TClock::now();
      if (stop)
        loop.Stop();
      else
        loop.Pause();
      while (!loop.IsHolding()) {
      }
      (stop ? stop_samples : pause_samples).push_back(Since(start));
    }
  }
  state.counters["pause_to_hold_us"] = MedianMicroseconds(pause_samples);
  state.counters["stop_to_hold_us"] = MedianMicroseconds(stop_samples);
  steps->TerminateAll();
}
BENCHMARK(BM_LoopPauseLatency)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareHandOver(benchmark::State& state) {
  std::mutex mutex;
  std::condition_variable changed;
  bool go = false;
  bool stop = false;
  std::atomic<TClock::rep> woke{0};
  std::thread waiter([&] {
    std::unique_lock lock(mutex);
    while (!stop) {
      changed.wait(lock, [&] { return go || stop; });
      go = false;
      woke = TClock::now().time_since_epoch().count();
    }
  });
  std::vector<double> samples;
  std::vector<double> seen_samples;
  for (auto _ : state) {
    for (int n = 0; n < 2 * kHandOvers; ++n) {
      std::this_thread::sleep_for(200us);
      woke = 0;
      const auto start = TClock::now();
      {
        std::lock_guard lock(mutex);
        go = true;
      }
      changed.notify_one();
      while (woke.load() == 0) {
      }
      seen_samples.push_back(Since(start));
      samples.push_back(
          std::chrono::duration<double, std::micro>(TClock::duration(woke.load()) - start.time_since_epoch()).count());
    }
  }
  {
    std::lock_guard lock(mutex);
    stop = true;
  }
  changed.notify_one();
  waiter.join();
  // When the waiter ran (to compare with Continue, stamped by the program's thread), and
  // when the one who asked saw it (to compare with Pause, seen by the pausing thread).
  state.counters["handover_us"] = MedianMicroseconds(samples);
  state.counters["handover_seen_us"] = MedianMicroseconds(seen_samples);
}
BENCHMARK(BM_BareHandOver)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

double ProcessCpuSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

constexpr int kIdlePrograms = 50;
constexpr auto kIdleTime = 2s;

// B5: programs that wait on conditions that never hold, each at a 10 ms interval.
void BM_IdlePrograms(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < kIdlePrograms; ++i)
    text += "Program: I" + std::to_string(i) + " start C" + std::to_string(i) + ", 10\n  ParamCond: C" +
            std::to_string(i) + "=p never? = 1\n";
  text += "  Double: never?=0\n";
  auto steps = LoadPrograms(text);
  for (int i = 0; i < kIdlePrograms; ++i) ProgramAt(*steps, "I" + std::to_string(i)).StartAndRun();
  std::this_thread::sleep_for(100ms);
  for (auto _ : state) {
    const double cpu = ProcessCpuSeconds();
    std::this_thread::sleep_for(kIdleTime);
    state.counters["cpu_ms_per_s"] = (ProcessCpuSeconds() - cpu) * 1000 / 2;
  }
  steps->TerminateAll();
}
BENCHMARK(BM_IdlePrograms)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareTimedWaits(benchmark::State& state) {
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  for (int i = 0; i < kIdlePrograms; ++i) {
    threads.emplace_back([&] {
      std::mutex mutex;
      std::condition_variable never;
      std::unique_lock lock(mutex);
      while (!stop) never.wait_for(lock, 10ms);
    });
  }
  std::this_thread::sleep_for(100ms);
  for (auto _ : state) {
    const double cpu = ProcessCpuSeconds();
    std::this_thread::sleep_for(kIdleTime);
    state.counters["cpu_ms_per_s"] = (ProcessCpuSeconds() - cpu) * 1000 / 2;
  }
  stop = true;
  for (std::thread& thread : threads) thread.join();
}
BENCHMARK(BM_BareTimedWaits)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// 100 programs running flat out and 100 waiting on a condition, all ended at once.
void BM_Shutdown(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::string text;
    for (int i = 0; i < 100; ++i) {
      const std::string n = std::to_string(i);
      text += "Program: R" + n + " start T" + n + ", 10\nLabel: T" + n + "\n  Calc: p busy? + 1\n  Goto: T" + n + "\n";
      text += "Program: W" + n + " start C" + n + ", 10\n  ParamCond: C" + n + "=p never? = 1\n";
    }
    text += "  Double: never?=0\n  Double: busy?=0\n";
    auto steps = LoadPrograms(text);
    steps->ForEachProgram([](TStepProgram& program) { program.StartAndRun(); });
    std::this_thread::sleep_for(200ms);
    state.ResumeTiming();
    steps->TerminateAll();
  }
}
BENCHMARK(BM_Shutdown)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Busy programs started as the editor starts them, run 100 ms, and ended as the editor
// ends them; the time of the start and of the end, by the number of programs.
void BM_BusyProgramsStartAndStop(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::string text;
  for (int i = 0; i < count; ++i) text += "Program: Busy" + std::to_string(i) + ", 0\n  Repeat:\n";
  double start_ms = 0;
  double stop_ms = 0;
  for (auto _ : state) {
    auto steps = LoadPrograms(text);
    auto start = TClock::now();
    steps->RestartAll();
    start_ms += std::chrono::duration<double, std::milli>(TClock::now() - start).count();
    std::this_thread::sleep_for(100ms);
    start = TClock::now();
    steps->TerminateAll();
    stop_ms += std::chrono::duration<double, std::milli>(TClock::now() - start).count();
  }
  state.counters["start_ms"] = start_ms / static_cast<double>(state.iterations());
  state.counters["stop_ms"] = stop_ms / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BusyProgramsStartAndStop)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

double Percentile(std::vector<double>& samples, double fraction) {
  std::sort(samples.begin(), samples.end());
  return samples[static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1))];
}

constexpr int kGuards = 400;

void BM_EditGuard(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 200; ++i) {
    const std::string n = std::to_string(i);
    text += "Program: R" + n + " start T" + n + ", 10\nLabel: T" + n + "\n  Calc: p busy? + 1\n  Goto: T" + n + "\n";
  }
  for (int i = 0; i < 100; ++i) {
    const std::string n = std::to_string(i);
    text += "Program: W" + n + " start C" + n + ", 10\n  ParamCond: C" + n + "=p never? = 1\n";
  }
  text += "  Double: never?=0\n  Double: busy?=0\n";
  auto steps = LoadPrograms(text);
  steps->RestartAll();
  std::this_thread::sleep_for(200ms);
  std::vector<double> samples;
  for (auto _ : state) {
    for (int n = 0; n < kGuards; ++n) {
      const auto start = TClock::now();
      {
        TLinesEdit edit(*steps);
        samples.push_back(Since(start));
      }
      std::this_thread::sleep_for(1ms);
    }
  }
  state.counters["median_us"] = Percentile(samples, 0.5);
  state.counters["p99_us"] = Percentile(samples, 0.99);
  steps->TerminateAll();
}
BENCHMARK(BM_EditGuard)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareExclusiveLock(benchmark::State& state) {
  std::shared_mutex mutex;
  std::vector<double> samples;
  for (auto _ : state) {
    for (int n = 0; n < kGuards; ++n) {
      const auto start = TClock::now();
      {
        std::unique_lock lock(mutex);
        samples.push_back(Since(start));
      }
      std::this_thread::sleep_for(1ms);
    }
  }
  state.counters["median_us"] = Percentile(samples, 0.5);
  state.counters["p99_us"] = Percentile(samples, 0.99);
}
BENCHMARK(BM_BareExclusiveLock)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
