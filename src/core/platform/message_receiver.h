#pragma once

#include <cstdint>

namespace sheetline {

// A window that takes posted messages. Receive is called on a program thread and
// must not block: a window queues the message for its own thread.
class TMessageReceiver {
 public:
  virtual ~TMessageReceiver() = default;

  virtual void Receive(int message_number, std::uint16_t w, std::int32_t l) = 0;
};

}  // namespace sheetline
