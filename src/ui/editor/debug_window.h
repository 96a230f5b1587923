#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "core/engine/runtime/debugger_view.h"
#include "ui/editor/debug_state.h"
#include "ui/editor/parameter_watch.h"

class QAction;
class QPushButton;
class QTimer;

namespace sheetline {

class TCounter;
class TProgOutlineView;
class TSavePos;
class TvCheckBox;

// "Debug": one program followed through the whole program file, with the buttons
// that pause, step, continue, stop it or send it to the selected line. F9 and the
// list's context menu set or clear a breakpoint on the selected line; beside each
// line that uses a program parameter stands the parameter's value.
class TFormDebug : public QWidget {
  Q_OBJECT

 public:
  explicit TFormDebug(QWidget* owner);
  ~TFormDebug() override;

  void ShowFor(TStepProgram& program);
  // The program reached that line (handed over from its thread).
  void ShowStep(int position);
  void RebuildView();
  // The program's line was deleted: the window closes without touching it.
  void ProgramGone();
  // Whether "All" is checked (every step shown), and a call each time that changes.
  bool ShowsEveryStep() const;
  void WhenEveryStepChanges(std::function<void(bool)> told);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // The controls, each named as the station names it.
  QWidget* Panel2;
  QPushButton* ButtonRun;
  QPushButton* ButtonStop;
  QPushButton* ButtonPause;
  QPushButton* ButtonGoto;
  QPushButton* ButtonShow;
  QPushButton* ButtonStep;
  QPushButton* ButtonStack;
  TvCheckBox* CBStep;
  TCounter* Counter1;
  TSavePos* SavePos1;
  QTimer* Timer1;
  TProgOutlineView* Outline;
  QAction* ToggleBreakpoint;

  void ShowCurrent(bool forced);
  void UpdateButtons();
  void ButtonStackClick();
  void ToggleBreakpointClick();

  TStepProgram* Program = nullptr;
  TShownPosition Shown;
  TParameterWatch Watch;
};

// Opens the debugger windows of the programs, owned by the window given as owner.
class TDebugWindows final : public TDebuggerFactory {
 public:
  std::unique_ptr<TDebuggerView> CreateDebugger(TDebuggerPlace* owner) override;
};

}  // namespace sheetline
