#pragma once

#include <QWidget>
#include <algorithm>
#include <functional>
#include <optional>

#include "ui/trace/trace_scope.h"

namespace sheetline {

// A moment of the trace in seconds, with as many decimals as a step of `step_us`
// microseconds asks for (all six for a step of one).
QString SecondsText(std::int64_t time_us, std::int64_t step_us = 1);

// The Trace window's drawing: one row per shown signal, its name and its values at the
// cursors on the left; bits as step lines, program states as coloured bars, posts and
// starts as ticks, numbers as curves scaled to what is in view; a time axis below.
// Painted by hand, each row thinned to the pixel columns it covers, so that a frame
// costs the same whether the view holds a hundred changes or a million.
// The mouse: the wheel zooms around the pointer, a drag zooms to what it swept, a click
// sets cursor A (with Shift, or the right button: B), the middle button pans; the arrow
// keys pan, + and - zoom. A click on a name selects its row.
class TTracePlot : public QWidget {
  Q_OBJECT

 public:
  // The names, then the values at the cursors, then the plot.
  static constexpr int kNameWidth = 170;
  static constexpr int kNamesWidth = 310;
  static constexpr int kAxisHeight = 26;

  TTracePlot(TTraceScope& scope, std::function<QString(TTraceSignal)> name, QWidget* parent = nullptr);

  // After the scope changed: the size its rows need, the description for assistive
  // technologies, and a repaint.
  void Refresh();
  std::optional<std::size_t> SelectedRow() const { return Selected; }
  void SelectRow(std::optional<std::size_t> row);
  // The x of a moment, and the moment at an x, in the plot's area.
  int XOf(std::int64_t time_us) const;
  std::int64_t TimeAt(int x) const;
  // A row's top and height.
  int RowTop(std::size_t row) const;
  static int RowHeight(TTraceSignal signal);
  // What a value is as text: a number, or a program's state in words.
  QString ValueText(TTraceSignal signal, double value) const;

 signals:
  // The view, the cursors or the selected row changed by the mouse or the keyboard.
  void ViewChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Where moments fall on the plot, taken once a frame: a running view moves meanwhile.
  struct TTimeAxis {
    std::int64_t From = 0;
    double PixelsPerUs = 1;
    int Width = 1;
    // The newest moment recorded, up to which the last values are drawn.
    int NowX = 0;
    int X(std::int64_t time_us) const {
      const double x = static_cast<double>(time_us - From) * PixelsPerUs;
      return kNamesWidth + static_cast<int>(std::clamp(x, -1.0, Width + 1.0) + 0.5);
    }
  };

  int PlotWidth() const { return std::max(1, width() - kNamesWidth); }
  TTimeAxis Axis() const;
  void PaintAxis(QPainter& painter, int top);
  void PaintRow(QPainter& painter, std::size_t row, int top, int bottom);
  void PaintLevel(QPainter& painter, TTraceSignal signal, int top, int height);
  void PaintStates(QPainter& painter, TTraceSignal signal, int top, int height);
  void PaintEvents(QPainter& painter, TTraceSignal signal, int top, int height);
  void PaintCurve(QPainter& painter, TTraceSignal signal, int top, int height);
  void PaintCursors(QPainter& painter, int bottom);

  TTraceScope& Scope;
  std::function<QString(TTraceSignal)> Name;
  // The frame being painted.
  TTimeAxis Frame;
  std::optional<std::size_t> Selected;
  // A drag of the left button (a zoom) or the middle button (a pan), from this x.
  std::optional<int> DragFrom;
  int DragTo = 0;
  bool Panning = false;
};

}  // namespace sheetline
