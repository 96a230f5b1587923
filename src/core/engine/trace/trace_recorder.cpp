#include "core/engine/trace/trace_recorder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <thread>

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

void UnpackWhat(std::uint64_t what, TTraceRecord& record) {
  record.Signal.Kind = static_cast<TTraceKind>(what & 0xFF);
  record.Aux = static_cast<std::uint16_t>(what >> 8);
  record.Signal.Index = static_cast<std::int32_t>(static_cast<std::uint32_t>(what >> 32));
}

}  // namespace

TTraceRecorder::TTraceRecorder(std::size_t capacity)
    : Size(std::clamp<std::size_t>(capacity, 1, kMaxCapacity)),
      SlotMemory(Size * sizeof(TSlot)),
      LatestMemory(kKinds * kLatestIndexes * sizeof(TLatest)),
      Slots(static_cast<TSlot*>(SlotMemory.Data())),
      Latest(static_cast<TLatest*>(LatestMemory.Data())) {}

TTraceRecorder::TLatest* TTraceRecorder::LatestOf(TTraceKind kind, int index) const {
  if (TTraceSignal{kind, index}.IsEvent() || index < 0 || index >= kLatestIndexes ||
      static_cast<std::size_t>(kind) >= kKinds)
    return nullptr;
  return &Latest[static_cast<std::size_t>(kind) * kLatestIndexes + static_cast<std::size_t>(index)];
}

void TTraceRecorder::Record(const TTraceRecord& record) {
  const std::uint64_t number = Head.fetch_add(1, std::memory_order_acq_rel);
  TSlot& slot = Slots[number % Size];
  // The signal's value before this record; NaN when it had none.
  double before = std::numeric_limits<double>::quiet_NaN();
  if (TLatest* latest = LatestOf(record.Signal.Kind, record.Signal.Index)) {
    if (Atomic(latest->Known).load(std::memory_order_acquire) != 0)
      before = Atomic(latest->Value).load(std::memory_order_relaxed);
    Atomic(latest->Value).store(record.Value, std::memory_order_relaxed);
    if (std::isnan(before)) Atomic(latest->Known).store(1, std::memory_order_release);
  }
  // The slot is this writer's once the record a lap before is whole: only a writer
  // stopped between its claim and its last store for as long as the others take to
  // write the whole ring holds the next lap's writer up, which two writers in one slot
  // would tear.
  const std::uint64_t lap_before = number >= Size ? 2 * (number - Size) + 2 : 0;
  while (Atomic(slot.Sequence).load(std::memory_order_acquire) != lap_before) std::this_thread::yield();
  // The fields are stored with release: a reader that sees any of them sees the odd
  // sequence before it, and so knows the slot changed under it. (On x86 these are plain
  // stores; no fence, which ThreadSanitizer could not follow.)
  Atomic(slot.Sequence).store(2 * number + 1, std::memory_order_relaxed);
  Atomic(slot.TimeUs).store(record.TimeUs, std::memory_order_release);
  Atomic(slot.What).store(PackWhat(record), std::memory_order_release);
  Atomic(slot.Value).store(record.Value, std::memory_order_release);
  Atomic(slot.Before).store(before, std::memory_order_release);
  Atomic(slot.Sequence).store(2 * number + 2, std::memory_order_release);
}

std::optional<std::pair<TTraceRecord, double>> TTraceRecorder::WholeRecord(const TSlot& slot, std::uint64_t number) {
  const std::uint64_t whole = 2 * number + 2;
  if (Atomic(slot.Sequence).load(std::memory_order_acquire) != whole) return std::nullopt;
  TTraceRecord record;
  record.TimeUs = Atomic(slot.TimeUs).load(std::memory_order_acquire);
  UnpackWhat(Atomic(slot.What).load(std::memory_order_acquire), record);
  record.Value = Atomic(slot.Value).load(std::memory_order_acquire);
  const double before = Atomic(slot.Before).load(std::memory_order_acquire);
  if (Atomic(slot.Sequence).load(std::memory_order_relaxed) != whole) return std::nullopt;
  return std::pair(record, before);
}

void TTraceRecorder::AddStarts(const std::vector<std::pair<TTraceRecord, double>>& records,
                               std::vector<TTraceRecord>& out) const {
  const std::int64_t time = records.empty() ? NowUs() : records.front().first.TimeUs;
  // A signal recorded in the ring had the value before its first record there; one
  // that is not has kept its latest.
  std::map<TTraceSignal, double> starts;
  for (const auto& [record, before] : records)
    if (!record.Signal.IsEvent()) starts.try_emplace(record.Signal, before);
  for (std::size_t at = 0; at < kKinds * kLatestIndexes; ++at) {
    const TLatest& latest = Latest[at];
    if (Atomic(latest.Known).load(std::memory_order_acquire) == 0) continue;
    const TTraceSignal signal{static_cast<TTraceKind>(at / kLatestIndexes), static_cast<int>(at % kLatestIndexes)};
    starts.try_emplace(signal, Atomic(latest.Value).load(std::memory_order_relaxed));
  }
  for (const auto& [signal, value] : starts)
    if (!std::isnan(value)) out.push_back({time, signal, 0, value});
}

std::uint64_t TTraceRecorder::Read(std::uint64_t from, std::vector<TTraceRecord>& out) const {
  const std::uint64_t written = Written();
  const std::uint64_t oldest = written > Size ? written - Size : 0;
  std::vector<std::pair<TTraceRecord, double>> records;
  std::uint64_t next = written;
  for (std::uint64_t number = std::max(from, oldest); number < written; ++number) {
    const TSlot& slot = Slots[number % Size];
    // A record claimed but not yet whole ends the read: it is read next time.
    if (Atomic(slot.Sequence).load(std::memory_order_acquire) < 2 * number + 2) {
      next = number;
      break;
    }
    // None when written over while it was copied: it is gone from the ring, as are
    // those before.
    if (const auto record = WholeRecord(slot, number)) records.push_back(*record);
  }
  if (from < oldest) AddStarts(records, out);
  for (const auto& entry : records) out.push_back(entry.first);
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
