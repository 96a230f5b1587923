#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "core/engine/steps/component_access.h"

namespace sheetline {

// A numeric component's or check box's value as program threads see it: a copy the
// component keeps up to date on the GUI thread, read from any thread without waiting;
// a value a program sets is handed to the component's thread and never waited for.
class TComponentCell final : public TComponentValue, public std::enable_shared_from_this<TComponentCell> {
 public:
  // `rule` turns a value a program writes into the one the component takes, which is
  // also what the program reads back; without one the value is taken as written.
  TComponentCell(QObject* component, std::function<void(double)> set, std::function<double(double)> rule = {})
      : Component(component), Set(std::move(set)), Rule(std::move(rule)) {}

  double GetValue() const override { return Value.load(); }
  void SetValue(double value) override;

  // On the component's thread: its value changed.
  void Publish(double value) { Value.store(value); }
  // On the component's thread, before it goes: values set later are not handed over.
  void Detach();

 private:
  std::atomic<double> Value{0};
  // A hand-over is on its way: nothing more is posted until the GUI thread took it.
  std::atomic<bool> Pending{false};
  // Guards Component against the component going while a value is posted to it.
  std::mutex Mutex;
  std::atomic<QObject*> Component;
  const std::function<void(double)> Set;
  const std::function<double(double)> Rule;
};

}  // namespace sheetline
