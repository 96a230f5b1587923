#pragma once

#include <QObject>
#include <functional>
#include <mutex>

#include "core/platform/message_receiver.h"
#include "ui/components/hand_over/hand_over.h"

namespace sheetline {

// Takes messages on any thread without waiting and hands them, in posting order, to
// `handle` on the thread of `context` (a window's: the GUI thread). The window detaches
// it before it goes; messages that come later are dropped.
class TQueuedReceiver final : public TMessageReceiver {
 public:
  using THandler = std::function<void(int message_number, std::uint16_t w, std::int32_t l)>;

  TQueuedReceiver(QObject* context, THandler handle) : Context(context), Handle(std::move(handle)) {}

  void Receive(int message_number, std::uint16_t w, std::int32_t l) override {
    const std::lock_guard lock(Mutex);
    if (!Context) return;
    PostToThreadOf(Context, [handle = Handle, message_number, w, l] { handle(message_number, w, l); });
  }

  // On the context's thread, before the context is destroyed.
  void Detach() {
    const std::lock_guard lock(Mutex);
    Context = nullptr;
  }

 private:
  std::mutex Mutex;
  QObject* Context;
  const THandler Handle;
};

}  // namespace sheetline
