#pragma once

#include <QObject>
#include <mutex>
#include <utility>

namespace sheetline {

// Posts a call to the thread of a context object (the GUI thread) and returns at once.
class THandOver {
 public:
  template <class TCall>
  static void Post(QObject* context, TCall call) {
    const std::lock_guard posting(Mutex());
    QMetaObject::invokeMethod(
        context,
        [call = std::move(call)]() mutable {
          { const std::lock_guard taken(Mutex()); }
          call();
        },
        Qt::QueuedConnection);
  }

 private:
  // Debian's Qt queues a call for another thread under a lock that ThreadSanitizer
  // does not see, so the call's data and its release look like races to it. A thread
  // posting a call holds this mutex while it posts; the call takes it for a moment
  // before it reads anything: then the hand-over is one that ThreadSanitizer sees.
  // Nobody holds it longer than a post.
  static std::mutex& Mutex();
};

// Posts `call` to the thread of `context` (the GUI thread) and returns at once.
template <class TCall>
void PostToThreadOf(QObject* context, TCall call) {
  THandOver::Post(context, std::move(call));
}

}  // namespace sheetline
