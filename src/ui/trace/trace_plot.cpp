/*
 * Paints the recorded signals of a TTraceScope as rows over one time axis and turns mouse, wheel
 * and keys into changes of the view and of the cursors A and B. The scope holds the view, the
 * signals shown and the cursors; the widget adds the selected row, the drag in progress and Frame,
 * the time-to-pixel mapping that paintEvent sets before any row is painted. An input handler that
 * changes the scope then calls Refresh, which updates size and description and asks for a repaint,
 * and emits ViewChanged. Rows are painted according to their kind: state bars, levels, event marks
 * or a curve.
 */
#include "ui/trace/trace_plot.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>

#include "ui/components/language/translator.h"

namespace sheetline {
namespace {

constexpr int kLevelHeight = 24;
constexpr int kCurveHeight = 64;
constexpr int kMargin = 4;
// The factor for one wheel notch; a notch the other way gives its inverse, 1.25.
constexpr double kWheelStep = 0.8;

const QColor kLevelColor(0, 128, 0);
const QColor kCurveColor(0, 64, 192);
const QColor kEventColor(192, 64, 0);
// Indexed by cursor number: 0 is A, 1 is B.
const QColor kCursorColors[2] = {QColor(0, 0, 255), QColor(200, 0, 200)};

// A program's states, by the value recorded: the bar's colour and its word.
struct TStateLook {
  QColor Color;
  const char* Word;
};
// The position in the array is the recorded state value, so the order must not change.
const std::array<TStateLook, 4> kStateLooks = {{{QColor(190, 190, 190), "ended"},
                                                {QColor(120, 210, 120), "running"},
                                                {QColor(240, 210, 90), "paused"},
                                                {QColor(230, 110, 110), "stopped"}}};

// The value is cut to an integer; anything outside 0 to 3 is shown as "ended" rather than read
// past the array.
const TStateLook& StateLook(double value) {
  const int state = static_cast<int>(value);
  return kStateLooks[static_cast<std::size_t>(state >= 0 && state < 4 ? state : 0)];
}

// A tick step of 1, 2 or 5 times a power of ten, about `wanted` microseconds.
std::int64_t TickStep(double wanted) {
  // The largest power of ten not above `wanted`. For 300000 it is 100000; 1 and 2 times that are
  // too small, so the step becomes 500000. Anything below 1 counts as 1, which keeps the logarithm
  // from going negative and the step from becoming 0.
  const double power = std::pow(10.0, std::floor(std::log10(std::max(1.0, wanted))));
  for (const double factor : {1.0, 2.0, 5.0, 10.0})
    if (power * factor >= wanted) return static_cast<std::int64_t>(power * factor);
  return static_cast<std::int64_t>(power * 10);
}

}  // namespace

// Shows just as many decimals as the step needs to tell neighbours apart, up to microseconds: a
// step of 1000 gives three decimals, 500000 gives one, 2000000 gives none.
QString SecondsText(std::int64_t time_us, std::int64_t step_us) {
  int decimals = 0;
  for (std::int64_t unit = 1000000; unit > step_us && decimals < 6; unit /= 10) ++decimals;
  return QString::number(static_cast<double>(time_us) / 1e6, 'f', decimals) + " s";
}

TTracePlot::TTracePlot(TTraceScope& scope, std::function<QString(TTraceSignal)> name, QWidget* parent)
    : QWidget(parent), Scope(scope), Name(std::move(name)) {
  // Focus by click and by Tab, without which keyPressEvent would not be reached.
  setFocusPolicy(Qt::StrongFocus);
  // Move events arrive only while a button is held, which is all that dragging needs.
  setMouseTracking(false);
  setAccessibleName(Translated("Trace"));
  Refresh();
}

int TTracePlot::RowHeight(TTraceSignal signal) {
  return signal.IsLevel() || signal.IsEvent() ? kLevelHeight : kCurveHeight;
}

// Adds up the heights above the row, as they differ by kind: after two level rows and a curve the
// next top is 24 + 24 + 64 = 112. A row number equal to the count gives the height of all rows
// together.
int TTracePlot::RowTop(std::size_t row) const {
  int top = 0;
  for (std::size_t i = 0; i < row && i < Scope.Shown().size(); ++i) top += RowHeight(Scope.Shown()[i]);
  return top;
}

// One pixel scale for the whole view: 800 pixels over 4000000 microseconds are 0.0002 pixels per
// microsecond. The view must have a width above zero. NowX is where recording has got to, but at
// most the right edge, so that held values are not drawn into the future.
TTracePlot::TTimeAxis TTracePlot::Axis() const {
  TTimeAxis axis;
  axis.From = Scope.From();
  axis.Width = PlotWidth();
  axis.PixelsPerUs = static_cast<double>(axis.Width) / static_cast<double>(Scope.To() - axis.From);
  axis.NowX = std::min(axis.X(Scope.NowUs()), kNamesWidth + axis.Width);
  return axis;
}

int TTracePlot::XOf(std::int64_t time_us) const { return Axis().X(time_us); }

// The way back from a pixel to a time, rounded to the microsecond. In an 800 pixel plot showing 4
// s, 200 pixels into the plot is a share of 0.25, thus 1 s after the start. A pixel left of the
// plot gives a time before the view.
std::int64_t TTracePlot::TimeAt(int x) const {
  const double share = static_cast<double>(x - kNamesWidth) / PlotWidth();
  return Scope.From() + static_cast<std::int64_t>(std::llround(share * static_cast<double>(Scope.To() - Scope.From())));
}

// States are shown as their word, bits and events as 1 for anything but 0, other values with up to
// eight significant digits.
QString TTracePlot::ValueText(TTraceSignal signal, double value) const {
  if (signal.Kind == TTraceKind::ProgramState) return Translated(StateLook(value).Word);
  if (signal.Kind == TTraceKind::Bit || signal.IsEvent()) return QString::number(value != 0 ? 1 : 0);
  return QString::number(value, 'g', 8);
}

// A row beyond those shown counts as none, so a stale number cannot stay selected.
void TTracePlot::SelectRow(std::optional<std::size_t> row) {
  Selected = row && *row < Scope.Shown().size() ? row : std::nullopt;
  update();
}

// The minimum height follows the rows shown. The description puts the picture into words for
// assistive technology: view limits to the millisecond, cursors to the microsecond.
void TTracePlot::Refresh() {
  setMinimumHeight(RowTop(Scope.Shown().size()) + kAxisHeight);
  QString description = Translated("%1 signals").arg(Scope.Shown().size()) + ", " + SecondsText(Scope.From(), 1000) +
                        " - " + SecondsText(Scope.To(), 1000) + ", " + Translated(Scope.Holding() ? "held" : "running");
  for (int which = 0; which < 2; ++which)
    if (const auto cursor = Scope.Cursor(which))
      description += ", " + QString(which == 0 ? "A " : "B ") + SecondsText(*cursor, 1);
  setAccessibleDescription(description);
  update();
}

void TTracePlot::paintEvent(QPaintEvent*) {
  // Worked out once for this paint, so that rows, axis and cursors share the same scale and the
  // same "now".
  Frame = Axis();
  QPainter painter(this);
  painter.fillRect(rect(), palette().base());
  const int rows_end = RowTop(Scope.Shown().size());
  for (std::size_t row = 0; row < Scope.Shown().size(); ++row) {
    const int top = RowTop(row);
    PaintRow(painter, row, top, top + RowHeight(Scope.Shown()[row]));
  }
  PaintAxis(painter, rows_end);
  PaintCursors(painter, rows_end);
  // The zoom selection, painted last and translucent so the rows stay readable beneath it.
  // Dragging leftwards puts DragTo before DragFrom, hence the minimum and the absolute width.
  if (DragFrom && !Panning) {
    const int left = std::min(*DragFrom, DragTo);
    painter.fillRect(QRect(left, 0, std::abs(DragTo - *DragFrom), rows_end), QColor(0, 0, 255, 40));
  }
}

void TTracePlot::PaintAxis(QPainter& painter, int top) {
  painter.setPen(palette().text().color());
  painter.drawLine(kNamesWidth, top, width(), top);
  const std::int64_t from = Scope.From();
  const std::int64_t span = Scope.To() - from;
  // Leaves about 110 pixels, the width of a label, for a tick. A plot 550 pixels wide has room for
  // 5, so a view of 10 s asks for 2 s and gets it.
  const std::int64_t step = TickStep(static_cast<double>(span) / std::max(1, PlotWidth() / 110));
  // Starts at a multiple of the step inside the view: from 3 s with a step of 2 s the first tick
  // is 3 / 2 + 1 = 2 steps, at 4 s. A negative start needs no added step, as integer division
  // already rounds it up towards zero.
  for (std::int64_t tick = (from / step + (from > 0 ? 1 : 0)) * step; tick <= Scope.To(); tick += step) {
    const int x = Frame.X(tick);
    painter.drawLine(x, top, x, top + 5);
    // Kept whole inside the widget: the last label moves left rather than being cut.
    const int left = std::min(x - 55, width() - 110);
    painter.drawText(QRect(left, top + 6, 110, kAxisHeight - 6), Qt::AlignHCenter | Qt::AlignTop,
                     SecondsText(tick, step));
  }
}

void TTracePlot::PaintRow(QPainter& painter, std::size_t row, int top, int bottom) {
  const TTraceSignal signal = Scope.Shown()[row];
  const int height = bottom - top;
  if (Selected == row) painter.fillRect(QRect(0, top, kNamesWidth, height), palette().highlight());
  painter.setPen(Selected == row ? palette().highlightedText().color() : palette().text().color());
  const QRect name(kMargin, top, kNameWidth - 2 * kMargin, height);
  painter.drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
                   painter.fontMetrics().elidedText(Name(signal), Qt::ElideRight, name.width()));
  // The values at A and B go between the name and the plot. A cursor that is not set, or that has
  // no recorded value for this signal, is left out.
  QStringList at_cursors;
  for (int which = 0; which < 2; ++which)
    if (const auto cursor = Scope.Cursor(which))
      if (const auto value = Scope.History().ValueAt(signal, *cursor))
        at_cursors << QString(which == 0 ? "A " : "B ") + ValueText(signal, *value);
  if (!at_cursors.isEmpty())
    painter.drawText(QRect(kNameWidth, top, kNamesWidth - kNameWidth - kMargin, height),
                     Qt::AlignLeft | Qt::AlignVCenter, at_cursors.join("  "));
  painter.setPen(palette().mid().color());
  painter.drawLine(0, bottom - 1, width(), bottom - 1);
  painter.save();
  // Keeps the drawing inside this row's plot, since lines may begin at a record outside the view.
  // The matching restore removes the clip before the next row writes its name.
  painter.setClipRect(QRect(kNamesWidth, top, PlotWidth(), height));
  if (signal.Kind == TTraceKind::ProgramState)
    PaintStates(painter, signal, top + 3, height - 6);
  else if (signal.IsLevel())
    PaintLevel(painter, signal, top + 4, height - 8);
  else if (signal.IsEvent())
    PaintEvents(painter, signal, top + 3, height - 6);
  else
    PaintCurve(painter, signal, top + 4, height - 8);
  painter.restore();
}

