/*
 * Builds the "Logic Programs" window and connects it to a TProgEditor, which does the actual work
 * on the lines. A click calls the editor, then AfterChange brings the outline, the panels and the
 * history buttons up to date. In the other direction the editor's callbacks report halts,
 * selections, breakpoints and findings that come from elsewhere. The widgets are made before the
 * editor, because it needs the outline and its callbacks use the buttons. The document outlives
 * the window, so the destructor takes back what was hooked into it.
 */
#include "ui/editor/prog_window.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>

#include "core/engine/steps/available_steps.h"
#include "ui/components/language/translator.h"
#include "ui/components/painted/check_box_ini.h"
#include "ui/components/painted/vparam.h"
#include "ui/components/persistence/save_pos.h"
#include "ui/components/windows/app_windows.h"
#include "ui/components/windows/named_controls.h"
#include "ui/editor/check_window.h"
#include "ui/editor/outline_view.h"
#include "ui/editor/params_window.h"

namespace sheetline {
namespace {

// A panel at the bottom of the window: sunken, one line of text.
QLabel* MakePanel(QWidget* parent, const char* name, const char* hint) {
  auto* panel = new QLabel(parent);
  panel->setObjectName(name);
  panel->setToolTip(hint);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setTextInteractionFlags(Qt::NoTextInteraction);
  panel->setMinimumHeight(20);
  return panel;
}

// The row panel: a click asks which line to go to.
class TRowPanel : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> OnClick;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    // Other buttons do nothing, nor does a click while OnClick is empty.
    if (event->button() == Qt::LeftButton && OnClick) OnClick();
  }
};

}  // namespace

