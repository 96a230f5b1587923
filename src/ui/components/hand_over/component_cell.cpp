#include "ui/components/hand_over/component_cell.h"

#include <QCoreApplication>
#include <QThread>

#include "ui/components/hand_over/hand_over.h"

namespace sheetline {

void TComponentCell::SetValue(double written) {
  const double value = Rule ? Rule(written) : written;
  // The program that set it reads it back at once, as it would read the component.
  Value.store(value);
  // Components live on the GUI thread, which alone makes and ends them.
  if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
    if (Component.load()) Set(value);
    return;
  }
  // One hand-over at a time, which sets the latest value: a program setting the value
  // flat out never fills the GUI thread's queue.
  if (Pending.exchange(true)) return;
  const std::lock_guard lock(Mutex);
  QObject* component = Component.load();
  if (!component) return;
  PostToThreadOf(component, [cell = weak_from_this()] {
    const std::shared_ptr<TComponentCell> alive = cell.lock();
    if (!alive) return;
    {
      const std::lock_guard taken(alive->Mutex);
      alive->Pending = false;
    }
    alive->Set(alive->Value.load());
  });
}

void TComponentCell::Detach() {
  const std::lock_guard lock(Mutex);
  Component = nullptr;
}

}  // namespace sheetline
