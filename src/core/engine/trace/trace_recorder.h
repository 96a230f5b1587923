#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/platform/micro_clock.h"
#include "core/platform/zeroed_memory.h"

namespace sheetline {

// What a record is of. Bits, counters and measures are known by their number; posts by
// the message's Id; programs, parameters and components by a name the recorder keeps
// (TTraceRecorder::NameIndex).
enum class TTraceKind : std::uint8_t {
  Bit,           // a bit's state as the card reports it: 0 or 1
  Post,          // a posted message: the long parameter, the word in Aux
  ProgramState,  // a program's run state: TTraceProgramState
  ProgramStart,  // a program was started: 1
  Counter,       // a counter row's count (0 "Timer", 1 to 3 "Counter 1" to "Counter 3")
  Measure,       // one of the 21 measures of the encoder counter
  Parameter,     // a program parameter ("x?")
  Component,     // a number component of a window ("Window.Component")
};

// A program's run state as a trace shows it: 0 ended or never started.
enum TTraceProgramState { kProgramEnded = 0, kProgramRunning = 1, kProgramPaused = 2, kProgramStopped = 3 };

struct TTraceSignal {
  TTraceKind Kind = TTraceKind::Bit;
  int Index = 0;
  friend auto operator<=>(const TTraceSignal&, const TTraceSignal&) = default;
  // Steps at a change (bits, program states) rather than a curve (numbers); a post or a
  // start is an event, at one moment only.
  bool IsLevel() const { return Kind == TTraceKind::Bit || Kind == TTraceKind::ProgramState; }
  bool IsEvent() const { return Kind == TTraceKind::Post || Kind == TTraceKind::ProgramStart; }
};

struct TTraceRecord {
  // Microseconds since the recorder was made.
  std::int64_t TimeUs = 0;
  TTraceSignal Signal;
  std::uint16_t Aux = 0;
  double Value = 0;
};

// The machine's history as a ring of a fixed number of records. Any thread records
// without waiting for any other (a slot is claimed by one atomic addition and published
// by its sequence number; only a writer lapped by the whole ring while it wrote holds
// the next one in its slot up); the oldest records are written over when the ring is
// full. Each record keeps its signal's value before it, and the recorder each level
// signal's latest value, so that a ring that wrapped still tells every signal's value
// at its start. Memory is taken as the records come: a ring that is never filled never
// takes its size. Readers copy what is still in the ring and skip a slot that is
// rewritten meanwhile. A signal's records come from one thread at a time (the card's
// bits under its lock, a program's state from its thread, the sampled numbers from the
// sampler), which the values before rely on.
class TTraceRecorder {
 public:
  // The sizes a ring may have: 0 records nothing, the largest takes 4 GB when full.
  static constexpr std::size_t kMaxCapacity = 100000000;

  // At most kMaxCapacity records (and at least 1).
  explicit TTraceRecorder(std::size_t capacity);
  TTraceRecorder(const TTraceRecorder&) = delete;
  TTraceRecorder& operator=(const TTraceRecorder&) = delete;

  std::int64_t NowUs() const { return Clock.NowUs(); }
  void Record(TTraceKind kind, int index, double value, std::uint16_t aux = 0) {
    Record(TTraceRecord{NowUs(), {kind, index}, aux, value});
  }
  void Record(const TTraceRecord& record);

  std::size_t Capacity() const { return Size; }
  // Records made since the start; the ring holds the last Capacity() of them.
  std::uint64_t Written() const { return Head.load(std::memory_order_acquire); }
  // The first record still in the ring, by its number since the start.
  std::uint64_t Oldest() const {
    const std::uint64_t written = Written();
    return written > Size ? written - Size : 0;
  }
  // Appends the records from number `from` on (those still in the ring) to `out`, in the
  // order they were made; returns the number to read from next time. When records from
  // `from` on were written over, each level signal's value at the ring's start comes
  // first, stamped with the time of the first record still there.
  std::uint64_t Read(std::uint64_t from, std::vector<TTraceRecord>& out) const;

  // The number that stands for a name in the records (programs, parameters, components);
  // takes a mutex, so program threads ask at a start, never per step.
  int NameIndex(std::string_view name);
  std::string Name(int index) const;

 private:
  // Sequence 2n+1 while record n is written, 2n+2 once it is whole; Before the signal's
  // value before it (that of Latest). Plain fields, read and written as atomics
  // (std::atomic_ref), so that the ring is zeroed memory mapped only where it is written.
  struct TSlot {
    std::uint64_t Sequence;
    std::int64_t TimeUs;
    std::uint64_t What;
    double Value;
    double Before;
  };
  // A level signal's latest value; Known 0 until it has one. One entry for each kind
  // and each number below kLatestIndexes: a signal of a larger number has no value at
  // a wrapped ring's start.
  struct TLatest {
    std::uint64_t Known;
    double Value;
  };
  static constexpr int kLatestIndexes = 8192;
  static constexpr std::size_t kKinds = static_cast<std::size_t>(TTraceKind::Component) + 1;

  // The entry of a level signal, none for an event or a number out of the table.
  TLatest* LatestOf(TTraceKind kind, int index) const;
  // Record `number` as its slot holds it, with the value before it; none when the slot
  // holds another or is being written.
  static std::optional<std::pair<TTraceRecord, double>> WholeRecord(const TSlot& slot, std::uint64_t number);
  // Each level signal's value before `records`, the first records of a wrapped ring,
  // stamped with their first time.
  void AddStarts(const std::vector<std::pair<TTraceRecord, double>>& records, std::vector<TTraceRecord>& out) const;

  const std::size_t Size;
  const TZeroedMemory SlotMemory;
  const TZeroedMemory LatestMemory;
  TSlot* const Slots;
  TLatest* const Latest;
  const TMicroClock Clock;
  std::atomic<std::uint64_t> Head{0};

  mutable std::mutex NamesMutex;
  std::vector<std::string> Names;
  std::unordered_map<std::string, int> NameIndexes;
};

}  // namespace sheetline
