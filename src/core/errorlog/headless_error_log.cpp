/*
 * Hands message numbers from the posting threads to one worker thread through a queue that the
 * mutex guards.
 */
#include "core/errorlog/headless_error_log.h"

namespace sheetline {

THeadlessErrorLog::THeadlessErrorLog(TErrorLog& errors) : Errors(errors), Thread([this] { Run(); }) {}

THeadlessErrorLog::~THeadlessErrorLog() {
  {
    const std::lock_guard lock(Mutex);
    Ending = true;
  }
  Posted.notify_one();
  Thread.join();
}

void THeadlessErrorLog::Receive(int message_number, std::uint16_t, std::int32_t) {
  {
    const std::lock_guard lock(Mutex);
    Messages.push_back(message_number);
  }
  Posted.notify_one();
}

void THeadlessErrorLog::Run() {
  std::unique_lock lock(Mutex);
  for (;;) {
    Posted.wait(lock, [this] { return Ending || !Messages.empty(); });
    // Woken with an empty queue means Ending is set, so whatever was still queued has been
    // handled.
    if (Messages.empty()) return;
    const int message = Messages.front();
    Messages.pop_front();
    // Released during handling, so a HandleMessage that posts again doesn't deadlock in Receive.
    lock.unlock();
    Errors.HandleMessage(message);
    lock.lock();
  }
}

}  // namespace sheetline