void TTracePlot::PaintLevel(QPainter& painter, TTraceSignal signal, int top, int height) {
  const TTraceHistory::TChanges* changes = Scope.History().Changes(signal);
  if (!changes) return;
  const auto [begin, end] = Scope.History().Span(signal, Scope.From(), Scope.To());
  const int high = top, low = top + height;
  const auto y_of = [&](double value) { return value != 0 ? high : low; };
  // Edges closer than a pixel apart merge into a band from low to high, as a logic
  // analyser shows a bit too busy for the view; the rest is a step line. A pen one pixel
  // wide: a wider one makes the painter stroke the line's outline, far slower.
  painter.setPen(QPen(kLevelColor, 1));
  const QColor band_color(kLevelColor.red(), kLevelColor.green(), kLevelColor.blue(), 150);
  QPolygon line;
  int x = Frame.X((*changes)[begin].TimeUs);
  int y = y_of((*changes)[begin].Value);
  line << QPoint(x, y);
  int band_from = -1;  // none
  // Fills the band up to the last edge and begins a new line there, at the level the signal was
  // left with.
  const auto close_band = [&] {
    painter.fillRect(QRect(band_from, high, x - band_from + 1, low - high + 1), band_color);
    band_from = -1;
    line << QPoint(x, y);
  };
  for (std::size_t i = begin + 1; i < end; ++i) {
    const int next_x = Frame.X((*changes)[i].TimeUs);
    const int next_y = y_of((*changes)[i].Value);
    // A repeated value is no edge. Skipping it leaves x at the last real edge, so the distance
    // measured next is from edge to edge.
    if (next_y == y) continue;
    // With edges at 200, 201, 202 and 210, the second opens a band at 200 and draws the line so
    // far, the third extends it, and the fourth, 8 pixels on, fills 200 to 202 and continues as a
    // line.
    if (next_x - x <= 1) {
      if (band_from < 0) {
        band_from = x;
        painter.drawPolyline(line);
        line.clear();
      }
    } else {
      if (band_from >= 0) close_band();
      line << QPoint(next_x, y) << QPoint(next_x, next_y);
    }
    x = next_x;
    y = next_y;
  }
  // A band may still be open when the records run out; without this it would never be painted.
  if (band_from >= 0) close_band();
  // The last level holds until now, or to the right edge when now lies beyond it.
  line << QPoint(std::max(x, Frame.NowX), y);
  painter.drawPolyline(line);
}

