#include "ui/components/windows/poll_while_shown.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace sheetline {
namespace {

class TPollWhileShown : public QObject {
 public:
  TPollWhileShown(QWidget* window, QTimer* timer) : QObject(window), Timer(timer) {}

  bool eventFilter(QObject*, QEvent* event) override {
    if (!Timer) return false;
    if (event->type() == QEvent::Show) Timer->start();
    if (event->type() == QEvent::Hide) Timer->stop();
    return false;
  }

 private:
  // A timer that goes before its window leaves the window's last events alone.
  const QPointer<QTimer> Timer;
};

}  // namespace

// A window already on show gets its timer started only by its next show event.
void PollWhileShown(QWidget* window, QTimer* timer) { window->installEventFilter(new TPollWhileShown(window, timer)); }

}  // namespace sheetline
