#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "core/errorlog/error_log.h"

namespace sheetline {

// The error log's thread where there is no window: takes the log's messages and
// handles them on a thread of its own, in posting order.
class THeadlessErrorLog final : public TMessageReceiver {
 public:
  explicit THeadlessErrorLog(TErrorLog& errors);
  // Handles what was posted before it ends.
  ~THeadlessErrorLog() override;

  void Receive(int message_number, std::uint16_t w, std::int32_t l) override;

 private:
  void Run();

  TErrorLog& Errors;
  std::mutex Mutex;
  std::condition_variable Posted;
  std::deque<int> Messages;
  bool Ending = false;
  std::thread Thread;
};

}  // namespace sheetline