void TTracePlot::PaintStates(QPainter& painter, TTraceSignal signal, int top, int height) {
  const TTraceHistory::TChanges* changes = Scope.History().Changes(signal);
  if (!changes) return;
  const auto [begin, end] = Scope.History().Span(signal, Scope.From(), Scope.To());
  const int last_x = Frame.NowX;
  for (std::size_t i = begin; i < end; ++i) {
    const int x = Frame.X((*changes)[i].TimeUs);
    const int next_x = i + 1 < end ? Frame.X((*changes)[i + 1].TimeUs) : last_x;
    // A state that ends in the pixel where it began is covered by the next one and skipped. The
    // last is always painted, at least one pixel wide, so the current state stays visible.
    if (next_x <= x && i + 1 < end) continue;
    const QRect bar(x, top, std::max(1, next_x - x), height);
    const TStateLook& look = StateLook((*changes)[i].Value);
    painter.fillRect(bar, look.Color);
    // A narrower bar has no room for its word and shows the colour only.
    if (bar.width() > 60) {
      painter.setPen(Qt::black);
      painter.drawText(bar.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, Translated(look.Word));
    }
  }
}

void TTracePlot::PaintEvents(QPainter& painter, TTraceSignal signal, int top, int height) {
  const TTraceHistory::TChanges* changes = Scope.History().Changes(signal);
  if (!changes) return;
  const auto [begin, end] = Scope.History().Span(signal, Scope.From(), Scope.To());
  painter.setPen(QPen(kEventColor, 2));
  // Remembers the last column painted, so that many events falling on one pixel cost a single
  // line.
  int drawn = -1;
  for (std::size_t i = begin; i < end; ++i) {
    const int x = Frame.X((*changes)[i].TimeUs);
    if (x == drawn) continue;
    painter.drawLine(x, top, x, top + height);
    drawn = x;
  }
}

