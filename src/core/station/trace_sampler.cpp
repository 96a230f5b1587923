/*
 * Samples values on a thread of its own and records each only when it changed. Run makes a round
 * per period through Sample, and every value passes through Note, which compares it with Last.
 * RoundMutex keeps a round called from outside apart from the thread's; SetComponents takes only
 * ComponentsMutex, so it can wait for the component part of a round.
 */
#include "core/station/trace_sampler.h"

#include <algorithm>
#include <cmath>
#include <shared_mutex>
#include <unordered_set>

#include "core/engine/model/all_steps.h"
#include "core/engine/steps/component_access.h"
#include "core/engine/steps/step_basic.h"
#include "core/io/card_driver.h"
#include "core/io/counters.h"

namespace sheetline {
namespace {

// 6 gates of 8 bits: bits 0 to 47.
constexpr int kGates = 6;
constexpr auto kIdlePeriod = std::chrono::milliseconds(200);

// NaN differs from itself under ==, so a value that stays NaN would otherwise be recorded at every
// round.
bool SameValue(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

}  // namespace

TTraceSampler::TTraceSampler(TParts parts) : Parts(std::move(parts)) {
  Thread = std::thread([this] { Run(); });
}

TTraceSampler::~TTraceSampler() {
  {
    // Set under the mutex, so the stop can't slip between Run's test and its wait.
    const std::lock_guard lock(StopMutex);
    Stopping = true;
  }
  StopChanged.notify_all();
  Thread.join();
}

// Splits at the first dot: "Main.Speed" gives window "Main" and name "Speed", "Speed" an empty
// window. Values are looked up in the next round.
void TTraceSampler::SetComponents(const std::vector<std::string>& names) {
  std::vector<TComponent> components;
  for (const std::string& name : names) {
    const std::size_t dot = name.find('.');
    TComponent component;
    component.Index = Parts.Recorder.NameIndex(name);
    component.Window = dot == std::string::npos ? std::string() : name.substr(0, dot);
    component.Name = dot == std::string::npos ? name : name.substr(dot + 1);
    components.push_back(std::move(component));
  }
  const std::lock_guard lock(ComponentsMutex);
  Components = std::move(components);
}

void TTraceSampler::Run() {
  std::unique_lock lock(StopMutex);
  while (!Stopping) {
    lock.unlock();
    Sample();
    lock.lock();
    // While no program runs, only the card's counters and the operator change what
    // is sampled: a few rounds a second see them, and the station sleeps meanwhile.
    const bool idle = Parts.Programs && Parts.Programs->RunningPrograms.load(std::memory_order_relaxed) == 0;
    // A period of 10 ms becomes 200 when idle; one of 500 stays. The predicate also catches a stop
    // asked for during the round.
    StopChanged.wait_for(lock, idle ? std::max(Parts.Period, kIdlePeriod) : Parts.Period, [this] { return Stopping; });
  }
}

void TTraceSampler::Note(TTraceKind kind, int index, double value) {
  // A signal's first value is always recorded: 5, 5, 7 makes two records.
  const auto [last, added] = Last.try_emplace({kind, index}, value);
  if (!added && SameValue(last->second, value)) return;
  last->second = value;
  Parts.Recorder.Record(kind, index, value);
}

void TTraceSampler::Sample() {
  const std::lock_guard round(RoundMutex);
  // Recorded by row; the card's counter number is asked for anew each round.
  for (int row = 0; row < TCounters::kRows; ++row)
    Note(TTraceKind::Counter, row, Parts.Card.ReadCounter(Parts.Counters.CounterNumber(row)));
  for (int i = 0; i < TCounters::kMeasures; ++i) Note(TTraceKind::Measure, i, Parts.Counters.ReadMeasure(i));
  SampleParameters();
  SampleComponents();
  if (Parts.PollBits) SampleBits();
  const TTraceRecorder& recorder = Parts.Recorder;
  // A ring exactly full has lost nothing yet, hence the strict comparison.
  if (!WrapTold && recorder.Written() > recorder.Capacity() && Parts.Report) {
    WrapTold = true;
    Parts.Report("Trace: the ring of " + std::to_string(recorder.Capacity()) +
                 " records is full; the oldest records are dropped from now on");
  }
}

void TTraceSampler::SampleParameters() {
  if (!Parts.Programs) return;
  TAllSteps& steps = *Parts.Programs;
  // Held through the reads as well: Parameters keeps bare pointers to steps of these lines.
  std::shared_lock lines(steps.LinesLock);
  if (steps.Changes() != ParametersOf) {
    ParametersOf = steps.Changes();
    Parameters.clear();
    std::unordered_set<int> named;
    for (int i = 0; i < steps.Count(); ++i) {
      const TStepBasic* step = steps.Line(i).Step.get();
      if (!step || step->Id.find('?') == std::string::npos) continue;
      // The first line of a name is the parameter the programs compute with.
      const int name = Parts.Recorder.NameIndex(step->Id);
      if (named.insert(name).second) Parameters.emplace_back(name, step);
    }
  }
  for (const auto& [name, step] : Parameters) Note(TTraceKind::Parameter, name, step->GetValue());
}

void TTraceSampler::SampleComponents() {
  const std::lock_guard lock(ComponentsMutex);
  TComponentAccess* access = Parts.Programs ? Parts.Programs->Components() : nullptr;
  for (TComponent& component : Components) {
    // A component not found is looked up again each round, so it may appear later; once found, it
    // is kept.
    if (!component.Value && access) {
      int window = -1, index = -1;
      component.Value = access->FindComponentOnForm(component.Window, component.Name, window, index);
    }
    if (component.Value) Note(TTraceKind::Component, component.Index, component.Value->GetValue());
  }
}

// States 5 from gate 1 set bits 8 and 10.
void TTraceSampler::SampleBits() {
  for (int gate = 0; gate < kGates; ++gate) {
    const int states = Parts.Card.GetGate(gate);
    for (int j = 0; j < 8; ++j) Note(TTraceKind::Bit, gate * 8 + j, (states >> j) & 1);
  }
}

}  // namespace sheetline
