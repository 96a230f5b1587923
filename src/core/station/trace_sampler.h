#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/engine/trace/trace_recorder.h"

namespace sheetline {

class TAllSteps;
class TCardDriver;
class TComponentValue;
class TCounters;
class TStepBasic;

// What the recorder is told at a period rather than at a change: the counter rows, the
// measures, the program parameters and the chosen window components, each recorded
// when it differs from its last record; and, on a card that can't tell its changes,
// the bits. Its own thread, which waits for no program and no window; while no
// program of the list runs, it samples five times a second only.
class TTraceSampler {
 public:
  struct TParts {
    TTraceRecorder& Recorder;
    TCardDriver& Card;
    TCounters& Counters;
    std::shared_ptr<TAllSteps> Programs;
    // Read the bits at every period: the card does not record them.
    bool PollBits = false;
    std::chrono::milliseconds Period{10};
    // Told once when the ring is full and its oldest records go.
    std::function<void(const std::string&)> Report;
  };

  explicit TTraceSampler(TParts parts);
  ~TTraceSampler();
  TTraceSampler(const TTraceSampler&) = delete;
  TTraceSampler& operator=(const TTraceSampler&) = delete;

  // The window components to sample, as "Window.Component" ("Component" searches every
  // window). Once it returns, no round is still looking up or reading the old ones.
  void SetComponents(const std::vector<std::string>& names);
  // One round, as the thread makes it at every period; one at a time.
  void Sample();

 private:
  struct TComponent {
    std::string Window;
    std::string Name;
    int Index = 0;
    std::shared_ptr<TComponentValue> Value;
  };

  void Run();
  void Note(TTraceKind kind, int index, double value);
  void SampleParameters();
  void SampleComponents();
  void SampleBits();

  TParts Parts;
  // Held through a round: what follows is the rounds' own.
  std::mutex RoundMutex;
  // The last value recorded of each sampled signal.
  std::map<TTraceSignal, double> Last;
  // The parameter steps and their names, found again when the lines change.
  std::uint64_t ParametersOf = ~std::uint64_t{0};
  std::vector<std::pair<int, const TStepBasic*>> Parameters;
  std::mutex ComponentsMutex;
  std::vector<TComponent> Components;
  bool WrapTold = false;

  std::mutex StopMutex;
  std::condition_variable StopChanged;
  bool Stopping = false;
  std::thread Thread;
};

}  // namespace sheetline
