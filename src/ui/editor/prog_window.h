#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "ui/components/windows/program_starts.h"
#include "ui/editor/debug_window.h"
#include "ui/editor/prog_editor.h"

class QLabel;
class QListWidget;
class QPushButton;
class QSplitter;
class QTimer;

namespace sheetline {

class TFormCheck;
class TProgOutlineView;
class TSavePos;
class TvCheckBox;
class TvParam;

// "Logic Programs": the program file's lines in an outline, the commands to insert,
// the buttons that change lines and hold or release the programs. What a button does
// is TProgEditor's; the window shows the result.
class TFormProg : public QWidget, public TDebuggerPlace, public TProgramStarts {
  Q_OBJECT

 public:
  // Shows and edits `document`, the station's program file as it was read.
  explicit TFormProg(TProgramDocument& document, QWidget* parent = nullptr);
  // Leaves the document and its programs to the station.
  ~TFormProg() override;

  TProgEditor& Editor() { return *ProgEditor; }
  TAllSteps& Steps() { return ProgEditor->Steps(); }
  TProgEditor::TAutoAdd AutoAdd() const;

  bool StartProgram(const std::string& name) override;
  bool StopProgram(const std::string& name) override;

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  // The controls, each named as the station names it.
  TProgOutlineView* Outline;
  QListWidget* ListBoxCmds;
  QSplitter* Splitter1;
  QWidget* Panel2;
  QPushButton* ButtonChange;
  QPushButton* ButtonEdit;
  QPushButton* ButtonIns;
  QPushButton* ButtonDel;
  QPushButton* ButtonComment;
  QPushButton* ButtonParams;
  QPushButton* ButtonDebug;
  QPushButton* ButtonPause;
  QPushButton* ButtonRun;
  QPushButton* ButtonSave;
  QPushButton* ButtonUndo;
  QPushButton* ButtonRedo;
  QPushButton* ButtonCheck;
  TvParam* ParamTimerPeriod;
  TvCheckBox* CBAutoAdd;
  QLabel* PanelComment;
  QLabel* PanelExpl;
  QLabel* PanelRow;
  TSavePos* SavePos1;

  // The panels, the save button and the outline's selection after a change.
  void UpdatePanels();
  void ShowExplanation();
  void AfterChange();
  // The save, undo and redo buttons as the edit history stands.
  void ShowHistory();
  void ShowHalted(bool halted);
  void ButtonParamsClick();
  void ButtonCheckClick();
  // The marks of the lines and the "Check" window as the findings now stand.
  void ShowFindings();
  void PanelRowClick();

  // The programs' debugger windows belong to this window.
  TDebugWindows Debuggers;
  // Made by the first "Chec&k"; the window's own.
  TFormCheck* CheckWindow = nullptr;
  // The check after a change, once the change is on the screen; edits in quick
  // succession are checked once.
  QTimer* CheckTimer;
  std::unique_ptr<TProgEditor> ProgEditor;
};

}  // namespace sheetline
