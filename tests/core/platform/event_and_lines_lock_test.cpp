#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "core/platform/event.h"
#include "core/platform/lines_lock.h"
#include "core/platform/process_limits.h"

namespace sheetline {
namespace {

// An event and another descriptor waited for together: which one ended the wait,
// and the event consumed only when it did.
TEST(Event, WaitsForItselfOrAnotherDescriptor) {
  TEvent event("ProgramTestEvent");
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  EXPECT_EQ(event.WaitWith(pipe_ends[0], 10), TEvent::TWake::TimeOut);
  ASSERT_EQ(::write(pipe_ends[1], "x", 1), 1);
  EXPECT_EQ(event.WaitWith(pipe_ends[0], 10), TEvent::TWake::Other);
  event.Set();
  EXPECT_EQ(event.WaitWith(-1, 10), TEvent::TWake::Event);
  EXPECT_FALSE(event.Wait(0)) << "consumed by the wait that it ended";
  std::thread setter([&] { event.Set(); });
  EXPECT_TRUE(event.Wait(-1));
  setter.join();
  ::close(pipe_ends[0]);
  ::close(pipe_ends[1]);
}

// Once the station raised its limit of open files above 1024, events stand above it:
// the descriptors below stay for select(), which libmodbus waits with.
TEST(Event, LeavesTheDescriptorsBelow1024ToSelect) {
  PrepareProcessLimits();
  if (OpenFileLimit() <= 1024 + 16) GTEST_SKIP() << "the hard limit of open files is " << OpenFileLimit();
  TEvent event("ProgramTestEvent");
  EXPECT_GE(event.Handle(), 1024);
  event.Set();
  EXPECT_TRUE(event.Wait(0));
}

// A writer that comes while a reader holds the lock says so before it waits, and gets
// the lock once the reader lets go.
TEST(LinesLock, AWaitingWriterIsAnnouncedAndGoesFirst) {
  TLinesLock lock;
  std::atomic<int> announced{0};
  lock.OnWriterWaiting = [&] { ++announced; };
  lock.lock_shared();
  std::atomic<bool> written{false};
  std::thread writer([&] {
    lock.lock();
    written = true;
    lock.unlock();
  });
  // The writer is marked waiting before it is announced: wait for both.
  while (!lock.WriterWaiting() || announced == 0) std::this_thread::yield();
  EXPECT_EQ(announced, 1);
  EXPECT_FALSE(written);
  lock.unlock_shared();
  writer.join();
  EXPECT_TRUE(written);
  EXPECT_FALSE(lock.WriterWaiting());
}

}  // namespace
}  // namespace sheetline
