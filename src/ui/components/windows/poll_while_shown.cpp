/*
 * Starts and stops a timer from a window's show and hide events, through an event filter that the
 * window owns.
 */
#include "ui/components/windows/poll_while_shown.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace sheetline {
namespace {

class TPollWhileShown : public QObject {
 public:
  TPollWhileShown(QWidget* window, QTimer* timer) : QObject(window), Timer(timer) {}

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) Timer->start();
    if (event->type() == QEvent::Hide) Timer->stop();
    // False passes the event on, so the window still handles it itself.
    return false;
  }

 private:
  QTimer* const Timer;
};

}  // namespace

// A window already on show gets its timer started only by its next show event.
void PollWhileShown(QWidget* window, QTimer* timer) { window->installEventFilter(new TPollWhileShown(window, timer)); }

}  // namespace sheetline
