// The program editor on a 100 000-line file: opening the window until the outline's
// first paint, and inserting a line until it is painted, against a bare QTreeView on a
// QStringListModel of the same lines read from the same file, in the same run.
//   QT_QPA_PLATFORM=offscreen build/bench/editor_bench
#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTreeView>
#include <chrono>
#include <fstream>
#include <memory>

#include "core/engine/model/all_steps.h"
#include "core/engine/steps/dialog_service.h"
#include "core/station/machine.h"
#include "ui/components/windows/named_controls.h"
#include "ui/editor/outline_view.h"
#include "ui/editor/prog_window.h"

namespace {

using namespace sheetline;
using TClock = std::chrono::steady_clock;

constexpr int kPrograms = 1000;
constexpr int kStepsEach = 99;

// 1000 programs of 99 steps: 100 000 lines with the headers and the end marker. Each
// program counts through its lines once and pauses, as the editor starts them; a
// third of them are headed "start Pause", a third start at a label of their own.
std::string ProgramText() {
  std::string out;
  for (int p = 0; p < kPrograms; ++p) {
    const std::string n = std::to_string(p);
    out += "Program: P" + n;
    if (p % 3 == 1) out += " start Pause";
    if (p % 3 == 2) out += " start Begin" + n;
    out += ", 10\r\n  Double: n" + n + "?=0\r\n";
    out += "Label: Begin" + n + "\r\n";
    for (int s = 3; s < kStepsEach; ++s) out += "  Calc: p n" + n + "? + 1\r\n";
    out += "  Pause:\r\n";
  }
  return out;
}

// A folder of its own for the file and the settings the window keeps.
class TPlace {
 public:
  TPlace() {
    std::ofstream(File(), std::ios::binary) << ProgramText();
    Was = QDir::currentPath();
    QDir::setCurrent(Folder.path());
  }
  ~TPlace() { QDir::setCurrent(Was); }
  std::string File() const { return Folder.filePath("big.prg").toStdString(); }

 private:
  QTemporaryDir Folder;
  QString Was;
};

// Runs the GUI thread's events until `widget` was painted.
class TPaintWait : public QObject {
 public:
  explicit TPaintWait(QWidget& widget) { widget.installEventFilter(this); }
  void Wait() {
    while (!Painted) QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    Painted = false;
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) Painted = true;
    return false;
  }

 private:
  bool Painted = false;
};

double MillisecondsSince(TClock::time_point start) {
  return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

// The file's lines in a QStringListModel, shown in a QTreeView as large as the editor
// and painted.
struct TBareView {
  explicit TBareView(const std::string& file_name) {
    QFile file(QString::fromStdString(file_name));
    file.open(QIODevice::ReadOnly);
    Model.setStringList(QString::fromUtf8(file.readAll()).split("\r\n"));
    View.setUniformRowHeights(true);
    View.setModel(&Model);
    View.resize(900, 600);
    View.show();
    Painted.Wait();
  }
  QStringListModel Model;
  QTreeView View;
  TPaintWait Painted{*View.viewport()};
};

void BM_BareOpen(benchmark::State& state) {
  const TPlace place;
  for (auto _ : state) {
    const TClock::time_point start = TClock::now();
    const TBareView bare(place.File());
    state.SetIterationTime(MillisecondsSince(start) / 1000);
  }
}
BENCHMARK(BM_BareOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// A row put into the bare view's model in the middle, painted, and taken out again.
void BM_BareInsert(benchmark::State& state) {
  const TPlace place;
  TBareView bare(place.File());
  QStringListModel& model = bare.Model;
  QTreeView& view = bare.View;
  TPaintWait& painted = bare.Painted;
  view.setCurrentIndex(model.index(50050));
  view.scrollTo(view.currentIndex());
  for (auto _ : state) {
    view.viewport()->update();
    painted.Wait();
    const TClock::time_point start = TClock::now();
    model.insertRow(50050);
    model.setData(model.index(50050), "- inserted");
    painted.Wait();
    state.SetIterationTime(MillisecondsSince(start) / 1000);
    model.removeRow(50050);
  }
}
BENCHMARK(BM_BareInsert)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);

void BM_EditorOpen(benchmark::State& state) {
  const TPlace place;
  TMachine machine;
  for (auto _ : state) {
    const TClock::time_point start = TClock::now();
    TProgramDocument document(std::make_shared<TAllSteps>(machine.Commands()));
    document.Load(place.File());
    auto window = std::make_unique<TFormProg>(document);
    TPaintWait painted(*FindControl<TProgOutlineView>(*window, "Outline")->viewport());
    window->show();
    painted.Wait();
    state.SetIterationTime(MillisecondsSince(start) / 1000);
    state.counters["lines"] = window->Steps().Count();
  }
}
BENCHMARK(BM_EditorOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The operator's answer to the one question of a comment line: its text.
class TCommentAnswer : public TNobodyAnswers {
 public:
  bool AskLabel(const std::string&, std::string& text, int*) override {
    text = "inserted";
    return true;
  }
};

// A comment line inserted in the middle of the file, each one taken back after it was
// timed.
void BM_EditorInsert(benchmark::State& state) {
  const TPlace place;
  TMachine machine;
  TProgramDocument document(std::make_shared<TAllSteps>(machine.Commands()));
  document.Load(place.File());
  TFormProg window(document);
  TCommentAnswer answer;
  window.Steps().SetDialogs(&answer);
  auto& outline = *FindControl<TProgOutlineView>(window, "Outline");
  auto& commands = *FindControl<QListWidget>(window, "ListBoxCmds");
  auto& insert = *FindControl<QPushButton>(window, "ButtonIns");
  auto& undo = *FindControl<QPushButton>(window, "ButtonUndo");
  TPaintWait painted(*outline.viewport());
  window.show();
  painted.Wait();
  for (auto _ : state) {
    outline.Outline().SelectIndex(50050);
    outline.ShowSelection();
    outline.viewport()->update();
    painted.Wait();
    // The selection shows its line's command in the list.
    commands.setCurrentRow(machine.Commands().IndexOfKeyword("-"));
    const TClock::time_point start = TClock::now();
    insert.click();
    painted.Wait();
    state.SetIterationTime(MillisecondsSince(start) / 1000);
    undo.click();
    // The checks after the insert and the undo, before the next insert is timed.
    window.Editor().CheckNow();
  }
  window.Steps().SetDialogs(nullptr);
}
BENCHMARK(BM_EditorInsert)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);

}  // namespace
