#include "ui/editor/debug_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "core/engine/model/all_steps.h"
#include "core/engine/runtime/step_program.h"
#include "ui/components/hand_over/hand_over.h"
#include "ui/components/language/translator.h"
#include "ui/components/painted/check_box_ini.h"
#include "ui/components/painted/counter.h"
#include "ui/components/persistence/save_pos.h"
#include "ui/components/windows/named_controls.h"
#include "ui/editor/outline_view.h"

namespace sheetline {
namespace {

// A program stepping flat out moves thousands of times a second: shown at most once a
// frame, the GUI thread keeps its time for the operator.
constexpr int kFrameMs = 20;

// What a program's thread and its window share. The thread leaves the latest line and
// posts one call for the GUI thread while none is pending; the window, which only the
// GUI thread makes and ends, is looked at there only.
struct TDebugLink {
  TFormDebug* Window = nullptr;
  std::atomic<int> Latest{0};
  // Counts the moves: a program back on the line shown last has still moved.
  std::atomic<std::uint64_t> Moves{0};
  // A call is posted, or a line was shown less than a frame ago: the thread posts nothing.
  std::atomic<bool> Posted{false};
  // "All" is checked: the program is seen step by step.
  std::atomic<bool> EveryStep{false};
};

// On the GUI thread: shows the latest line, then, a frame later, the line the program
// reached meanwhile, if it moved.
void ShowLatest(const std::shared_ptr<TDebugLink>& link) {
  const std::uint64_t seen = link->Moves.load();
  if (link->Window) link->Window->ShowStep(link->Latest.load());
  QTimer::singleShot(kFrameMs, qApp, [link, seen] {
    if (link->Moves.load() == seen) {
      link->Posted = false;
      // A move made just before the flag went down was posted by nobody: it is shown here.
      if (link->Moves.load() == seen || link->Posted.exchange(true)) return;
    }
    ShowLatest(link);
  });
}

// The program's side of its debugger window: the program keeps it for as long as its
// thread may still tell it a step, which can outlive the window.
class TDebugView : public TDebuggerView {
 public:
  explicit TDebugView(QWidget* owner) : Owner(owner), Link(std::make_shared<TDebugLink>()) {}
  // With its program: a window still open must not act on it any more.
  ~TDebugView() override {
    const auto close = [link = Link] {
      if (link->Window) link->Window->ProgramGone();
    };
    if (QThread::currentThread() == qApp->thread()) {
      close();
    } else {
      PostToThreadOf(qApp, close);
    }
  }

  void ShowFor(TStepProgram& program) override {
    if (!Link->Window) {
      Link->Window = new TFormDebug(Owner);
      QObject::connect(Link->Window, &QObject::destroyed, [link = Link] {
        link->Window = nullptr;
        link->EveryStep = false;
      });
      Link->Window->WhenEveryStepChanges([link = Link](bool on) { link->EveryStep = on; });
      Link->EveryStep = Link->Window->ShowsEveryStep();
    }
    Link->Window->ShowFor(program);
  }

  // On the program's thread: never waits for the GUI, keeps only the latest line.
  void ShowStep(int position) override {
    Link->Latest.store(position);
    Link->Moves.fetch_add(1);
    if (Link->Posted.exchange(true)) return;
    PostToThreadOf(qApp, [link = Link] { ShowLatest(link); });
  }

  bool FollowsEveryStep() const override { return Link->EveryStep.load(std::memory_order_relaxed); }

  void RebuildView() override {
    if (Link->Window) Link->Window->RebuildView();
  }