void TTracePlot::PaintCurve(QPainter& painter, TTraceSignal signal, int top, int height) {
  const TTraceHistory::TChanges* changes = Scope.History().Changes(signal);
  if (!changes) return;
  const auto [least, greatest] = Scope.ValueRange(signal);
  painter.setPen(palette().mid().color());
  painter.drawText(QRect(kNamesWidth + 2, top - 4, 150, 14), Qt::AlignLeft | Qt::AlignTop,
                   QString::number(greatest, 'g', 6));
  painter.drawText(QRect(kNamesWidth + 2, top + height - 10, 150, 14), Qt::AlignLeft | Qt::AlignBottom,
                   QString::number(least, 'g', 6));
  // Screen rows grow downwards, so the greatest value is at the top. In a range of 0 to 10 and a
  // height of 56, the value 2.5 lies 42 pixels below the top. The two limits must differ, as their
  // difference is the divisor.
  const auto y_of = [&](double value) {
    return top + static_cast<int>(std::lround((greatest - value) / (greatest - least) * height));
  };
  const auto [begin, end] = Scope.History().Span(signal, Scope.From(), Scope.To());
  painter.setPen(QPen(kCurveColor, 1.5));
  // Each pixel column: a line from its least to its greatest value, then on to the next.
  int column = Frame.X((*changes)[begin].TimeUs);
  // `low` is the lowest point on the screen and so the larger number; `last` is the value the
  // column ends with, from which the line goes on.
  int low = y_of((*changes)[begin].Value), high = low, last = low;
  for (std::size_t i = begin + 1; i < end; ++i) {
    const double value = (*changes)[i].Value;
    // NaN and infinity have no pixel row. They are passed over and the line keeps the value before
    // them.
    if (!std::isfinite(value)) continue;
    const int x = Frame.X((*changes)[i].TimeUs);
    const int y = y_of(value);
    if (x == column) {
      low = std::max(low, y);
      high = std::min(high, y);
      last = y;
      continue;
    }
    if (low != high) painter.drawLine(column, low, column, high);
    // A value holds until the next record of it: it was recorded as it changed.
    painter.drawLine(column, last, x, last);
    painter.drawLine(x, last, x, y);
    column = x;
    low = high = last = y;
  }
  // The loop paints a column only on reaching the next, so the final one is painted here.
  if (low != high) painter.drawLine(column, low, column, high);
  const int last_x = Frame.NowX;
  if (last_x > column) painter.drawLine(column, last, last_x, last);
}

