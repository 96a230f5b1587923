// What the polls of "Input/Output" (500 ms) and "Counters" (300 ms) cost the GUI thread:
// its CPU time (the benchmark's CPU column) over three seconds of its loop with both
// windows shown, against the same loop with one plain, idle window shown.
//   build/bench/io_window_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include "core/io/counters.h"
#include "core/io/simulated_card.h"
#include "ui/io/counters_window.h"
#include "ui/io/io_window.h"

namespace {

using namespace sheetline;

constexpr int kRunMs = 3000;

void RunLoop() {
  QEventLoop loop;
  QTimer::singleShot(kRunMs, &loop, &QEventLoop::quit);
  loop.exec();
}

void BM_IdleWindow(benchmark::State& state) {
  QWidget window;
  window.resize(760, 240);
  window.show();
  for (auto _ : state) RunLoop();
}
BENCHMARK(BM_IdleWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_InputOutputAndCountersShown(benchmark::State& state) {
  const QTemporaryDir folder;
  TSimulatedCard card;
  TCounters counters(card);
  TIoBits bits(card, folder.filePath("ionames.txt").toStdString(), folder.filePath("posnames.txt").toStdString());
  TFormIO window(bits, counters);
  window.show();
  window.Counters->show();
  for (auto _ : state) RunLoop();
}
BENCHMARK(BM_InputOutputAndCountersShown)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
