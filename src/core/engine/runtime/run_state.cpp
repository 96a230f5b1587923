#include "core/engine/runtime/run_state.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "core/platform/process_limits.h"

namespace sheetline {
namespace {

// A program holds two descriptors at most: its event and, once it waited for the card,
// its thread's own wait in the simulated card. So many are kept for the station's files,
// links and windows, so that a save or a settings write never fails for want of one.
constexpr int kDescriptorsPerProgram = 2;
constexpr int kDescriptorsKept = 64;
// The programs of the process that hold an event (of every list and station).
std::atomic<int> programs_with_events{0};

}  // namespace

TRunState::~TRunState() {
  if (OwnedEvent) programs_with_events.fetch_sub(1, std::memory_order_relaxed);
}

bool TRunState::CreateEvent(std::string name, std::string& refusal) {
  std::lock_guard lock(Mutex);
  if (OwnedEvent) return true;
  const int limit = OpenFileLimit();
  const int most = std::max(0, (limit - kDescriptorsKept) / kDescriptorsPerProgram);
  if (programs_with_events.fetch_add(1, std::memory_order_relaxed) >= most) {
    programs_with_events.fetch_sub(1, std::memory_order_relaxed);
    refusal = std::to_string(most) + " programs run, the most that the limit of " + std::to_string(limit) +
              " open files allows (" + std::to_string(kDescriptorsPerProgram) + " for each, " +
              std::to_string(kDescriptorsKept) + " kept for the station's files and links); the station raises "
              "its limit to the hard one, which its service's LimitNOFILE or ulimit -Hn sets";
    return false;
  }
  try {
    OwnedEvent = std::make_unique<TEvent>(std::move(name));
  } catch (const std::runtime_error& error) {
    programs_with_events.fetch_sub(1, std::memory_order_relaxed);
    refusal = error.what();
    return false;
  }
  EventHandle.store(OwnedEvent.get(), std::memory_order_release);
  return true;
}

void TRunState::WakeLocked() {
  EventSet = true;
  if (DriverWaiting && OwnedEvent) OwnedEvent->Set();
}

bool TRunState::InterruptedLocked() const {
  // Queued returns are left out: they do not cut a wait short and are applied on a later cycle.
  return EventSet || !Running || Terminated || Requests.Start || Requests.Jump != kNoJump;
}

// Every request changes the state under the lock and wakes the thread after letting
// it go, so that the woken thread does not run into the lock still held.
void TRunState::SetRunning(bool running) {
  {
    std::lock_guard lock(Mutex);
    if (Running == running) return;
    Running = running;
    if (!running) WakeLocked();
  }
  Changed.notify_all();
}

void TRunState::Stop() {
  {
    std::lock_guard lock(Mutex);
    Stopped = true;
    if (!Running) return;
    Running = false;
    WakeLocked();
  }
  Changed.notify_all();
}

void TRunState::Resume(int current, int header, bool even_at_header) {
  {
    std::lock_guard lock(Mutex);
    SingleStepping = false;
    if (Running) return;
    const int position = Requests.Start ? Requests.Start->Position : current;
    // Cleared before the thread runs, so that nobody sees a running program as stopped.
    Stopped = false;
    if (position == header && StartedPaused && !even_at_header) return;
    Running = true;
  }
  Changed.notify_all();
}

void TRunState::SingleStep() {
  {
    std::lock_guard lock(Mutex);
    // Pause and run again in one move, so that the thread cannot take the pause
    // without the step that follows it.
    SingleStepping = true;
    Running = true;
    // Running may have been true all along; EventSet is then what ends the current wait.
    WakeLocked();
  }
  Changed.notify_all();
}

// A start forgets what was queued before it; `start` is what its thread is to apply.
bool TRunState::StartLocked(std::optional<TStartRequest> start, bool started_paused, bool and_run) {
  Requests = TRequests();
  Requests.Start = start;
  QueueChangedLocked();
  StartedPaused = started_paused;
  if (and_run) {
    SingleStepping = false;
    Stopped = false;
  }
  // `and_run` outweighs `started_paused`. A plain start of a stopped program is still queued or
  // applied, but leaves it paused.
  return and_run || (!started_paused && !Stopped);
}

void TRunState::StartHere(bool started_paused, bool and_run, bool own_thread) {
  // Only the program's own thread, or the starter before the thread exists: nobody waits.
  std::lock_guard lock(Mutex);
  const bool run = StartLocked(std::nullopt, started_paused, and_run);
  Running = own_thread ? Running && run : run;
}

void TRunState::QueueStart(int position, bool started_paused, bool and_run) {
  {
    std::lock_guard lock(Mutex);
    Running = StartLocked(TStartRequest{position}, started_paused, and_run);
    WakeLocked();
  }
  Changed.notify_all();
}

void TRunState::QueueReturn(int position) {
  {
    std::lock_guard lock(Mutex);
    Requests.Returns.push_back(position);
    QueueChangedLocked();
  }
  Changed.notify_all();
}

void TRunState::QueueJump(int position) {
  std::lock_guard lock(Mutex);
  // A later jump replaces an earlier one, whereas returns pile up in order. Nobody is notified,
  // since Park does not act on a jump.
  Requests.Jump = position;
  QueueChangedLocked();
}

void TRunState::Terminate() {
  {
    std::lock_guard lock(Mutex);
    Terminated = true;
    WakeLocked();
  }
  Changed.notify_all();
}

void TRunState::ResetEvent() {
  std::lock_guard lock(Mutex);
  EventSet = false;
  if (OwnedEvent) OwnedEvent->Reset();
}

TRunState::TRequests TRunState::TakeRequests(bool with_jump) {
  std::lock_guard lock(Mutex);
  TRequests taken;
  taken.Start = std::move(Requests.Start);
  // Moving from an optional leaves it engaged, so without the reset the same start would be taken
  // again.
  Requests.Start.reset();
  taken.Returns.swap(Requests.Returns);
  if (with_jump) std::swap(taken.Jump, Requests.Jump);
  // A jump left behind keeps Queued true.
  QueueChangedLocked();
  return taken;
}

int TRunState::TakeJump() {
  if (!HasRequests()) return kNoJump;
  std::lock_guard lock(Mutex);
  int jump = kNoJump;
  std::swap(jump, Requests.Jump);
  QueueChangedLocked();
  return jump;
}

bool TRunState::TakeHold(bool stepped) {
  if (Running.load() && (!stepped || !SingleStepping.load())) return false;
  std::lock_guard lock(Mutex);
  // Tested again under the lock, because a Resume may have come since the unlocked look.
  if (Running && (!stepped || !SingleStepping)) return false;
  SingleStepping = false;
  Running = false;
  return true;
}

void TRunState::Park(const std::function<void(TRequests&)>& apply) {
  std::unique_lock lock(Mutex);
  for (;;) {
    // Tested before the queue: a start that also runs the program stays queued for the thread's
    // next cycle.
    if (Terminated || Running) {
      Holding = false;
      return;
    }
    if (Requests.Start || !Requests.Returns.empty()) {
      Holding = false;
      TRequests taken;
      taken.Start = std::move(Requests.Start);
      Requests.Start.reset();
      taken.Returns.swap(Requests.Returns);
      QueueChangedLocked();
      lock.unlock();
      apply(taken);
      lock.lock();
      // Flags and queue may have changed while unlocked, and that notification is gone, so look
      // again before sleeping.
      continue;
    }
    Holding = true;
    Changed.wait(lock);
  }
}

TWaitEnd TRunState::WaitInStep(int ms, const std::function<bool()>& editor_waits) {
  std::unique_lock lock(Mutex);
  EventSet = false;
  EditorWaits = false;
  if (InterruptedLocked()) return TWaitEnd::Interrupted;
  if (editor_waits()) return TWaitEnd::LeftToEditor;
  const auto woken = [this] { return InterruptedLocked() || EditorWaits; };
  bool ended = true;
  WaitingInStep = true;
  if (ms < 0)
    Changed.wait(lock, woken);
  else
    ended = Changed.wait_for(lock, std::chrono::milliseconds(ms), woken);
  WaitingInStep = false;
  if (!ended) return TWaitEnd::Done;
  // An interruption outranks the editor when both came.
  return InterruptedLocked() ? TWaitEnd::Interrupted : TWaitEnd::LeftToEditor;
}

void TRunState::LeaveForEditor() {
  {
    std::lock_guard lock(Mutex);
    // EventSet stays untouched, so the wait can tell an editor from an interruption.
    EditorWaits = true;
    if (DriverWaiting && OwnedEvent) OwnedEvent->Set();
  }
  Changed.notify_all();
}

bool TRunState::WaitMs(int ms) {
  std::unique_lock lock(Mutex);
  EventSet = false;
  if (InterruptedLocked()) return false;
  const auto woken = [this] { return InterruptedLocked(); };
  // An endless wait ends only by interruption, hence false; with 0 ms it returns true at once
  // unless interrupted.
  if (ms < 0) {
    Changed.wait(lock, woken);
    return false;
  }
  return !Changed.wait_for(lock, std::chrono::milliseconds(ms), woken);
}

TWaitEnd TRunState::WaitInDriver(const std::function<bool(int event_fd, int timeout_ms)>& wait,
                                 const std::function<bool()>& editor_waits) {
  std::unique_lock lock(Mutex);
  EventSet = false;
  EditorWaits = false;
  int fd = -1;
  if (OwnedEvent) {
    OwnedEvent->Reset();
    fd = OwnedEvent->Handle();
  }
  TWaitEnd end = TWaitEnd::Interrupted;
  // Set under the lock that also covers the tests below: a wake arriving after them sets the
  // descriptor, and the driver wait finds it set.
  DriverWaiting = WaitingInStep = true;
  for (;;) {
    if (InterruptedLocked()) break;
    if (EditorWaits || editor_waits()) {
      end = TWaitEnd::LeftToEditor;
      break;
    }
    lock.unlock();
    const bool came = wait(fd, kDriverSliceMs);
    lock.lock();
    // The card's answer counts even if a pause came in the same slice. A bit arriving after 120 ms
    // is met in the third slice.
    if (came) {
      end = TWaitEnd::Done;
      break;
    }
  }
  DriverWaiting = WaitingInStep = false;
  return end;
}

}  // namespace sheetline
