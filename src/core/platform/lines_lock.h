#pragma once

#include <pthread.h>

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

 private:
  pthread_rwlock_t Lock;
};

}  // namespace sheetline