// Qt::Window makes this a window of its own even with a parent, which still owns it.
TFormProg::TFormProg(TProgramDocument& document, QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("FormProg");
  setWindowTitle("Logic Programs");
  SavePos1 = new TSavePos(this);
  SavePos1->setObjectName("SavePos1");

  Outline = new TProgOutlineView(this);
  Outline->setObjectName("Outline");
  Outline->MinColumnWidth = 600;
  ListBoxCmds = new QListWidget(this);
  ListBoxCmds->setObjectName("ListBoxCmds");
  ListBoxCmds->setToolTip("Available commands");
  // A row of this list is used directly as a command index, both when inserting or replacing and
  // when UpdatePanels marks the current command. The list must therefore keep the order of
  // Keywords and must not be sorted.
  for (const std::string& keyword : document.Steps().Commands().Keywords())
    ListBoxCmds->addItem(QString::fromStdString(keyword));
  Splitter1 = new QSplitter(Qt::Horizontal, this);
  Splitter1->setObjectName("Splitter1");
  Splitter1->addWidget(Outline);
  Splitter1->addWidget(ListBoxCmds);
  // Extra width goes to the outline alone. The command list keeps at least 50 pixels and cannot be
  // dragged shut.
  Splitter1->setStretchFactor(0, 1);
  Splitter1->setSizes({600, 115});
  ListBoxCmds->setMinimumWidth(50);
  Splitter1->setChildrenCollapsible(false);

  Panel2 = new QWidget(this);
  Panel2->setObjectName("Panel2");
  Panel2->setToolTip("Button bar");
  // As wide as its widest caption in the operator's language, at least 84.
  Panel2->setMinimumWidth(84);
  Panel2->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto* bar = new QVBoxLayout(Panel2);
  bar->setContentsMargins(2, 2, 2, 2);
  bar->setSpacing(2);
  // The actions use ProgEditor, which does not exist yet; that works because they run only on a
  // click, after the constructor. Most refresh the window only when the editor reports a change,
  // so a cancelled dialog leaves the panels alone.
  AddButtons(
      Panel2, bar,
      {{&ButtonChange, "ButtonChange", "<=", "Replaces current step with selected command",
        [this] {
          ProgEditor->ReplaceCommand(ListBoxCmds->currentRow());
          AfterChange();
        }},
       {&ButtonEdit, "ButtonEdit", "&Edit", "Edit selected step",
        [this] {
          if (ProgEditor->EditSelected()) AfterChange();
        }},
       {&ButtonIns, "ButtonIns", "&Ins", "Inserts command selected from right pane",
        [this] {
          if (ProgEditor->InsertCommand(ListBoxCmds->currentRow())) AfterChange();
        }},
       {&ButtonDel, "ButtonDel", "&Delete", "Deletes the step selected in the left pane",
        [this] {
          ProgEditor->DeleteSelected();
          AfterChange();
        }},
       {&ButtonComment, "ButtonComment", "&Comment", "Edit the comment and id for selected step",
        [this] {
          if (ProgEditor->EditComment()) AfterChange();
        }},
       {&ButtonParams, "ButtonParams", "&Params", "Edit the program parameters (the steps whose id ends with ?)",
        [this] { ButtonParamsClick(); }},
       {&ButtonDebug, "ButtonDebug", "&Debug", "Debug selected program", [this] { ProgEditor->OpenDebugger(this); }},
       {&ButtonPause, "ButtonPause", "&Pau&se", "Pause all programs", [this] { ProgEditor->Pause(); }},
       {&ButtonRun, "ButtonRun", "&Run", "Start all programs from the beginning (paused if they start from Pause)",
        [this] { ProgEditor->Run(); }},
       {&ButtonSave, "ButtonSave", "S&ave", "Save the program to the disk",
        [this] {
          // Saving alters no line, so only the buttons need refreshing: Save follows whether the
          // document is modified.
          ProgEditor->SaveAsked();
          ShowHistory();
        }},
       {&ButtonUndo, "ButtonUndo", "&Undo", "Undo the last change (Ctrl+Z)",
        [this] {
          if (ProgEditor->Undo()) AfterChange();
        }},
       {&ButtonRedo, "ButtonRedo", "Red&o", "Redo the change undone last (Ctrl+Shift+Z, Ctrl+Y)",
        [this] {
          if (ProgEditor->Redo()) AfterChange();
        }},
       {&ButtonCheck, "ButtonCheck", "Chec&k", "Lists what the programs would pass in silence",
        [this] { ButtonCheckClick(); }}});
  // Wherever the focus is in the window, as in every editor.
  const auto add_shortcut = [this](QList<QKeySequence> keys, QPushButton* button) {
    auto* action = new QAction(this);
    action->setShortcuts(keys);
    // Goes through the button's click, which Qt ignores on a disabled button, so the keys do
    // nothing when there is nothing to undo or redo.
    connect(action, &QAction::triggered, button, &QPushButton::click);
    addAction(action);
  };
  add_shortcut({QKeySequence(Qt::CTRL | Qt::Key_Z)}, ButtonUndo);
  add_shortcut({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}, ButtonRedo);
  ParamTimerPeriod = NamedNumber<TvParam>(Panel2, "ParamTimerPeriod", "Timer", "Timer period in ms");
  ParamTimerPeriod->SetLabelAlign(TCounter::TLabelAlign::Top);
  ParamTimerPeriod->SetDesim(0);
  ParamTimerPeriod->MinValue = 0;
  ParamTimerPeriod->MaxValue = 20;
  // The document keeps the period with the station's settings.
  ParamTimerPeriod->GetIni()->IniName = "-";
  // Read from the document, since the editor is made further down.
  ParamTimerPeriod->SetValue(document.TimerPeriod());
  ParamTimerPeriod->setMinimumHeight(40);
  bar->addWidget(ParamTimerPeriod);
  CBAutoAdd = new TvCheckBox(Panel2);
  CBAutoAdd->setObjectName("CBAutoAdd");
  CBAutoAdd->setText("AutoAdd");
  CBAutoAdd->setToolTip("Add automatically missing programs above AutoAddEnd");
  // The third state stands for saying nothing about a missing program; see AutoAdd.
  CBAutoAdd->SetAllowGrayed(true);
  bar->addWidget(CBAutoAdd);
  bar->addStretch();

  PanelComment = MakePanel(this, "PanelComment", "Comment for current step");
  PanelExpl = MakePanel(this, "PanelExpl", "Explanation for command selected from right pane");
  auto* row = new TRowPanel(this);
  row->setObjectName("PanelRow");
  row->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  row->setMinimumWidth(60);
  row->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row->OnClick = [this] { PanelRowClick(); };
  PanelRow = row;

  auto* top = new QHBoxLayout;
  top->addWidget(Splitter1, 1);
  top->addWidget(Panel2);
  auto* explanation = new QHBoxLayout;
  explanation->addWidget(PanelExpl, 1);
  explanation->addWidget(PanelRow);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);
  layout->addLayout(top, 1);
  layout->addWidget(PanelComment);
  layout->addLayout(explanation);
  resize(900, 600);

  // The editor's constructor fills the outline and makes the first findings while no callback is
  // set yet. That is why the halted state, selection, panels and history are shown by hand further
  // down.
  ProgEditor = std::make_unique<TProgEditor>(document, Outline->Outline());
  Steps().SetDebuggers(&Debuggers);
  ProgEditor->OnHalted = [this](bool halted) { ShowHalted(halted); };
  // Comes when a line was selected from outside the outline, so the view has to follow as well as
  // the panels.
  ProgEditor->OnSelected = [this] {
    Outline->ShowSelection();
    UpdatePanels();
  };
  ProgEditor->OnBreakpoints = [this] { Outline->viewport()->update(); };
  // This callback sits in the document's edit record, not in the editor, and would outlive the
  // window if the destructor did not clear it.
  ProgEditor->History().OnChanged = [this] { ShowHistory(); };
  ProgEditor->OnFindings = [this] { ShowFindings(); };
  CheckTimer = new QTimer(this);
  CheckTimer->setSingleShot(true);
  CheckTimer->setInterval(50);
  connect(CheckTimer, &QTimer::timeout, this, [this] { ProgEditor->CheckNow(); });
  // Starting a running timer begins its 50 ms again, so quick edits share one check: edits at 0
  // and 30 ms are checked at about 80 ms. By then the event loop has had its turn and the edit
  // itself is done.
  ProgEditor->OnCheckDue = [this] { CheckTimer->start(); };
  // Several findings on one line become one text with a line each; a line without findings gives
  // an empty text.
  Outline->Model().Finding = [this](int line) {
    QStringList texts;
    for (const TProgramFinding& finding : ProgEditor->FindingsAt(line)) texts << FindingText(finding);
    return texts.join("\n");
  };
  Outline->OnSelect = [this] { UpdatePanels(); };
  Outline->OnDblClick = [this] {
    if (ProgEditor->EditSelected()) AfterChange();
  };
  connect(ListBoxCmds, &QListWidget::itemClicked, this, [this] { ShowExplanation(); });
  connect(ListBoxCmds, &QListWidget::itemDoubleClicked, this, [this] {
    if (ProgEditor->InsertCommand(ListBoxCmds->currentRow())) AfterChange();
  });
  ParamTimerPeriod->AfterAsk = [this](TvParam*, double& value) {
    // The period is kept in whole milliseconds: 4.6 is stored as 5.
    ProgEditor->SetTimerPeriod(static_cast<int>(std::lround(value)));
    return true;
  };

  WindowLoaded(this);
  ShowHalted(ProgEditor->Steps().IsHalted());
  Outline->ShowSelection();
  UpdatePanels();
  // The undo and redo hints name the change in the operator's language.
  new TvTranslator(this, {}, [this] { ShowHistory(); });
  // Only the file's name is shown, without its folders: "programs/line1.txt" adds " - line1.txt".
  SetTranslatedTitle(this, "Logic Programs",
                     " - " + QString::fromStdString(std::filesystem::path(document.FileName()).filename().string()));
  Outline->setFocus();
  ShowHistory();
  AddAppWindow(this);
}

