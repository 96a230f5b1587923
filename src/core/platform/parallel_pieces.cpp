#include "core/platform/parallel_pieces.h"

#include <sched.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace sheetline {
namespace {

constexpr int kPieceThreads = kPieceHelpers + 1;
// A helper done with a call looks this long for the next before it sleeps: a load of a
// file makes three calls back to back, and waking a sleeping thread takes a tenth of a
// millisecond.
constexpr auto kHelperLingers = std::chrono::microseconds(25);

// The cores this process may run on: under a mask of cores, fewer than the machine has.
int UsableCores() {
  cpu_set_t cores;
  if (::sched_getaffinity(0, sizeof cores, &cores) == 0) return CPU_COUNT(&cores);
  return static_cast<int>(std::thread::hardware_concurrency());
}

// What is left of one thread's run of pieces: its thread takes them from the front,
// the others from the back. Both ends are one word, so that each piece is taken once.
class alignas(64) TPieceRun {
 public:
  void Set(int front, int back) { Ends.store(Pack(front, back), std::memory_order_relaxed); }

  // -1 when none is left.
  int TakeFront() { return Take(kFront, 0); }
  int TakeBack() { return Take(kBack, 0); }
  // Whether the piece was the next from the front, and is now taken.
  bool TakeIfNext(int piece) { return Take(kIfNext, piece) == piece; }

 private:
  enum TEnd { kFront, kBack, kIfNext };

  static std::uint64_t Pack(int front, int back) {
    return std::uint64_t{static_cast<std::uint32_t>(front)} << 32 | static_cast<std::uint32_t>(back);
  }

  int Take(TEnd end, int piece) {
    std::uint64_t ends = Ends.load(std::memory_order_relaxed);
    for (;;) {
      const auto front = static_cast<int>(ends >> 32);
      const auto back = static_cast<int>(ends & 0xFFFFFFFFu);
      if (front >= back || (end == kIfNext && front != piece)) return -1;
      const std::uint64_t left = end == kBack ? Pack(front, back - 1) : Pack(front + 1, back);
      if (Ends.compare_exchange_weak(ends, left, std::memory_order_relaxed)) return end == kBack ? back - 1 : front;
    }
  }

  std::atomic<std::uint64_t> Ends{0};
};

// One call's pieces. It lives on the caller's stack: every helper that joined it has
// left it before the call returns.
class TPieceJob {
 public:
  // In order: every thread takes the next piece nobody has taken, for a caller that
  // uses them in order.
  TPieceJob(int count, const std::function<void(int piece)>& work, bool in_order)
      : Count(count), Work(work), InOrder(in_order), Made(in_order ? static_cast<std::size_t>(count) : 0) {}

  // Into runs of consecutive pieces, one for each of so many threads, or one run for
  // them all to take from the front.
  void Deal(int threads) {
    Threads = threads;
    const int runs = InOrder ? 1 : threads;
    for (int t = 0; t < threads; ++t) {
      TPieceRun& run = Runs[static_cast<std::size_t>(t)];
      if (t < runs)
        run.Set(Count * t / runs, Count * (t + 1) / runs);
      else
        run.Set(0, 0);
    }
  }

  // The thread's own run, then what the others left.
  void Run(int own) {
    if (InOrder) own = 0;
    while (Do(Runs[static_cast<std::size_t>(own)].TakeFront())) {
    }
    for (int other = 1; other < Threads; ++other)
      while (Do(Runs[static_cast<std::size_t>((own + other) % Threads)].TakeBack())) {
      }
  }

  // The pieces in order once they are made, each made here when it is due and nobody
  // took it.
  void UseInOrder(const std::function<void(int first, int end)>& use) {
    for (int first = 0; first < Count;) {
      while (!IsMade(first)) {
        if (Failed.load(std::memory_order_relaxed)) return;
        if (!Runs[0].TakeIfNext(first))
          std::this_thread::yield();
        else if (!Do(first))
          return;
      }
      int end = first + 1;
      while (end < Count && IsMade(end)) ++end;
      if (Failed.load(std::memory_order_relaxed) || !Call([&] { use(first, end); })) return;
      first = end;
    }
  }

  void Finish() const {
    if (Error) std::rethrow_exception(Error);
  }

  // Guarded by the helpers' mutex.
  int HelpersIn = 0;

