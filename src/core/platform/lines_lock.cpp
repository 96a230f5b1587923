/*
 * Builds a lock interface on a pthread readers-writer lock and counts the writers that are
 * waiting.
 */
#include "core/platform/lines_lock.h"

namespace sheetline {

TLinesLock::TLinesLock() {
  pthread_rwlockattr_t attributes;
  pthread_rwlockattr_init(&attributes);
  // With this kind a thread must not take the shared side twice: a writer waiting in between would
  // block both for good.
  pthread_rwlockattr_setkind_np(&attributes, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
  pthread_rwlock_init(&Lock, &attributes);
  pthread_rwlockattr_destroy(&attributes);
}

TLinesLock::~TLinesLock() { pthread_rwlock_destroy(&Lock); }

void TLinesLock::lock() {
  ++WaitingWriters;
  if (OnWriterWaiting) OnWriterWaiting();
  pthread_rwlock_wrlock(&Lock);
  --WaitingWriters;
}
void TLinesLock::unlock() { pthread_rwlock_unlock(&Lock); }
void TLinesLock::lock_shared() { pthread_rwlock_rdlock(&Lock); }
void TLinesLock::unlock_shared() { pthread_rwlock_unlock(&Lock); }

}  // namespace sheetline
