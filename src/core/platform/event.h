#pragma once

#include <string>

namespace sheetline {

// An automatically resetting event: Set wakes one wait (or the next one), which
// consumes it. It is a file descriptor that is readable while the event is set, so
// that the card driver can wait for a bit and for the program's event at once.
class TEvent {
 public:
  explicit TEvent(std::string name);
  ~TEvent();
  TEvent(const TEvent&) = delete;
  TEvent& operator=(const TEvent&) = delete;

  void Set();
  void Reset();
  // True when the event was set, false when `ms` milliseconds passed first;
  // a negative time waits until the event is set.
  bool Wait(int ms);
  // Waits for this event or for `other_fd` to become readable (a negative one is never
  // looked at); the event, when it ended the wait, is consumed.
  enum class TWake { Event, Other, TimeOut };
  TWake WaitWith(int other_fd, int ms);
  // Readable while the event is set; what the card driver's waits are given.
  int Handle() const { return Fd; }

  // For diagnostics: "Program" + the program's name + "Event".
  const std::string Name;

 private:
  int Fd;
};

}  // namespace sheetline
