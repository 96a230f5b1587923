#include "core/engine/trace/trace_recorder.h"

#include <algorithm>

namespace sheetline {
namespace {

std::uint64_t PackWhat(const TTraceRecord& record) {
  return static_cast<std::uint64_t>(record.Signal.Kind) | static_cast<std::uint64_t>(record.Aux) << 8 |
         static_cast<std::uint64_t>(static_cast<std::uint32_t>(record.Signal.Index)) << 32;
}

void UnpackWhat(std::uint64_t what, TTraceRecord& record) {
  record.Signal.Kind = static_cast<TTraceKind>(what & 0xFF);
  record.Aux = static_cast<std::uint16_t>(what >> 8);
  record.Signal.Index = static_cast<std::int32_t>(static_cast<std::uint32_t>(what >> 32));
}

}  // namespace

TTraceRecorder::TTraceRecorder(std::size_t capacity)
    : Size(std::max<std::size_t>(capacity, 1)), Slots(new TSlot[Size]) {}

void TTraceRecorder::Record(const TTraceRecord& record) {
  const std::uint64_t number = Head.fetch_add(1, std::memory_order_acq_rel);
  TSlot& slot = Slots[number % Size];
  // The fields are stored with release: a reader that sees any of them sees the odd
  // sequence before it, and so knows the slot changed under it. (On x86 these are plain
  // stores; no fence, which ThreadSanitizer could not follow.)
  slot.Sequence.store(2 * number + 1, std::memory_order_relaxed);
  slot.TimeUs.store(record.TimeUs, std::memory_order_release);
  slot.What.store(PackWhat(record), std::memory_order_release);
  slot.Value.store(record.Value, std::memory_order_release);
  slot.Sequence.store(2 * number + 2, std::memory_order_release);
}

std::uint64_t TTraceRecorder::Read(std::uint64_t from, std::vector<TTraceRecord>& out) const {
  const std::uint64_t written = Written();
  for (std::uint64_t number = std::max(from, Oldest()); number < written; ++number) {
    const TSlot& slot = Slots[number % Size];
    const std::uint64_t whole = 2 * number + 2;
    // A record claimed but not yet whole ends the read: it is read next time.
    if (slot.Sequence.load(std::memory_order_acquire) < whole) return number;
    TTraceRecord record;
    record.TimeUs = slot.TimeUs.load(std::memory_order_acquire);
    UnpackWhat(slot.What.load(std::memory_order_acquire), record);
    record.Value = slot.Value.load(std::memory_order_acquire);
    // Written over while it was copied: it is gone from the ring, as are those before.
    if (slot.Sequence.load(std::memory_order_relaxed) != whole) continue;
    out.push_back(record);
  }
  return written;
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