 private:
  bool IsMade(int piece) const { return Made[static_cast<std::size_t>(piece)].load(std::memory_order_acquire) != 0; }

  bool Do(int piece) {
    if (piece < 0 || Failed.load(std::memory_order_relaxed) || !Call([&] { Work(piece); })) return false;
    if (!Made.empty()) Made[static_cast<std::size_t>(piece)].store(1, std::memory_order_release);
    return true;
  }

  template <class TFunction>
  bool Call(TFunction function) {
    try {
      function();
    } catch (...) {
      const std::lock_guard lock(ErrorMutex);
      if (!Error) Error = std::current_exception();
      Failed = true;
      return false;
    }
    return true;
  }

  const int Count;
  const std::function<void(int piece)>& Work;
  const bool InOrder;
  int Threads = 1;
  std::array<TPieceRun, kPieceThreads> Runs;
  // In order: which are made.
  std::vector<std::atomic<char>> Made;
  std::atomic<bool> Failed{false};
  std::mutex ErrorMutex;
  std::exception_ptr Error;
};

// Threads that wait for a caller's pieces. Kept for the whole process: a thread made
// for each call cost tens of microseconds to start, and a load of a whole file's lines
// shared among the cores takes about a millisecond.
class TPieceHelpers {
 public:
  // Never destroyed: the helpers wait on it to the process's end.
  static TPieceHelpers& Get() {
    static TPieceHelpers* helpers = new TPieceHelpers;
    return *helpers;
  }

  // Deals the job out and does the caller's part of it while they do theirs. False,
  // with nothing done, while they serve another caller.
  template <class TCallersPart>
  bool Serve(TPieceJob& job, TCallersPart callers_part) {
    const std::unique_lock serving(Serving, std::try_to_lock);
    if (!serving.owns_lock() || Count == 0) return false;
    job.Deal(Count + 1);
    {
      const std::lock_guard lock(Mutex);
      Current = &job;
      Generation.fetch_add(1, std::memory_order_release);
    }
    Wake.notify_all();
    callers_part();
    std::unique_lock lock(Mutex);
    // A helper that wakes from now on finds nothing to join.
    Current = nullptr;
    Left.wait(lock, [&] { return job.HelpersIn == 0; });
    return true;
  }

 private:
  TPieceHelpers() {
    const int wanted = std::clamp(UsableCores() - 1, 0, kPieceHelpers);
    for (; Count < wanted; ++Count) {
      try {
        std::thread([this, own = Count + 1] { Help(own); }).detach();
      } catch (const std::system_error&) {
        // Fewer helpers, or none: the callers' own threads do the rest.
        break;
      }
    }
  }

  void Help(int own) {
    std::uint64_t seen = 0;
    for (;;) {
      const auto until = std::chrono::steady_clock::now() + kHelperLingers;
      while (Generation.load(std::memory_order_acquire) == seen && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
      std::unique_lock lock(Mutex);
      Wake.wait(lock, [&] { return Generation.load(std::memory_order_relaxed) != seen; });
      seen = Generation.load(std::memory_order_relaxed);
      TPieceJob* const job = Current;
      if (!job) continue;
      ++job->HelpersIn;
      lock.unlock();
      job->Run(own);
      lock.lock();
      if (--job->HelpersIn == 0) Left.notify_all();
    }
  }

  // Held by the caller being served.
  std::mutex Serving;
  std::mutex Mutex;
  std::condition_variable Wake;
  std::condition_variable Left;
  TPieceJob* Current = nullptr;
  // Changed under the mutex; read without it while a helper lingers.
  std::atomic<std::uint64_t> Generation{0};
  // Set before the first helper starts.
  int Count = 0;
};

}  // namespace

void ForEachPieceInParallel(int count, const std::function<void(int piece)>& work) {
  TPieceJob job(count, work, false);
  if (count <= 1 || !TPieceHelpers::Get().Serve(job, [&] { job.Run(0); })) {
    job.Deal(1);
    job.Run(0);
  }
  job.Finish();
}

void MakeInParallelUseInOrder(int count, const std::function<void(int piece)>& make,
                              const std::function<void(int first, int end)>& use) {
  TPieceJob job(count, make, true);
  if (count <= 1 || !TPieceHelpers::Get().Serve(job, [&] { job.UseInOrder(use); })) {
    job.Deal(1);
    job.UseInOrder(use);
  }
  job.Finish();
}

}  // namespace sheetline
