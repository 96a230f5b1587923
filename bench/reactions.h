// What the reaction benchmarks share: the program that follows an input, the load of
// programs beside it, the run of edges and the report. A program waits for the input,
// switches the output on, waits for the input to fall and switches it off; the
// benchmark changes the input a random 0-1 ms after the last reaction (or within a
// longer gap: a random phase of a poll period) and takes the time from just before the
// change to the output's switch, as the program's thread sees it.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/engine/model/all_steps.h"
#include "core/engine/runtime/step_program.h"
#include "core/io/simulated_card.h"
#include "core/station/machine.h"

namespace sheetline::bench {

using TClock = std::chrono::steady_clock;

constexpr int kEdges = 10000;

// Follows input `in` on output `out`.
inline std::string FollowProgram(int in, int out) {
  const std::string input = std::to_string(in);
  const std::string output = std::to_string(out);
  return "Program: Follow start Top, 0\n"
         "Label: Top\n"
         "  CondAInpOn: " +
         input +
         "\n"
         "  DoAOutOn: " +
         output +
         "\n"
         "  CondAInpOff: " +
         input +
         "\n"
         "  DoAOutOff: " +
         output +
         "\n"
         "  Goto: Top\n";
}

// `busy` programs counting flat out, and `ticking` ones that count once every 10 ms.
inline std::string LoadPrograms(int busy, int ticking) {
  std::string text;
  for (int i = 0; i < busy; ++i) {
    const std::string n = std::to_string(i);
    text += "Program: Busy" + n + " start B" + n + ", 0\nLabel: B" + n + "\n  Calc: p b" + n + "? + 1\n  Goto: B" + n +
            "\n  Double: b" + n + "?=0\n";
  }
  for (int i = 0; i < ticking; ++i) {
    const std::string n = std::to_string(i);
    text += "Program: Tick" + n + " start T" + n + ", 10\nLabel: T" + n + "\n  Calc: p t" + n + "? + 1\n  Repeat:\n" +
            "  Double: t" + n + "?=0\n";
  }
  return text;
}

inline void Report(benchmark::State& state, std::vector<double> micros) {
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  state.counters["max_us"] = micros.back();
}

// `change(level)` sets the input; `switched(level)` waits for the output and returns
// when it switched. The times from just before each change, each a random 0 to
// `gap_us` after the last reaction.
template <class TChange, class TSwitched>
std::vector<double> Edges(int edges, TChange change, TSwitched switched, unsigned gap_us = 1000) {
  std::mt19937 random(7);
  std::vector<double> micros;
  micros.reserve(static_cast<std::size_t>(edges));
  bool level = false;
  for (int edge = 0; edge < edges; ++edge) {
    std::this_thread::sleep_for(std::chrono::microseconds(random() % gap_us));
    level = !level;
    const TClock::time_point set = TClock::now();
    change(level);
    micros.push_back(std::chrono::duration<double, std::micro>(switched(level) - set).count());
  }
  return micros;
}

// The output as the program switches it, with the time it did.
class TOutputWatch {
 public:
  TOutputWatch(TMachine& machine, int out) {
    machine.Io().OutputObserver = [this, out](int bit, bool on) {
      if (bit != out) return;
      const std::lock_guard lock(Mutex);
      Output = on;
      At = TClock::now();
      Changed.notify_all();
    };
  }
  TClock::time_point Wait(bool level) {
    std::unique_lock lock(Mutex);
    Changed.wait(lock, [&] { return Output == level; });
    return At;
  }

 private:
  std::mutex Mutex;
  std::condition_variable Changed;
  bool Output = false;
  TClock::time_point At;
};

// The follower (and `load`) running on the machine while `edges` reactions are taken
// on the simulated card; the programs react at `priority` (see
// TAllSteps::ReactionPriority).
inline std::vector<double> SimulatedReactions(TMachine& machine, int in, int out, const std::string& load, int edges,
                                              int priority = 0) {
  TOutputWatch watch(machine, out);
  auto steps = std::make_shared<TAllSteps>(machine.Commands());
  steps->ReactionPriority = priority;
  steps->LoadFromText(FollowProgram(in, out) + load);
  steps->RestartAll();
  steps->ForEachProgram([](TStepProgram& program) { program.StartAndRun(); });
  std::vector<double> micros = Edges(
      edges, [&](bool level) { machine.Simulated()->SetInput(in, level); },
      [&](bool level) { return watch.Wait(level); });
  steps->TerminateAll();
  machine.Io().OutputObserver = nullptr;
  return micros;
}

}  // namespace sheetline::bench