 private:
  QWidget* const Owner;
  const std::shared_ptr<TDebugLink> Link;
};

}  // namespace

TFormDebug::TFormDebug(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName("FormDebug");
  setWindowTitle("Debug");
  setAttribute(Qt::WA_DeleteOnClose);
  SavePos1 = new TSavePos(this);
  SavePos1->setObjectName("SavePos1");
  Outline = new TProgOutlineView(this);
  Outline->setObjectName("Outline");
  Outline->MinColumnWidth = 600;
  Outline->Model().Beside = [this](int line) {
    return Program && Program->Steps ? Watch.TextFor(*Program->Steps, line) : std::string();
  };
  ToggleBreakpoint = new QAction("Toggle &breakpoint", this);
  ToggleBreakpoint->setObjectName("ToggleBreakpoint");
  ToggleBreakpoint->setShortcut(Qt::Key_F9);
  ToggleBreakpoint->setShortcutContext(Qt::WindowShortcut);
  Outline->addAction(ToggleBreakpoint);
  Outline->setContextMenuPolicy(Qt::ActionsContextMenu);
  Panel2 = new QWidget(this);
  Panel2->setObjectName("Panel2");
  Panel2->setFixedWidth(72);
  auto* bar = new QVBoxLayout(Panel2);
  bar->setContentsMargins(2, 2, 2, 2);
  bar->setSpacing(2);
  AddButtons(
      Panel2, bar,
      {{&ButtonRun, "ButtonRun", "&Continue", "Runs the program on from where it stands", [this] { Program->Continue(); }},
       {&ButtonStop, "ButtonStop", "St&op", "Stops the program: later starts leave it stopped", [this] { Program->Stop(); }},
       {&ButtonPause, "ButtonPause", "&Pause", "Pauses the program where it stands", [this] { Program->Pause(); }},
       {&ButtonGoto, "ButtonGoto", "&Goto", "The program goes on from the selected line", [this] { Program->JumpTo(Outline->Outline().SelectedIndex()); }},
       {&ButtonShow, "ButtonShow", "S&how", "Shows the line the program stands on", [this] { ShowCurrent(true); }},
       {&ButtonStep, "ButtonStep", "&Step", "Runs one step of the program, then holds it", [this] { Program->SingleStep(); }},
       {&ButtonStack, "ButtonStack", "Stack", "Shows the program's return stack and number stack", [this] { ButtonStackClick(); }}});
  // The program's state enables them once the window shows one.
  for (QPushButton* button : {ButtonRun, ButtonStop, ButtonPause, ButtonGoto, ButtonShow, ButtonStep, ButtonStack})
    button->setEnabled(false);
  CBStep = new TvCheckBox(Panel2);
  CBStep->setObjectName("CBStep");
  CBStep->setText("All");
  CBStep->setToolTip("Show all steps");
  bar->addWidget(CBStep);
  Counter1 = NamedNumber<TCounter>(Panel2, "Counter1", "1");
  Counter1->SetLabelWidth(10);
  Counter1->SetColor(QColor(0, 255, 255));
  Counter1->SetDesim(4);
  Counter1->GetIni()->IniName = "-";
  Counter1->setMinimumHeight(24);
  bar->addWidget(Counter1);
  bar->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Outline, 1);
  layout->addWidget(Panel2);
  resize(760, 520);

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, [this] {
    ShowCurrent(false);
    UpdateButtons();
    // The watched values and the breakpoints of the other windows, as they are now.
    Outline->viewport()->update();
  });
  connect(ToggleBreakpoint, &QAction::triggered, this, &TFormDebug::ToggleBreakpointClick);
  Counter1->OnClick = [this](TCounter*) {
    const TStepBasic* step = StepAt(*Program->Steps, Outline->Outline().SelectedIndex());
    Counter1->SetValue(step ? step->GetValue() : 0);
  };
  WindowLoaded(this);
}

TFormDebug::~TFormDebug() = default;

bool TFormDebug::ShowsEveryStep() const { return CBStep->isChecked(); }

void TFormDebug::WhenEveryStepChanges(std::function<void(bool)> told) {
  connect(CBStep, &QCheckBox::toggled, this, std::move(told));
}

void TFormDebug::ShowFor(TStepProgram& program) {
  show();
  raise();
  Program = &program;
  Outline->SetSteps(program.Steps);
  ShowCurrent(true);
  SetTranslatedTitle(this, "Debug", " " + QString::fromStdString(program.Id));
  UpdateButtons();
  Timer1->start();
}

void TFormDebug::ShowStep(int position) {
  if (!CBStep->isChecked()) return;
  Outline->Outline().SelectIndex(position);
  Outline->ShowSelection();
}

void TFormDebug::RebuildView() {
  Outline->Outline().Rebuild();
  ShowCurrent(true);
}

void TFormDebug::ShowCurrent(bool forced) {
  if (!Program) return;
  if (const std::optional<int> position = Shown.Next(Program->GetCurrentIndex(), forced)) {
    Outline->Outline().SelectIndex(*position);
    Outline->ShowSelection();
  }
}

void TFormDebug::UpdateButtons() {
  if (!Program) return;
  const TDebugButtons buttons = DebugButtons(Program->Snapshot());
  ButtonStop->setEnabled(buttons.Stop);
  ButtonPause->setEnabled(buttons.Pause);
  ButtonRun->setEnabled(buttons.Continue);
  for (QPushButton* button : {ButtonGoto, ButtonShow, ButtonStep, ButtonStack}) button->setEnabled(true);
}

void TFormDebug::ButtonStackClick() {
  QMessageBox::information(this, windowTitle(),
                           QString::fromStdString(StackText(Program->Snapshot(),
                                                            Translated("Return stack (lines)").toStdString(),
                                                            Translated("Number stack").toStdString())));
}

void TFormDebug::ToggleBreakpointClick() {
  if (!Program) return;
  const int line = Outline->Outline().SelectedIndex();
  Program->Steps->SetBreakpoint(line, !Program->Steps->BreakpointAt(line));
  Outline->viewport()->update();
}

void TFormDebug::ProgramGone() {
  Program = nullptr;
  close();
}

void TFormDebug::closeEvent(QCloseEvent* event) {
  Timer1->stop();
  if (Program) Program->CloseDebugger();
  Program = nullptr;
  QWidget::closeEvent(event);
}

std::unique_ptr<TDebuggerView> TDebugWindows::CreateDebugger(TDebuggerPlace* owner) {
  return std::make_unique<TDebugView>(dynamic_cast<QWidget*>(owner));
}

}  // namespace sheetline
