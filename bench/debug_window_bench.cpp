// The debugger window of a program that steps flat out, with "All" checked: the steps
// are handed to the GUI thread one call at a time, at most one line shown a frame.
// Measured for one second of the GUI thread's loop: the calls posted to it and the
// lines it showed per second (against the 10 of the 100 ms poll), the calls still
// queued when the program stops, the GUI thread's CPU time (the benchmark's CPU
// column), the longest gap between ticks of a 1 ms timer on the GUI thread, and the
// program's own steps per second; the same with the window closed as the base line.
//   build/bench/debug_window_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QItemSelectionModel>
#include <algorithm>
#include <memory>

#include "core/engine/model/all_steps.h"
#include "core/engine/runtime/step_program.h"
#include "core/station/machine.h"
#include "gui_ticks.h"
#include "ui/components/painted/check_box_ini.h"
#include "ui/components/windows/named_controls.h"
#include "ui/editor/debug_window.h"
#include "ui/editor/outline_view.h"

namespace {

using namespace sheetline;

// The window a debugger opens over.
class TDebugOwner : public QWidget, public TDebuggerPlace {};

constexpr qint64 kRunMs = 1000;

// Counts the calls handed to the application object: that is how program threads
// reach the GUI thread.
class TCallCounter : public QObject {
 public:
  TCallCounter() { qApp->installEventFilter(this); }
  ~TCallCounter() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* target, QEvent* event) override {
    if (target == qApp && event->type() == QEvent::MetaCall) ++Calls;
    return false;
  }
  long Calls = 0;
};

void RunCounting(benchmark::State& state, bool debugger_open) {
  static TMachine machine;
  auto steps = std::make_shared<TAllSteps>(machine.Commands());
  steps->LoadFromText(
      "Program: Loop start Top, 0\n"
      "Label: Top\n"
      "  Calc: p n? + 1\n"
      "  Goto: Top\n"
      "  Double: n?=0\n");
  TStepProgram& program = *steps->FindProgram("Loop");
  TStepBasic& counted = *steps->Line(steps->IndexOfId("n?")).Step;
  TDebugWindows debuggers;
  steps->SetDebuggers(&debuggers);
  TDebugOwner owner;
  long shown = 0;
  if (debugger_open) {
    program.OpenDebugger(&owner);
    auto* window = owner.findChild<TFormDebug*>();
    FindControl<TvCheckBox>(*window, "CBStep")->setChecked(true);
    QObject::connect(FindControl<TProgOutlineView>(*window, "Outline")->selectionModel(),
                     &QItemSelectionModel::currentChanged, [&] { ++shown; });
  }
  double longest = 0, calls = 0, left = 0, steps_per_s = 0, shown_per_s = 0;
  for (auto _ : state) {
    program.StartAndRun();
    TCallCounter counter;
    shown = 0;
    const double before = counted.GetValue();
    QElapsedTimer run;
    run.start();
    longest = std::max(longest, bench::LongestTickGap([&] { return run.elapsed() > kRunMs; }));
    steps_per_s = (counted.GetValue() - before) * 2 * 1000.0 / kRunMs;  // two steps a round
    calls = static_cast<double>(counter.Calls) * 1000.0 / kRunMs;
    shown_per_s = static_cast<double>(shown) * 1000.0 / kRunMs;
    program.Stop();
    while (!program.IsHolding()) QApplication::processEvents();
    const long before_drain = counter.Calls;
    QApplication::processEvents();
    left = static_cast<double>(counter.Calls - before_drain);
  }
  steps->TerminateAll();
  state.counters["calls_per_s"] = calls;
  state.counters["shown_per_s"] = shown_per_s;
  state.counters["left_queued"] = left;
  state.counters["longest_gap_ms"] = longest;
  state.counters["steps_per_s"] = steps_per_s;
}

void BM_WindowClosed(benchmark::State& state) { RunCounting(state, false); }
BENCHMARK(BM_WindowClosed)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_AllChecked(benchmark::State& state) { RunCounting(state, true); }
BENCHMARK(BM_AllChecked)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
