// A click on the main window's "Cut" while programs count flat out beside the station:
// another thread, as the operator's hand, presses and releases the button at a random
// 0-20 ms after the last click and takes the time until the GUI thread has handled the
// click (which starts the "Cut" program) and painted the button released. The
// windows are shown on the offscreen platform and idle in their event loop between
// clicks, as on the machine. The argument is the number of busy programs; 0 is the floor.
//   QT_QPA_PLATFORM=offscreen build/bench/click_bench
#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPushButton>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>

#include "core/engine/model/all_steps.h"
#include "core/engine/runtime/step_program.h"
#include "demo_station.h"
#include "reactions.h"
#include "ui/components/windows/named_controls.h"
#include "ui/editor/prog_window.h"
#include "ui/panels/prg_simu_window.h"
#include "ui/station/station_windows.h"

namespace {

using namespace sheetline;
using namespace sheetline::bench;

constexpr int kClicks = 300;

// The end of each click on the GUI thread, told to the clicking thread.
class TClickDone {
 public:
  void Tell() {
    const std::lock_guard lock(Mutex);
    Done = true;
    At = TClock::now();
    Told.notify_all();
  }
  TClock::time_point Wait() {
    std::unique_lock lock(Mutex);
    Told.wait(lock, [&] { return Done; });
    Done = false;
    return At;
  }

 private:
  std::mutex Mutex;
  std::condition_variable Told;
  bool Done = false;
  TClock::time_point At;
};

// A press and a release on the GUI thread. The button paints itself pressed and
// released as it takes them (a push button repaints at once, not at the next paint
// event), and runs its click before the release returns: handled and painted.
void Click(QPushButton* button, TClickDone& done) {
  const QPointF at(button->width() / 2.0, button->height() / 2.0);
  const QPointF global = button->mapToGlobal(at);
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, at, global, Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &event);
  }
  done.Tell();
}

void BM_ClickWhileProgramsRun(benchmark::State& state) {
  TDemoStation demo(LoadPrograms(static_cast<int>(state.range(0)), 0));
  TStationWindows& windows = demo.Windows();
  windows.Main().show();
  windows.Editor().Steps().ForEachProgram([](TStepProgram& program) {
    if (program.Id.rfind("Busy", 0) == 0) program.StartAndRun();
  });
  auto* cut = FindControl<QPushButton>(windows.Main(), "ButtonCut");
  TClickDone done;
  QApplication::processEvents();
  for (auto _ : state) {
    std::vector<double> micros;
    QEventLoop loop;
    std::thread hand([&] {
      std::mt19937 random(7);
      for (int click = 0; click < kClicks; ++click) {
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        const TClock::time_point pressed = TClock::now();
        QMetaObject::invokeMethod(cut, [cut, &done] { Click(cut, done); }, Qt::QueuedConnection);
        micros.push_back(std::chrono::duration<double, std::micro>(done.Wait() - pressed).count());
      }
      QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    hand.join();
    Report(state, micros);
  }
}
BENCHMARK(BM_ClickWhileProgramsRun)->Arg(0)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
