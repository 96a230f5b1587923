// How the GUI thread keeps up while programs report into the open "Errors" window:
// eight threads file 10 000 entries each; a timer of 1 ms on the GUI thread records the
// longest gap between its ticks until the log file holds every entry. The same timer
// on an idle GUI thread is the base line.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <fstream>
#include <thread>
#include <vector>

#include "core/errorlog/error_log.h"
#include "gui_ticks.h"
#include "ui/errorlog/errors_window.h"

namespace {

using namespace sheetline;
using bench::LongestTickGap;

constexpr int kThreads = 8;
constexpr int kEach = 10000;

long LinesIn(const std::string& path) {
  std::ifstream file(path);
  return std::count(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>(), '\n');
}

void BM_GuiTickGapIdle(benchmark::State& state) {
  double longest = 0;
  for (auto _ : state) {
    QElapsedTimer run;
    run.start();
    longest = std::max(longest, LongestTickGap([&] { return run.elapsed() > 500; }));
  }
  state.counters["longest_gap_ms"] = longest;
}
BENCHMARK(BM_GuiTickGapIdle)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_GuiTickGapWhileEightThreadsReport(benchmark::State& state) {
  double longest = 0;
  for (auto _ : state) {
    QTemporaryDir folder;
    TErrorLog log(folder.filePath("errorlog.txt").toStdString());
    log.StampFunction = [] { return std::string("240131 075902.07"); };
    TCommError* category = nullptr;
    log.AddCategory(category, "cr", "Creasing", false, true, true);
    TErrors window(log);
    window.show();
    std::vector<std::thread> reporters;
    for (int t = 0; t < kThreads; ++t)
      reporters.emplace_back([category, t] {
        for (int i = 0; i < kEach; ++i) category->Report(std::to_string(t) + "/" + std::to_string(i));
      });
    longest = std::max(longest, LongestTickGap([&] { return LinesIn(log.LogFileName) == kThreads * kEach; }));
    for (std::thread& reporter : reporters) reporter.join();
  }
  state.counters["longest_gap_ms"] = longest;
}
BENCHMARK(BM_GuiTickGapWhileEightThreadsReport)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
