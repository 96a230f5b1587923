// The reaction (see reactions.h) with the station running as an operator has it: the
// demo's programs, the main window and Input/Output shown on the offscreen platform and
// polling the card. The GUI thread runs its events while another thread takes the
// edges, on bits the demo leaves alone.
#include <QApplication>
#include <QEventLoop>
#include <thread>

#include "core/station/station.h"
#include "demo_station.h"
#include "reactions.h"
#include "ui/io/io_window.h"
#include "ui/panels/prg_simu_window.h"
#include "ui/station/station_windows.h"

namespace {

using namespace sheetline;
using namespace sheetline::bench;

void BM_WithWindows(benchmark::State& state) {
  TDemoStation demo;
  TStationWindows& windows = demo.Windows();
  windows.Main().show();
  windows.Io().show();
  for (auto _ : state) {
    std::vector<double> micros;
    QEventLoop loop;
    std::thread edges([&] {
      micros = SimulatedReactions(demo.Station().Machine(), 40, 47, {}, kEdges);
      QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    edges.join();
    Report(state, micros);
  }
}
BENCHMARK(BM_WithWindows)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
