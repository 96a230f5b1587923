// The main of the benchmarks of windows: Qt's offscreen platform, settings of their
// own (windows save their places as they close), an application, then Google
// Benchmark as usual.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const QTemporaryDir settings;
  qputenv("SHEETLINE_USER_REGISTRY", settings.filePath("user").toUtf8());
  qputenv("SHEETLINE_MACHINE_REGISTRY", settings.filePath("machine").toUtf8());
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
