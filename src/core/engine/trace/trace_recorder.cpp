#include "core/engine/trace/trace_recorder.h"

#include <algorithm>

namespace sheetline {
namespace {

std::uint64_t PackWhat(const TTraceRecord& record) {
  return static_cast<std::uint64_t>(record.Signal.Kind) | static_cast<std::uint64_t>(record.Aux) << 8 |
         static_cast<std::uint64_t>(static_cast<std::uint32_t>(record.Signal.Index)) << 32;
}

// A slot's field as an atomic: the slots are plain zeroed memory. (Readers only load
// through it.)
template <class T>
std::atomic_ref<T> Atomic(const T& field) {
  return std::atomic_ref<T>(const_cast<T&>(field));
}

// How far a signal's entry of the start values is looked for from its place.
constexpr std::size_t kMaxProbes = 64;

void UnpackWhat(std::uint64_t what, TTraceRecord& record) {
  record.Signal.Kind = static_cast<TTraceKind>(what & 0xFF);
  record.Aux = static_cast<std::uint16_t>(what >> 8);
  record.Signal.Index = static_cast<std::int32_t>(static_cast<std::uint32_t>(what >> 32));
}

}  // namespace

TTraceRecorder::TTraceRecorder(std::size_t capacity)
    : Size(std::clamp<std::size_t>(capacity, 1, kMaxCapacity)),
      SlotMemory(Size * sizeof(TSlot)),
      StartMemory(kStarts * sizeof(TStart)),
      Slots(static_cast<TSlot*>(SlotMemory.Data())),
      Starts(static_cast<TStart*>(StartMemory.Data())) {}

void TTraceRecorder::Record(const TTraceRecord& record) {
  const std::uint64_t number = Head.fetch_add(1, std::memory_order_acq_rel);
  TSlot& slot = Slots[number % Size];
  if (number >= Size) KeepStart(slot, number - Size);
  // The fields are stored with release: a reader that sees any of them sees the odd
  // sequence before it, and so knows the slot changed under it. (On x86 these are plain
  // stores; no fence, which ThreadSanitizer could not follow.)
  Atomic(slot.Sequence).store(2 * number + 1, std::memory_order_relaxed);
  Atomic(slot.TimeUs).store(record.TimeUs, std::memory_order_release);
  Atomic(slot.What).store(PackWhat(record), std::memory_order_release);
  Atomic(slot.Value).store(record.Value, std::memory_order_release);
  Atomic(slot.Sequence).store(2 * number + 2, std::memory_order_release);
}

void TTraceRecorder::KeepStart(const TSlot& slot, std::uint64_t number) {
  const std::uint64_t whole = 2 * number + 2;
  if (Atomic(slot.Sequence).load(std::memory_order_acquire) != whole) return;
  TTraceRecord record;
  record.TimeUs = Atomic(slot.TimeUs).load(std::memory_order_acquire);
  UnpackWhat(Atomic(slot.What).load(std::memory_order_acquire), record);
  record.Value = Atomic(slot.Value).load(std::memory_order_acquire);
  if (Atomic(slot.Sequence).load(std::memory_order_relaxed) != whole || record.Signal.IsEvent()) return;
  const std::uint64_t key = PackWhat(TTraceRecord{0, record.Signal, 0, 0}) + 1;
  TStart* start = nullptr;
  for (std::size_t probe = 0, at = (key * 0x9E3779B97F4A7C15u) >> (64 - kStartBits); probe < kMaxProbes && !start;
       ++probe, at = (at + 1) % kStarts) {
    std::uint64_t found = 0;
    // A free entry is taken by the first writer of its signal.
    if (Atomic(Starts[at].Key).compare_exchange_strong(found, key, std::memory_order_acq_rel) || found == key)
      start = &Starts[at];
  }
  if (!start) return;
  // The later record wins; one that another writer is copying in meanwhile is left to it.
  const std::uint64_t mine = 2 * number + 2;
  std::uint64_t sequence = Atomic(start->Sequence).load(std::memory_order_acquire);
  do {
    if ((sequence & 1) != 0 || sequence >= mine) return;
  } while (!Atomic(start->Sequence).compare_exchange_weak(sequence, mine + 1, std::memory_order_acq_rel));
  Atomic(start->TimeUs).store(record.TimeUs, std::memory_order_release);
  Atomic(start->Value).store(record.Value, std::memory_order_release);
  Atomic(start->Sequence).store(mine, std::memory_order_release);
}

void TTraceRecorder::ReadStarts(std::int64_t time_us, std::vector<TTraceRecord>& out) const {
  const std::size_t first = out.size();
  for (std::size_t at = 0; at < kStarts; ++at) {
    const TStart& start = Starts[at];
    const std::uint64_t key = Atomic(start.Key).load(std::memory_order_acquire);
    if (key == 0) continue;
    const std::uint64_t sequence = Atomic(start.Sequence).load(std::memory_order_acquire);
    TTraceRecord record;
    record.TimeUs = time_us;
    UnpackWhat(key - 1, record);
    record.Value = Atomic(start.Value).load(std::memory_order_acquire);
    if (sequence == 0 || (sequence & 1) != 0 || Atomic(start.Sequence).load(std::memory_order_relaxed) != sequence)
      continue;
    out.push_back(record);
  }
  // In the signals' order, not the table's.
  std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
            [](const TTraceRecord& a, const TTraceRecord& b) { return a.Signal < b.Signal; });
}

std::uint64_t TTraceRecorder::Read(std::uint64_t from, std::vector<TTraceRecord>& out) const {
  const std::uint64_t written = Written();
  const std::uint64_t oldest = written > Size ? written - Size : 0;
  std::vector<TTraceRecord> records;
  std::uint64_t next = written;
  for (std::uint64_t number = std::max(from, oldest); number < written; ++number) {
    const TSlot& slot = Slots[number % Size];
    const std::uint64_t whole = 2 * number + 2;
    // A record claimed but not yet whole ends the read: it is read next time.
    if (Atomic(slot.Sequence).load(std::memory_order_acquire) < whole) {
      next = number;
      break;
    }
    TTraceRecord record;
    record.TimeUs = Atomic(slot.TimeUs).load(std::memory_order_acquire);
    UnpackWhat(Atomic(slot.What).load(std::memory_order_acquire), record);
    record.Value = Atomic(slot.Value).load(std::memory_order_acquire);
    // Written over while it was copied: it is gone from the ring, as are those before.
    if (Atomic(slot.Sequence).load(std::memory_order_relaxed) != whole) continue;
    records.push_back(record);
  }
  if (from < oldest) ReadStarts(records.empty() ? NowUs() : records.front().TimeUs, out);
  out.insert(out.end(), records.begin(), records.end());
  return next;
}

int TTraceRecorder::NameIndex(std::string_view name) {
  const std::lock_guard lock(NamesMutex);
  const auto [entry, added] = NameIndexes.try_emplace(std::string(name), static_cast<int>(Names.size()));
  if (added) Names.emplace_back(name);
  return entry->second;
}

std::string TTraceRecorder::Name(int index) const {
  const std::lock_guard lock(NamesMutex);
  return index >= 0 && static_cast<std::size_t>(index) < Names.size() ? Names[static_cast<std::size_t>(index)]
                                                                      : std::string();
}

}  // namespace sheetline
