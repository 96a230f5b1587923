#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "core/engine/trace/trace_recorder.h"

namespace sheetline {

// The records read from a recorder, sorted by signal: each signal's changes in time
// order, for a view to draw a stretch of time and to tell a value at a moment.
class TTraceHistory {
 public:
  struct TChange {
    std::int64_t TimeUs = 0;
    double Value = 0;
    std::uint16_t Aux = 0;
  };
  using TChanges = std::vector<TChange>;

  // Records in the order they were made; a record older than its signal's last one is
  // taken as made at that time (threads stamp their records before they claim them).
  void Add(const std::vector<TTraceRecord>& records);
  void Clear();
  // Keeps at most `limit` changes, dropping the oldest; every signal keeps its value at
  // the new start.
  void Trim(std::size_t limit);

  std::size_t Size() const { return Total; }
  bool Empty() const { return Total == 0; }
  std::int64_t FirstUs() const { return First; }
  std::int64_t LastUs() const { return Last; }
  // The signals seen, in their order (kind, then number).
  std::vector<TTraceSignal> Signals() const;
  std::size_t SignalCount() const { return BySignal.size(); }
  // None for a signal never recorded.
  const TChanges* Changes(TTraceSignal signal) const;
  // The last change at or before `time_us`; none before the signal's first.
  std::optional<double> ValueAt(TTraceSignal signal, std::int64_t time_us) const;
  // The changes from the last one at or before `from_us` to the first one after
  // `to_us`: what a view of that stretch draws. Indexes into Changes(signal).
  std::pair<std::size_t, std::size_t> Span(TTraceSignal signal, std::int64_t from_us, std::int64_t to_us) const;
  // The first time after `after_us` that the signal rises (falls) from zero (to zero)
  // or, for an event, happens.
  std::optional<std::int64_t> FindEdge(TTraceSignal signal, bool rising, std::int64_t after_us) const;
  // The signals' records from `from_us` to `to_us`, each signal's value at `from_us`
  // first, as a file of that stretch holds them (sorted by time).
  std::vector<TTraceRecord> Records(const std::vector<TTraceSignal>& chosen, std::int64_t from_us,
                                    std::int64_t to_us) const;

 private:
  std::map<TTraceSignal, TChanges> BySignal;
  std::size_t Total = 0;
  std::int64_t First = 0;
  std::int64_t Last = 0;
};

}  // namespace sheetline
