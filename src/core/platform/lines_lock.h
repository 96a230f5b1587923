#pragma once

#include <pthread.h>

#include <atomic>
#include <functional>

namespace sheetline {

// A readers-writer lock that lets a waiting writer in before new readers: program
// threads hold it shared for many steps in a row, and the editor must still get it.
class TLinesLock {
 public:
  TLinesLock();
  ~TLinesLock();
  TLinesLock(const TLinesLock&) = delete;
  TLinesLock& operator=(const TLinesLock&) = delete;

  void lock();
  void unlock();
  void lock_shared();
  void unlock_shared();
  // Whether someone waits for the exclusive side: readers in a long wait let go.
  bool WriterWaiting() const { return WaitingWriters.load() > 0; }
  // Called by a writer that is about to wait, after WriterWaiting has turned true:
  // it asks the readers that wait for something else to let go.
  std::function<void()> OnWriterWaiting;

 private:
  pthread_rwlock_t Lock;
  std::atomic<int> WaitingWriters{0};
};

}  // namespace sheetline
