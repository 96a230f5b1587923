/*
 * Times a 1 ms timer's ticks in a local event loop.
 */
#include "gui_ticks.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>

namespace sheetline::bench {

double LongestTickGap(const std::function<bool()>& done) {
  QEventLoop loop;
  QElapsedTimer clock;
  clock.start();
  qint64 last = 0, longest = 0;
  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    // The first gap counts from the clock's start; time spent in `done` falls into the next gap,
    // as `now` is taken before it.
    longest = std::max(longest, now - last);
    last = now;
    if (done()) loop.quit();
  });
  tick.start(1);
  loop.exec();
  return static_cast<double>(longest) / 1e6;
}

}  // namespace sheetline::bench
