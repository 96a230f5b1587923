// The program outline at 100 000 lines: rebuilding the view from the lines, and
// updating one row's text, against a bare Qt model reset of as many rows shown in the
// same kind of view, in the same run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStringListModel>
#include <QTreeView>

#include "core/engine/model/all_steps.h"
#include "core/station/machine.h"
#include "ui/editor/outline_view.h"

namespace {

using namespace sheetline;

constexpr int kPrograms = 1000;
constexpr int kStepsEach = 99;

// 1000 programs of 99 steps: 100 000 lines with the headers and the end marker.
const std::string& ProgramText() {
  static const std::string text = [] {
    std::string out;
    for (int p = 0; p < kPrograms; ++p) {
      out += "Program: P" + std::to_string(p) + ", 10\n";
      for (int s = 0; s < kStepsEach; ++s) out += "  Calc: p n? + 1\n";
    }
    return out;
  }();
  return text;
}

// The view shown on the program file, as the editor shows it.
struct TShownOutline {
  TShownOutline() {
    Steps.LoadFromText(ProgramText());
    View.resize(600, 400);
    View.show();
    View.SetSteps(&Steps);
  }
  TMachine Machine;
  TAllSteps Steps{Machine.Commands()};
  TProgOutlineView View;
};

void BM_OutlineRebuild(benchmark::State& state) {
  TShownOutline shown;
  TProgOutlineView& view = shown.View;
  for (auto _ : state) {
    view.Outline().Rebuild();
    view.ShowSelection();
    QApplication::processEvents();
  }
  state.counters["lines"] = shown.Steps.Count();
}
BENCHMARK(BM_OutlineRebuild)->Unit(benchmark::kMillisecond);

void BM_OutlineUpdateOneRow(benchmark::State& state) {
  TShownOutline shown;
  TProgOutlineView& view = shown.View;
  int row = 0;
  for (auto _ : state) {
    view.Outline().SetItemText(50000 + (row++ % 1000), "Calc: p m? + 2");
    QApplication::processEvents();
  }
}
BENCHMARK(BM_OutlineUpdateOneRow)->Unit(benchmark::kMicrosecond);

void BM_BareModelReset(benchmark::State& state) {
  QStringList lines;
  for (int i = 0; i < kPrograms * (kStepsEach + 1) + 1; ++i) lines.append("Calc: p n? + 1");
  QStringListModel model;
  QTreeView view;
  view.setUniformRowHeights(true);
  view.setModel(&model);
  view.resize(600, 400);
  view.show();
  for (auto _ : state) {
    model.setStringList(lines);
    view.scrollToBottom();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_BareModelReset)->Unit(benchmark::kMillisecond);

}  // namespace