// The callbacks are cleared through ProgEditor, so that has to happen before it is reset.
TFormProg::~TFormProg() {
  Steps().SetDebuggers(nullptr);
  // The document outlives the window and its buttons.
  ProgEditor->History().OnChanged = nullptr;
  ProgEditor->OnFindings = nullptr;
  ProgEditor->OnCheckDue = nullptr;
  // The editor's destructor still empties the outline and tells its observer. It must run while
  // the child widgets exist, which Qt deletes later, in the QWidget destructor.
  ProgEditor.reset();
}

// Decides what FindProgram does about a missing name: unchecked shows a message, checked offers to
// add the program, grayed stays silent.
TProgEditor::TAutoAdd TFormProg::AutoAdd() const {
  switch (CBAutoAdd->checkState()) {
    case Qt::Checked:
      return TProgEditor::TAutoAdd::Checked;
    case Qt::PartiallyChecked:
      return TProgEditor::TAutoAdd::Grayed;
    case Qt::Unchecked:
      break;
  }
  return TProgEditor::TAutoAdd::Unchecked;
}

bool TFormProg::StartProgram(const std::string& name) {
  const bool started = ProgEditor->StartProgram(name, AutoAdd());
  // Needed even when nothing was started, because the search may have added a program and moved
  // the selection.
  AfterChange();
  return started;
}

