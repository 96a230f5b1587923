/*
 * Each signal's changes are kept in a vector of their own that Add holds in time order, and the
 * look-ups are binary searches that rely on that order. Total, First and Last sum up all the
 * signals, so whatever changes the vectors must bring them up to date as well. A level or number
 * holds its value from one change to the next, while an event counts only at its own moment, which
 * is why Trim, FindEdge and Records treat events apart.
 */
#include "core/engine/trace/trace_history.h"

#include <algorithm>
#include <limits>

namespace sheetline {
namespace {

// Made for std::upper_bound, which then gives the first change strictly later than the time. A
// change at exactly that time counts as already made, and of several at one time the last one
// holds.
bool ChangeBefore(std::int64_t time_us, const TTraceHistory::TChange& change) { return time_us < change.TimeUs; }

}  // namespace

void TTraceHistory::Add(const std::vector<TTraceRecord>& records) {
  for (const TTraceRecord& record : records) {
    TChanges& changes = BySignal[record.Signal];
    // Raising a late stamp keeps the vector sorted: after a change at 120, a record stamped 115 is
    // stored at 120. Other signals' times play no part.
    const std::int64_t time = changes.empty() ? record.TimeUs : std::max(record.TimeUs, changes.back().TimeUs);
    changes.push_back({time, record.Value, record.Aux});
    // Total tells whether First and Last mean anything yet, since 0 is also a valid time.
    First = Total == 0 ? time : std::min(First, time);
    Last = Total == 0 ? time : std::max(Last, time);
    ++Total;
  }
}

void TTraceHistory::Clear() {
  BySignal.clear();
  Total = 0;
  First = Last = 0;
}

void TTraceHistory::Trim(std::size_t limit) {
  if (Total <= limit) return;
  // The time before which the oldest (Total - limit) changes lie, found by merging the
  // signals' fronts; a signal keeps its last change before it as its start value.
  std::vector<std::int64_t> times;
  times.reserve(Total);
  for (const auto& [signal, changes] : BySignal)
    for (const TChange& change : changes) times.push_back(change.TimeUs);
  // With times 10, 20, 30, 40, 50 and a limit of 3, the index is 2 and the cut is 30. nth_element
  // puts that one time in its place without sorting the rest.
  const auto cut_at = times.begin() + static_cast<std::ptrdiff_t>(Total - limit);
  std::nth_element(times.begin(), cut_at, times.end());
  const std::int64_t cut = *cut_at;
  Total = 0;
  First = std::numeric_limits<std::int64_t>::max();
  for (auto& [signal, changes] : BySignal) {
    const auto after = std::upper_bound(changes.begin(), changes.end(), cut, ChangeBefore);
    // An event at or before the cut is dropped. Other signals step back one change, to the value
    // that holds at the cut: of changes at 10, 20 and 40 with a cut of 30, the one at 20 stays and
    // is moved to 30.
    auto keep = after == changes.begin() || signal.IsEvent() ? after : after - 1;
    // When nothing before it is dropped, the start change keeps its own time, so First may lie
    // before the cut.
    if (keep != changes.begin() && keep != changes.end() && !signal.IsEvent())
      keep->TimeUs = std::max(keep->TimeUs, cut);
    changes.erase(changes.begin(), keep);
    Total += changes.size();
    if (!changes.empty()) First = std::min(First, changes.front().TimeUs);
  }
  // Only an event signal can end up empty here. Taking it out keeps Signals and SignalCount to
  // signals that still have changes.
  std::erase_if(BySignal, [](const auto& entry) { return entry.second.empty(); });
  if (Total == 0) First = Last = 0;
}

std::vector<TTraceSignal> TTraceHistory::Signals() const {
  std::vector<TTraceSignal> chosen;
  for (const auto& entry : BySignal) chosen.push_back(entry.first);
  return chosen;
}

// The pointer leads into the map: it outlasts Add, but not Clear, nor a Trim that drops the
// signal. Indexes from Span are out of date once Trim has cut the front.
const TTraceHistory::TChanges* TTraceHistory::Changes(TTraceSignal signal) const {
  const auto found = BySignal.find(signal);
  return found == BySignal.end() ? nullptr : &found->second;
}

std::optional<double> TTraceHistory::ValueAt(TTraceSignal signal, std::int64_t time_us) const {
  const TChanges* changes = Changes(signal);
  if (!changes) return std::nullopt;
  const auto after = std::upper_bound(changes->begin(), changes->end(), time_us, ChangeBefore);
  if (after == changes->begin()) return std::nullopt;
  return (after - 1)->Value;
}

// The pair is half open. For changes at 10, 20, 30, 40 and a stretch from 15 to 25 it is {0, 3}:
// the change at 10 gives the value on entry, and the one at 30 shows where the line leads.
std::pair<std::size_t, std::size_t> TTraceHistory::Span(TTraceSignal signal, std::int64_t from_us,
                                                        std::int64_t to_us) const {
  const TChanges* changes = Changes(signal);
  if (!changes) return {0, 0};
  auto begin = std::upper_bound(changes->begin(), changes->end(), from_us, ChangeBefore);
  if (begin != changes->begin()) --begin;
  auto end = std::upper_bound(begin, changes->end(), to_us, ChangeBefore);
  if (end != changes->end()) ++end;
  return {static_cast<std::size_t>(begin - changes->begin()), static_cast<std::size_t>(end - changes->begin())};
}

std::optional<std::int64_t> TTraceHistory::FindEdge(TTraceSignal signal, bool rising, std::int64_t after_us) const {
  const TChanges* changes = Changes(signal);
  if (!changes) return std::nullopt;
  // A change at after_us itself is passed over, so a caller can hand back the time it got to reach
  // the next edge.
  auto it = std::upper_bound(changes->begin(), changes->end(), after_us, ChangeBefore);
  for (; it != changes->end(); ++it) {
    if (signal.IsEvent()) return it->TimeUs;
    const bool was_on = it != changes->begin() && (it - 1)->Value != 0;
    const bool on = it->Value != 0;
    // Only a change between zero and nonzero is an edge: values 0, 1, 2, 0 rise once and fall
    // once. A signal's first change is no edge, as nothing is known before it.
    if (on != was_on && on == rising && it != changes->begin()) return it->TimeUs;
  }
  return std::nullopt;
}

std::vector<TTraceRecord> TTraceHistory::Records(const std::vector<TTraceSignal>& chosen, std::int64_t from_us,
                                                 std::int64_t to_us) const {
  std::vector<TTraceRecord> records;
  for (const TTraceSignal& signal : chosen) {
    const TChanges* changes = Changes(signal);
    if (!changes) continue;
    // An event at exactly from_us must be found here, hence the search from one microsecond
    // earlier. For other signals the start record below already covers a change at from_us, and
    // searching past it avoids a double.
    auto it = signal.IsEvent() ? std::upper_bound(changes->begin(), changes->end(), from_us - 1, ChangeBefore)
                               : std::upper_bound(changes->begin(), changes->end(), from_us, ChangeBefore);
    if (it != changes->begin() && !signal.IsEvent()) {
      const TChange& start = *(it - 1);
      records.push_back({from_us, signal, start.Aux, start.Value});
    }
    for (; it != changes->end() && it->TimeUs <= to_us; ++it)
      records.push_back({it->TimeUs, signal, it->Aux, it->Value});
  }
  // The sort must be stable: two changes of one signal at the same time would otherwise swap and
  // leave the wrong final value.
  std::stable_sort(records.begin(), records.end(),
                   [](const TTraceRecord& a, const TTraceRecord& b) { return a.TimeUs < b.TimeUs; });
  return records;
}

}  // namespace sheetline
