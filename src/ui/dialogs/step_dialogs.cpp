/*
 * Lets the operator edit a step's settings and hands them back through the caller's arguments.
 * Each Ask function builds its dialog on the stack from the present values, runs it with
 * RunAtMouse and reads the controls only when that returns true. The constructors collect the
 * labels and programs to choose from out of the step list, which may be null. Names and targets go
 * back as the fields show them, with no check here that such a step exists.
 */
#include "ui/dialogs/step_dialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cmath>

#include "core/engine/model/all_steps.h"
#include "core/engine/runtime/step_program.h"
#include "core/engine/steps/label_step.h"
#include "core/engine/steps/post_msgs.h"
#include "core/platform/services.h"
#include "ui/components/painted/vparam.h"
#include "ui/components/persistence/save_pos.h"
#include "ui/dialogs/dialog_buttons.h"

namespace sheetline {
namespace {

// The program commands a target may name besides the labels and programs.
const std::vector<std::string> kProgramCommands = {"Pause", "Repeat", "Run", "Start"};

// With no step list only the fixed words are offered. `extra` is a copy, so the caller's list,
// such as kProgramCommands, stays unchanged.
std::vector<std::string> Targets(const TAllSteps* steps, std::vector<std::string> extra) {
  return steps ? IdsOfClass<TStepLabel>(*steps, extra) : extra;
}

}  // namespace

TFormAskProg::TFormAskProg(const TAllSteps* steps, const std::string& name, const std::string& start_id,
                           double interval) {
  setObjectName("FormAskProg");
  setWindowTitle("Give the program information");
  EditProg = new QLineEdit(QString::fromStdString(name), this);
  EditProg->setObjectName("EditProg");
  // The empty entry is a choice of its own: the Run button sets it, as the Pause button sets
  // "Pause".
  std::vector<std::string> starts = {"", "Pause", "Repeat", "Run", "Start"};
  EditId = MakeSortedCombo(this, "EditId", Targets(steps, starts), start_id);
  vParamInterval = MakeNumberEntry(this, "vParamInterval", "Interval", interval, 0, 100000);
  auto* run = new QPushButton("&Run", this);
  run->setObjectName("ButtonRun");
  // Run and Pause only fill in the start field. The dialog stays open, and nothing reaches the
  // caller until OK.
  connect(run, &QPushButton::clicked, this, [this] { EditId->setEditText(""); });
  auto* pause = new QPushButton("&Pause", this);
  pause->setObjectName("ButtonPause");
  connect(pause, &QPushButton::clicked, this, [this] { EditId->setEditText("Pause"); });
  const TOkCancel buttons = MakeOkCancel(this);
  auto* layout = new QGridLayout(this);
  layout->addWidget(MakeLabel(this, "Label1", "Prog.name"), 0, 0);
  layout->addWidget(EditProg, 0, 1);
  layout->addWidget(MakeLabel(this, "LabelId", "Where to start:"), 1, 0);
  layout->addWidget(EditId, 1, 1);
  layout->addWidget(run, 1, 2);
  layout->addWidget(pause, 1, 3);
  layout->addWidget(vParamInterval, 2, 0, 1, 2);
  layout->addWidget(buttons.Ok, 3, 2);
  layout->addWidget(buttons.Cancel, 3, 3);
}

// A null `level` means that the text has no level; the dialog then shows the text alone.
TFormAskLabel::TFormAskLabel(const std::string& caption, const std::string& text, const int* level) {
  setObjectName("FormAskLabel");
  setWindowTitle(QString::fromStdString(caption));
  EditId = new QLineEdit(QString::fromStdString(text), this);
  EditId->setObjectName("EditId");
  EditId->setMinimumWidth(200);  // wide enough for a comment's text
  // Made even without a level, so that ParamLevel always points to an entry; it is then hidden,
  // and AskLabel does not read it.
  ParamLevel = MakeNumberEntry(this, "ParamLevel", "Level", level ? *level : 0, 0, 100000);
  ParamLevel->setVisible(level != nullptr);
  const TOkCancel buttons = MakeOkCancel(this);
  auto* layout = new QGridLayout(this);
  layout->addWidget(MakeLabel(this, "LabelId", "Id:"), 0, 0);
  layout->addWidget(EditId, 0, 1);
  layout->addWidget(ParamLevel, 1, 0, 1, 2);
  layout->addWidget(buttons.Ok, 0, 2);
  layout->addWidget(buttons.Cancel, 1, 2);
}

TFormAskGoto::TFormAskGoto(const std::string& caption, const TAllSteps* steps, const std::string& target,
                           const std::string& program_name) {
  setObjectName("FormAskGoto");
  setWindowTitle(QString::fromStdString(caption));
  // Unlike the start field of TFormAskProg, the fixed words here have no empty entry.
  EditID = MakeSortedCombo(this, "EditID", Targets(steps, kProgramCommands), target);
  // The ids of the programs in the step list and an empty entry; without a step list the empty one
  // is all that is passed on.
  std::vector<std::string> programs = steps ? IdsOfClass<TStepProgram>(*steps, {""}) : std::vector<std::string>{""};
  EditProg = MakeSortedCombo(this, "EditProg", programs, program_name);
  const TOkCancel buttons = MakeOkCancel(this);
  auto* layout = new QGridLayout(this);
  layout->addWidget(MakeLabel(this, "LabelId", "Id:"), 0, 0);
  layout->addWidget(EditID, 0, 1);
  layout->addWidget(MakeLabel(this, "Label1", "In prog:"), 1, 0);
  layout->addWidget(EditProg, 1, 1);
  layout->addWidget(buttons.Ok, 0, 2);
  layout->addWidget(buttons.Cancel, 1, 2);
}

TFormAskPost::TFormAskPost(const std::vector<TPostMsg>& messages, int message_id, std::uint16_t w, std::int32_t l) {
  setObjectName("FormAskPost");
  setWindowTitle("Select message to post");
  auto* save_pos = new TSavePos(this);
  save_pos->setObjectName("SavePos1");
  ListBox = new QListWidget(this);
  ListBox->setObjectName("ListBox");
  for (const TPostMsg& entry : messages) {
    // Giving ListBox as the parent appends the item and makes the list its owner, so the rows keep
    // the order of `messages`. An entry with Id 16 and Name "Close" reads "16 Close".
    auto* item = new QListWidgetItem(QString::number(entry.Id) + " " + QString::fromStdString(entry.Name), ListBox);
    // The number is kept beside the text, so SelectedId need not read it out of the row.
    item->setData(Qt::UserRole, entry.Id);
    // Making an item current selects it too. If two entries share the Id, the later one ends up
    // selected; if none has it, nothing is selected.
    if (entry.Id == message_id) ListBox->setCurrentItem(item);
  }
  vParamW = MakeNumberEntry(this, "vParamW", "W", w, 0, 100000);
  vParamW->setToolTip("Word param for the message");
  vParamL = MakeNumberEntry(this, "vParamL", "  L", l, 0, 100000);
  vParamL->setToolTip("Long param for the message");
  const TOkCancel buttons = MakeOkCancel(this, "&OK", "&Cancel");
  auto* layout = new QGridLayout(this);
  layout->addWidget(ListBox, 0, 0, 1, 4);
  layout->addWidget(vParamW, 1, 0);
  layout->addWidget(vParamL, 1, 1);
  layout->addWidget(buttons.Ok, 1, 2);
  layout->addWidget(buttons.Cancel, 1, 3);
  WindowLoaded(this);
}

int TFormAskPost::SelectedId(int otherwise) const {
  // The highlighted entry: a list that gets the focus without one makes its first entry
  // current, unselected.
  const QList<QListWidgetItem*> selected = ListBox->selectedItems();
  // The list is in Qt's default single selection mode, so the first selected item is the only one.
  return selected.isEmpty() ? otherwise : selected.front()->data(Qt::UserRole).toInt();
}

// The arguments are both the first values and the answers; they are written only past the
// RunAtMouse check, so a cancel keeps all three.
bool AskProgram(const TAllSteps* steps, std::string& name, std::string& start_id, double& interval) {
  TFormAskProg dialog(steps, name, start_id, interval);
  if (!RunAtMouse(dialog)) return false;
  name = dialog.EditProg->text().toStdString();
  start_id = dialog.EditId->currentText().toStdString();
  interval = dialog.vParamInterval->GetValue();
  return true;
}

// `level` does two jobs: being non-null it shows the level entry, and on OK it receives the
// answer.
bool AskLabel(const std::string& caption, std::string& text, int* level) {
  TFormAskLabel dialog(caption, text, level);
  if (!RunAtMouse(dialog)) return false;
  text = dialog.EditId->text().toStdString();
  // The entry gives a double; the fraction is cut off, not rounded, so 2.9 becomes level 2.
  if (level) *level = static_cast<int>(std::trunc(dialog.ParamLevel->GetValue()));
  return true;
}

bool AskTarget(const std::string& caption, const TAllSteps* steps, std::string& target, std::string& program_name) {
  TFormAskGoto dialog(caption, steps, target, program_name);
  if (!RunAtMouse(dialog)) return false;
  // The combo's text is taken, not its row, because the caller stores names and the rows are
  // sorted.
  target = dialog.EditID->currentText().toStdString();
  program_name = dialog.EditProg->currentText().toStdString();
  return true;
}

bool AskPost(const std::vector<TPostMsg>& messages, int& message_id, std::uint16_t& w, std::int32_t& l) {
  TFormAskPost dialog(messages, message_id, w, l);
  if (!RunAtMouse(dialog)) return false;
  // The old id is passed as the fallback: OK without a selected row, as when the id is not in the
  // list, keeps the message and still takes the two numbers.
  message_id = dialog.SelectedId(message_id);
  w = static_cast<std::uint16_t>(std::trunc(dialog.vParamW->GetValue()));
  l = static_cast<std::int32_t>(std::trunc(dialog.vParamL->GetValue()));
  return true;
}

}  // namespace sheetline