void TTracePlot::PaintCursors(QPainter& painter, int bottom) {
  for (int which = 0; which < 2; ++which) {
    const auto cursor = Scope.Cursor(which);
    // A cursor outside the view stays set but is not painted; its values still stand beside the
    // names.
    if (!cursor || *cursor < Scope.From() || *cursor > Scope.To()) continue;
    const int x = Frame.X(*cursor);
    painter.setPen(QPen(kCursorColors[which], 1, Qt::DashLine));
    painter.drawLine(x, 0, x, bottom);
    painter.drawText(x + 3, bottom - 4, which == 0 ? "A" : "B");
  }
}

void TTracePlot::mousePressEvent(QMouseEvent* event) {
  const int x = static_cast<int>(event->position().x());
  const int y = static_cast<int>(event->position().y());
  // Left of the plot a click picks a row, and below the last row it clears the choice. No drag
  // begins, so the move and release that follow do nothing.
  if (x < kNamesWidth) {
    std::optional<std::size_t> row;
    for (std::size_t i = 0; i < Scope.Shown().size(); ++i)
      if (y >= RowTop(i) && y < RowTop(i + 1)) row = i;
    SelectRow(row);
    emit ViewChanged();
    return;
  }
  if (event->button() == Qt::RightButton) {
    Scope.SetCursor(1, TimeAt(x));
    Refresh();
    emit ViewChanged();
    return;
  }
  // The middle button drags the view; the left one selects a span to zoom to, or sets a cursor if
  // it hardly moves.
  Panning = event->button() == Qt::MiddleButton;
  DragFrom = x;
  DragTo = x;
}

void TTracePlot::mouseMoveEvent(QMouseEvent* event) {
  if (!DragFrom) return;
  const int x = static_cast<int>(event->position().x());
  if (Panning) {
    // Moving right gives a negative shift, towards earlier times, so the picture follows the
    // pointer. Both times are read before the view moves, and DragTo then becomes the new
    // reference, so a step is not counted twice.
    Scope.Pan(TimeAt(DragTo) - TimeAt(x));
    Refresh();
    emit ViewChanged();
  }
  DragTo = x;
  update();
}

void TTracePlot::mouseReleaseEvent(QMouseEvent* event) {
  if (!DragFrom) return;
  const int from = *DragFrom;
  // Ended before the repaint, so the selection is no longer painted over the new view.
  DragFrom.reset();
  const int x = static_cast<int>(event->position().x());
  if (Panning) {
    Panning = false;
  } else if (std::abs(x - from) > 4) {
    Scope.ZoomTo(TimeAt(from), TimeAt(x));
  } else {
    // A movement of up to 4 pixels is taken as a click, so a slightly unsteady hand sets a cursor:
    // A, or B with Shift.
    Scope.SetCursor((event->modifiers() & Qt::ShiftModifier) ? 1 : 0, TimeAt(x));
  }
  Refresh();
  emit ViewChanged();
}

void TTracePlot::wheelEvent(QWheelEvent* event) {
  // An ordinary notch is 120 units, so 240 makes two steps and a factor of 0.8 * 0.8 = 0.64. The
  // time under the pointer is passed as the point to zoom about.
  const int steps = event->angleDelta().y() / 120;
  if (steps == 0) return;
  Scope.Zoom(std::pow(kWheelStep, steps), TimeAt(static_cast<int>(event->position().x())));
  Refresh();
  emit ViewChanged();
}

// The arrows shift by a tenth of the view, plus and minus zoom about its middle. Other keys go on
// to QWidget, so that they are not swallowed here, and nothing is refreshed for them.
void TTracePlot::keyPressEvent(QKeyEvent* event) {
  const std::int64_t width_us = Scope.To() - Scope.From();
  const std::int64_t middle = Scope.From() + width_us / 2;
  switch (event->key()) {
    case Qt::Key_Left:
      Scope.Pan(-width_us / 10);
      break;
    case Qt::Key_Right:
      Scope.Pan(width_us / 10);
      break;
    case Qt::Key_Plus:
      Scope.Zoom(0.5, middle);
      break;
    case Qt::Key_Minus:
      Scope.Zoom(2, middle);
      break;
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  Refresh();
  emit ViewChanged();
}

}  // namespace sheetline
