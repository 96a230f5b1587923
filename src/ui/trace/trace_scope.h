#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/engine/trace/trace_history.h"
#include "core/engine/trace/trace_recorder.h"

namespace sheetline {

// What the Trace window decides, without a display: the records read from the recorder,
// the signals shown and their order, the stretch of time in view, running (the view
// follows the newest record) or held, the cursor pair and the trigger.
class TTraceScope {
 public:
  static constexpr std::int64_t kDefaultWidthUs = 2000000;
  static constexpr std::int64_t kNarrowestUs = 10;

  struct TTrigger {
    TTraceSignal Signal;
    // A bit's rising or falling edge; any edge of an event (a post).
    bool Rising = true;
    // The share of the view before the trigger, 0 to 1.
    double Before = 0.2;
  };

  explicit TTraceScope(TTraceRecorder& recorder);

  // Takes what was recorded since the last call, and fires an armed trigger; true when
  // anything came. The history keeps what the ring keeps.
  bool Pull();
  const TTraceHistory& History() const { return Records; }
  std::int64_t NowUs() const;

  const std::vector<TTraceSignal>& Shown() const { return Rows; }
  // False when it is shown already.
  bool Show(TTraceSignal signal);
  void Hide(std::size_t row);
  void Move(std::size_t row, std::size_t to);

  // The stretch in view, in the recorder's microseconds.
  std::int64_t From() const;
  std::int64_t To() const;
  bool Holding() const { return Held; }
  // Running again, the view keeps its width and follows the newest record.
  void SetHolding(bool holding);
  // A factor below 1 narrows the view around `at`, which stays where it is; holds.
  void Zoom(double factor, std::int64_t at);
  void ZoomTo(std::int64_t from, std::int64_t to);
  // Moves a held view by `by` microseconds.
  void Pan(std::int64_t by);
  // Everything recorded; holds.
  void ZoomAll();

  // The two cursors (0 and 1), none until set.
  void SetCursor(int which, std::int64_t time_us) { Cursors[which != 0] = time_us; }
  std::optional<std::int64_t> Cursor(int which) const { return Cursors[which != 0]; }
  std::optional<std::int64_t> CursorGap() const;

  // Armed, the scope runs until the trigger comes after this moment; then it holds
  // with the trigger's time at its share of the view.
  void Arm(const TTrigger& trigger);
  void Disarm() { Armed.reset(); }
  bool IsArmed() const { return Armed.has_value(); }
  std::optional<std::int64_t> TriggeredAt() const { return Fired; }

  // The least and the greatest value of a signal in view, for a curve's scale.
  std::pair<double, double> ValueRange(TTraceSignal signal) const;

 private:
  void FireTrigger();

  TTraceRecorder& Recorder;
  TTraceHistory Records;
  std::uint64_t Next = 0;
  std::vector<TTraceSignal> Rows;
  bool Held = false;
  std::int64_t Width = kDefaultWidthUs;
  // The held view's start.
  std::int64_t HeldFrom = 0;
  std::optional<std::int64_t> Cursors[2];
  std::optional<TTrigger> Armed;
  std::int64_t ArmedAt = 0;
  std::optional<std::int64_t> Fired;
};

}  // namespace sheetline
