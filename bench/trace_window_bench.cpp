// The Trace window's drawing, the time of one frame: one frame of 48 bit rows and 4 curves over a view that
// holds N changes (100 000 and 1 000 000), painted by the window's own plot, against the
// same rows drawn by Qt Charts (48 step series and 4 line series in one chart): a held
// view repainted, and a running view whose points are set anew before the paint, as
// new records come. Offscreen, 1600 pixels of plot wide.
//   build/bench/trace_window_bench
// The Qt Charts cases are built when Qt Charts is installed (qt6-charts-dev and
// libqt6opengl6-dev). With SHEETLINE_BENCH_PICTURE set, the first frames of each go to
// /tmp/trace-plot.png and /tmp/trace-chart.png, to be looked at.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <vector>

#include "core/engine/trace/trace_recorder.h"
#include "ui/trace/trace_plot.h"
#include "ui/trace/trace_scope.h"

#ifdef SHEETLINE_BENCH_QT_CHARTS
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>
#endif

namespace {

using namespace sheetline;

constexpr int kBits = 48;
constexpr int kCurves = 4;
constexpr int kPlotWidth = 1600;
constexpr std::int64_t kSpanUs = 10000000;

// N changes over ten seconds: 9 in 10 are the bits' edges, the rest the curves' samples.
// The bits change at rates a hundredfold apart, from a few edges in the view (drawn as
// steps) to many per pixel (drawn as busy bands).
std::vector<TTraceRecord> Changes(int count) {
  std::vector<TTraceRecord> records;
  const auto weight = [](int bit) { return 1 << (bit % 8); };
  int weights = 0;
  for (int bit = 0; bit < kBits; ++bit) weights += weight(bit);
  int bit_changes = 0;
  for (int bit = 0; bit < kBits; ++bit) {
    const int per_bit = static_cast<int>(static_cast<long long>(count) * 9 / 10 * weight(bit) / weights);
    for (int n = 0; n < per_bit; ++n)
      records.push_back({kSpanUs * n / per_bit + bit, {TTraceKind::Bit, bit}, 0, static_cast<double>(n & 1)});
    bit_changes += per_bit;
  }
  const int per_curve = (count - bit_changes) / kCurves;
  for (int curve = 0; curve < kCurves; ++curve)
    for (int n = 0; n < per_curve; ++n)
      records.push_back(
          {kSpanUs * n / per_curve, {TTraceKind::Counter, curve}, 0, std::sin(n * 0.001 * (curve + 1)) * 100});
  std::stable_sort(records.begin(), records.end(),
                   [](const TTraceRecord& a, const TTraceRecord& b) { return a.TimeUs < b.TimeUs; });
  return records;
}

void BM_OwnPlot(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  TTraceRecorder recorder(static_cast<std::size_t>(count) * 2);
  for (const TTraceRecord& record : Changes(count)) recorder.Record(record);
  TTraceScope scope(recorder);
  scope.Pull();
  for (int bit = 0; bit < kBits; ++bit) scope.Show({TTraceKind::Bit, bit});
  for (int curve = 0; curve < kCurves; ++curve) scope.Show({TTraceKind::Counter, curve});
  scope.ZoomTo(0, kSpanUs);
  TTracePlot plot(scope, [](TTraceSignal signal) { return QString::number(signal.Index); });
  plot.resize(TTracePlot::kNamesWidth + kPlotWidth, plot.minimumHeight());
  QImage image(plot.size(), QImage::Format_ARGB32_Premultiplied);
  plot.render(&image);
  if (!qEnvironmentVariableIsEmpty("SHEETLINE_BENCH_PICTURE")) image.save("/tmp/trace-plot.png");
  for (auto _ : state) {
    plot.render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_OwnPlot)->ArgName("changes")->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef SHEETLINE_BENCH_QT_CHARTS
// The rows as a chart shows them: each bit a step line in its own band, each curve in a
// band of its own, scaled into it.
std::vector<QList<QPointF>> ChartPoints(const std::vector<TTraceRecord>& records) {
  std::vector<QList<QPointF>> points(kBits + kCurves);
  for (const TTraceRecord& record : records) {
    const bool bit = record.Signal.Kind == TTraceKind::Bit;
    const int row = bit ? record.Signal.Index : kBits + record.Signal.Index;
    const double base = row * 1.5;
    const double y = bit ? base + record.Value : base + (record.Value + 100) / 200;
    QList<QPointF>& series = points[static_cast<std::size_t>(row)];
    const double x = static_cast<double>(record.TimeUs) / 1e6;
    if (bit && !series.isEmpty()) series.append(QPointF(x, series.back().y()));
    series.append(QPointF(x, y));
  }
  return points;
}

void BM_QtCharts(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const bool running = state.range(1) != 0;
  const std::vector<QList<QPointF>> points = ChartPoints(Changes(count));
  auto* chart = new QChart;
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->legend()->hide();
  auto* x_axis = new QValueAxis;
  auto* y_axis = new QValueAxis;
  x_axis->setRange(0, static_cast<double>(kSpanUs) / 1e6);
  y_axis->setRange(0, (kBits + kCurves) * 1.5);
  chart->addAxis(x_axis, Qt::AlignBottom);
  chart->addAxis(y_axis, Qt::AlignLeft);
  std::vector<QLineSeries*> series;
  for (const QList<QPointF>& row : points) {
    series.push_back(new QLineSeries);
    series.back()->replace(row);
    chart->addSeries(series.back());
    series.back()->attachAxis(x_axis);
    series.back()->attachAxis(y_axis);
  }
  QChartView view(chart);
  view.resize(TTracePlot::kNamesWidth + kPlotWidth, 52 * 24 + 4 * 40);
  // Shown, so that the chart is laid out to the view's size as on a screen.
  view.show();
  QCoreApplication::processEvents();
  QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
  const auto frame = [&] {
    QPainter painter(&image);
    view.render(&painter);
  };
  frame();
  if (!qEnvironmentVariableIsEmpty("SHEETLINE_BENCH_PICTURE")) image.save("/tmp/trace-chart.png");
  for (auto _ : state) {
    if (running)
      for (std::size_t i = 0; i < series.size(); ++i) series[i]->replace(points[i]);
    frame();
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_QtCharts)
    ->ArgNames({"changes", "running"})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
#endif

}  // namespace