bool TFormProg::StopProgram(const std::string& name) {
  const bool stopped = ProgEditor->StopProgram(name, AutoAdd());
  AfterChange();
  return stopped;
}

void TFormProg::UpdatePanels() {
  const std::optional<TProgEditor::TPanels> panels = ProgEditor->Panels();
  if (!panels) return;
  // Setting the row from code does not raise itemClicked, so ShowExplanation does not run and
  // overwrite the fuller text set below.
  ListBoxCmds->setCurrentRow(panels->CommandIndex);
  const QString extra = QString::fromStdString(panels->ExtraExplanation);
  // The step's own addition follows after two spaces; without one, no spaces are added.
  SetTranslatedText(PanelExpl, QString::fromStdString(panels->Explanation), extra.isEmpty() ? extra : "  " + extra);
  PanelComment->setText(QString::fromStdString(panels->Comment));
  PanelRow->setText(QString::fromStdString(panels->Row));
}

// Shows the command picked in the list, while the selected line stays as it is. The next
// UpdatePanels for a line with a command replaces the text.
void TFormProg::ShowExplanation() {
  SetTranslatedText(PanelExpl, QString::fromStdString(ProgEditor->Explanation(ListBoxCmds->currentRow())));
}

void TFormProg::AfterChange() {
  Outline->ShowSelection();
  UpdatePanels();
  ShowHistory();
}

// Runs after edits and saves, on changes of the edit record and through the translator, so it
// works everything out afresh from the editor's state.
void TFormProg::ShowHistory() {
  const TEditRecord& history = ProgEditor->History();
  ButtonSave->setEnabled(ProgEditor->SaveEnabled());
  ButtonUndo->setEnabled(history.CanUndo());
  ButtonRedo->setEnabled(history.CanRedo());
  // What the button does next, in the operator's words.
  const auto hint = [](const char* what_it_does, const std::string& change) {
    // For a change named "Delete" the untranslated hint reads "Undo the last change (Ctrl+Z):
    // Delete"; with nothing to undo the part after the colon is left out.
    const QString text = Translated(what_it_does);
    return change.empty() ? text : text + ": " + Translated(QString::fromStdString(change));
  };
  ButtonUndo->setToolTip(hint("Undo the last change (Ctrl+Z)", history.UndoWhat()));
  ButtonRedo->setToolTip(hint("Redo the change undone last (Ctrl+Shift+Z, Ctrl+Y)", history.RedoWhat()));
}

// Exactly one of the two buttons is enabled at a time.
void TFormProg::ShowHalted(bool halted) {
  ButtonPause->setEnabled(!halted);
  ButtonRun->setEnabled(halted);
}

void TFormProg::ButtonParamsClick() {
  if (ShowParameters(ProgEditor->Steps())) ProgEditor->ParametersChanged();
  // Also runs when no value was changed, since choosing a row in the parameters window can move
  // the selection here.
  AfterChange();
}

void TFormProg::ButtonCheckClick() {
  // Does a check still waiting for the timer at once, so the list matches the lines; the timer
  // then finds nothing due.
  ProgEditor->CheckNow();
  // Made on the first click and used again afterwards, with this window as its parent.
  if (!CheckWindow) CheckWindow = new TFormCheck(*ProgEditor, this);
  CheckWindow->ShowFindings();
  CheckWindow->show();
  CheckWindow->raise();
  CheckWindow->activateWindow();
}

// The repaint asks for each shown line's findings anew. The check window does not exist until its
// button is first clicked.
void TFormProg::ShowFindings() {
  Outline->viewport()->update();
  if (CheckWindow) CheckWindow->ShowFindings();
}

void TFormProg::PanelRowClick() {
  if (ProgEditor->AskRow()) AfterChange();
}

// Edits and Pause leave the programs halted, so putting the editor away sets them going again. A
// minimised window keeps them as they are.
void TFormProg::hideEvent(QHideEvent* event) {
  // Minimising is the window system's hide, not the operator closing the editor.
  if (!event->spontaneous()) ProgEditor->Run();
  QWidget::hideEvent(event);
}

}  // namespace sheetline
