/*
 * Copies new records from the recorder into a history of its own and works out which stretch of
 * time is in view. Pull reads on from where the last call stopped, trims the history and then lets
 * an armed trigger look for its edge. From and To depend on Held: a running view is worked out
 * from NowUs at each call and so moves between two calls, while a zoom, a pan or a fired trigger
 * fixes its start in HeldFrom.
 */
#include "ui/trace/trace_scope.h"

#include <algorithm>
#include <cmath>

namespace sheetline {

TTraceScope::TTraceScope(TTraceRecorder& recorder) : Recorder(recorder) {}

std::int64_t TTraceScope::NowUs() const { return std::max(Recorder.NowUs(), Records.LastUs()); }

bool TTraceScope::Pull() {
  std::vector<TTraceRecord> records;
  Next = Recorder.Read(Next, records);
  if (records.empty()) return false;
  Records.Add(records);
  // A quarter more than the ring before trimming, so that trimming is rare.
  if (Records.Size() > Recorder.Capacity() + Recorder.Capacity() / 4) Records.Trim(Recorder.Capacity());
  if (Armed) FireTrigger();
  return true;
}

void TTraceScope::FireTrigger() {
  const std::optional<std::int64_t> edge = Records.FindEdge(Armed->Signal, Armed->Rising, ArmedAt);
  if (!edge) return;
  Fired = edge;
  Held = true;
  // With a width of 2000000 and a share of 0.2 the view starts 400000 microseconds before the
  // edge.
  HeldFrom = *edge - static_cast<std::int64_t>(std::llround(static_cast<double>(Width) * Armed->Before));
  Armed.reset();
}

void TTraceScope::Arm(const TTrigger& trigger) {
  Armed = trigger;
  Armed->Before = std::clamp(trigger.Before, 0.0, 1.0);
  ArmedAt = NowUs();
  Fired.reset();
  Held = false;
}

bool TTraceScope::Show(TTraceSignal signal) {
  if (std::find(Rows.begin(), Rows.end(), signal) != Rows.end()) return false;
  Rows.push_back(signal);
  return true;
}

void TTraceScope::Hide(std::size_t row) {
  if (row < Rows.size()) Rows.erase(Rows.begin() + static_cast<std::ptrdiff_t>(row));
}

void TTraceScope::Move(std::size_t row, std::size_t to) {
  if (row >= Rows.size() || to >= Rows.size()) return;
  const TTraceSignal moved = Rows[row];
  Rows.erase(Rows.begin() + static_cast<std::ptrdiff_t>(row));
  // `to` counts in the list without the moved row: moving row 0 of A, B, C to 2 gives B, C, A.
  Rows.insert(Rows.begin() + static_cast<std::ptrdiff_t>(to), moved);
}

std::int64_t TTraceScope::From() const { return Held ? HeldFrom : NowUs() - Width; }

std::int64_t TTraceScope::To() const { return From() + Width; }

void TTraceScope::SetHolding(bool holding) {
  // Taken while Held is still false, so that From gives the running view's start; a view already
  // held keeps its place.
  if (holding && !Held) HeldFrom = From();
  Held = holding;
}

void TTraceScope::Zoom(double factor, std::int64_t at) {
  // The share must come from the old start and width, before either changes. Zooming 0 to 2000000
  // by 0.5 at 500000 gives a share of 0.25, a width of 1000000 and a start of 250000.
  const double share = static_cast<double>(at - From()) / static_cast<double>(Width);
  Held = true;
  Width = std::max(kNarrowestUs, static_cast<std::int64_t>(std::llround(static_cast<double>(Width) * factor)));
  HeldFrom = at - static_cast<std::int64_t>(std::llround(share * static_cast<double>(Width)));
}

void TTraceScope::ZoomTo(std::int64_t from, std::int64_t to) {
  Held = true;
  HeldFrom = std::min(from, to);
  Width = std::max(kNarrowestUs, std::max(from, to) - HeldFrom);
}

void TTraceScope::Pan(std::int64_t by) {
  SetHolding(true);
  HeldFrom += by;
}

void TTraceScope::ZoomAll() {
  if (Records.Empty()) return;
  ZoomTo(Records.FirstUs(), std::max(Records.LastUs(), NowUs()));
}

std::optional<std::int64_t> TTraceScope::CursorGap() const {
  if (!Cursors[0] || !Cursors[1]) return std::nullopt;
  return *Cursors[1] - *Cursors[0];
}

std::pair<double, double> TTraceScope::ValueRange(TTraceSignal signal) const {
  const TTraceHistory::TChanges* changes = Records.Changes(signal);
  if (!changes) return {0, 1};
  const auto [begin, end] = Records.Span(signal, From(), To());
  double least = INFINITY, greatest = -INFINITY;
  for (std::size_t i = begin; i < end; ++i) {
    const double value = (*changes)[i].Value;
    if (!std::isfinite(value)) continue;
    least = std::min(least, value);
    greatest = std::max(greatest, value);
  }
  // Still reversed when no finite value was in view.
  if (least > greatest) return {0, 1};
  // A flat curve is drawn in the middle of its row.
  if (least == greatest) return {least - 1, greatest + 1};
  return {least, greatest};
}

}  // namespace sheetline
