#include "ui/editor/prog_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "core/engine/runtime/step_program.h"
#include "core/engine/steps/available_steps.h"
#include "core/station/command_table.h"
#include "support/scripted_dialogs.h"
#include "support/settings_workplace.h"
#include "support/test_machine.h"
#include "ui/components/language/language.h"
#include "ui/components/painted/check_box_ini.h"
#include "ui/components/painted/vparam.h"
#include "ui/editor/check_window.h"
#include "ui/editor/outline_view.h"
#include "ui/editor/params_window.h"
#include "ui/window_controls.h"

namespace sheetline {
namespace {

using test::TCollectedMessages;
using test::TScriptedDialogs;

// The operator at the "Logic Programs" window, on a program file and settings of the
// test's own. Dialogs and message boxes are answered from the test's script.
class ProgWindow : public testing::Test {
 protected:
  TProgOutlineView& View() const { return *test::Control<TProgOutlineView>(*Window, "Outline"); }
  QPushButton* Button(const char* name) { return test::Control<QPushButton>(*Window, name); }
  void SetUp() override {
    File = Place.WorkFile("lines.prg");
    test::WriteText(File,
                    "Program: Count start Loop, 1\n"
                    "Label: Loop\n"
                    "  Calc: p n? + 1\n"
                    "  Goto: Loop\n"
                    "  Double: n?=0\n"
                    "  Double: len?=1\n");
    Open();
    Window->show();
  }
  // As the station opens its file and the editor window shows it.
  void Open() {
    Document.Load(File);
    Window = std::make_unique<TFormProg>(Document);
    Programs->RestartAll();
  }

  // The outline's rows as the view shows them, first word only.
  QStringList Rows() const {
    QStringList rows;
    const QAbstractItemModel* model = View().model();
    for (int row = 0; row < model->rowCount(); ++row) {
      const QModelIndex index = model->index(row, 0);
      rows.append(model->data(index).toString().trimmed().section(' ', 0, 0));
      // Two levels are read, a top row and the rows below it; lines nested deeper would be missing
      // from the result.
      for (int sub = 0; sub < model->rowCount(index); ++sub)
        rows.append(model->data(model->index(sub, 0, index)).toString().trimmed().section(' ', 0, 0));
    }
    return rows;
  }
  void ClickCommand(const char* keyword) {
    // value(0) gives null for an unknown keyword; the ASSERT then leaves only this helper, and the
    // calling test goes on.
    QListWidgetItem* item =
        test::Control<QListWidget>(*Window, "ListBoxCmds")->findItems(keyword, Qt::MatchExactly).value(0);
    ASSERT_NE(item, nullptr) << keyword;
    QTest::mouseClick(test::Control<QListWidget>(*Window, "ListBoxCmds")->viewport(), Qt::LeftButton, {},
                      test::Control<QListWidget>(*Window, "ListBoxCmds")->visualItemRect(item).center());
  }
  void SelectLine(int index) {
    View().Outline().SelectIndex(index);
    View().ShowSelection();
  }

  test::TSettingsWorkplace Place;
  TCollectedMessages Messages;
  std::string File;
  std::shared_ptr<TAllSteps> Programs = std::make_shared<TAllSteps>(test::Machine().Commands());
  TScriptedDialogs Dialogs{*Programs};
  TProgramDocument Document{Programs};
  std::unique_ptr<TFormProg> Window;
};

TEST_F(ProgWindow, ControlsInTheirOrder) {
  EXPECT_EQ(Window->windowTitle(), "Logic Programs - lines.prg");
  QStringList captions;
  for (const QPushButton* button : test::Control<QWidget>(*Window, "Panel2")->findChildren<QPushButton*>())
    captions.append(button->text());
  EXPECT_EQ(captions, (QStringList{"<=", "&Edit", "&Ins", "&Delete", "&Comment", "&Params", "&Debug", "&Pau&se", "&Run",
                                   "S&ave", "&Undo", "Red&o", "Chec&k"}));
  const std::vector<std::string> keywords = test::Machine().Commands().Keywords();
  ASSERT_EQ(test::Control<QListWidget>(*Window, "ListBoxCmds")->count(), static_cast<int>(keywords.size()));
  EXPECT_EQ(test::Control<QListWidget>(*Window, "ListBoxCmds")->item(5)->text().toStdString(), keywords[5]);
  // Nothing is changed yet, so there is nothing to save, undo or redo. The programs run from the
  // start: Pause can be pressed, Run can't.
  for (const char* name : {"ButtonSave", "ButtonUndo", "ButtonRedo"}) EXPECT_FALSE(Button(name)->isEnabled()) << name;
  EXPECT_TRUE(Button("ButtonPause")->isEnabled());
  EXPECT_FALSE(Button("ButtonRun")->isEnabled());
  EXPECT_EQ(Window->focusWidget(), &View());
}

// A command's explanation follows the operator's language, whether the command is
// chosen in the list or its line in the outline, and as the language changes.
TEST_F(ProgWindow, ExplanationsInTheOperatorsLanguage) {
  TLanguage language;
  const auto explanation = [&] { return test::Control<QLabel>(*Window, "PanelExpl")->text(); };
  ASSERT_TRUE(language.Switch("de"));
  ClickCommand("IfTrueGoto");
  EXPECT_EQ(explanation(), "Springen, wenn die vorige Bedingung wahr ist");
  SelectLine(2);
  EXPECT_EQ(explanation(), "Rechnet mit dem Parameter");
  ASSERT_TRUE(language.Switch(""));
  EXPECT_EQ(explanation(), "Operates to the parameter");
}

TEST_F(ProgWindow, InsertingAProgramAboveTheSelection) {
  SelectLine(4);
  ClickCommand("Program");
  EXPECT_EQ(test::Control<QLabel>(*Window, "PanelExpl")->text().toStdString(),
            Window->Editor().Explanation(test::Machine().Commands().IndexOfKeyword("Program")));
  Dialogs.Answers = {{.Name = "Feed"}};
  Button("ButtonIns")->click();
  EXPECT_EQ(Rows(), (QStringList{"Program", "Label", "Calc", "Goto", "--", "Program", "Repeat", "Double", "Double",
                                 "----------"}));
  EXPECT_EQ(test::Control<QLabel>(*Window, "PanelRow")->text(), "8");  // counted from 1
  EXPECT_TRUE(Button("ButtonSave")->isEnabled());
  EXPECT_TRUE(Button("ButtonRun")->isEnabled());
  EXPECT_FALSE(Button("ButtonPause")->isEnabled());
  Button("ButtonRun")->click();
  EXPECT_FALSE(Button("ButtonRun")->isEnabled());
}

TEST_F(ProgWindow, ReplacingAStepAndBack) {
  SelectLine(3);
  ClickCommand("-");
  Button("ButtonChange")->click();
  // The "-" line keeps the old command and its text, joined by "::", so nothing is lost.
  EXPECT_EQ(Window->Steps().Line(3).GetText(), "- Goto::Loop");
  EXPECT_EQ(test::Control<QListWidget>(*Window, "ListBoxCmds")->currentItem()->text(), "-");
  // The list now stands on "-" like the line itself; the same button then takes the kept command
  // out again.
  Button("ButtonChange")->click();
  EXPECT_EQ(Window->Steps().Line(3).GetText(), "Goto Loop");
  EXPECT_EQ(test::Control<QListWidget>(*Window, "ListBoxCmds")->currentItem()->text(), "Goto");
}

// The keys of every editor and the two buttons; each hint names what it would do.
TEST_F(ProgWindow, UndoAndRedoByKeyAndButton) {
  // Qt matches shortcuts against the active window, so the keys below could go unheard without the
  // wait.
  Window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
  SelectLine(3);
  ClickCommand("-");
  Button("ButtonChange")->click();
  EXPECT_TRUE(Button("ButtonUndo")->isEnabled());
  EXPECT_FALSE(Button("ButtonRedo")->isEnabled());
  EXPECT_EQ(Button("ButtonUndo")->toolTip(), "Undo the last change (Ctrl+Z): Replace command");
  QTest::keyClick(&View(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Window->Steps().Line(3).GetText(), "Goto Loop");
  // Undoing the only change brings back the saved text, so Save goes off along with Undo.
  EXPECT_FALSE(Button("ButtonSave")->isEnabled());
  EXPECT_FALSE(Button("ButtonUndo")->isEnabled());
  EXPECT_TRUE(Button("ButtonRedo")->isEnabled());
  QTest::keyClick(&View(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Window->Steps().Line(3).GetText(), "- Goto::Loop");
  EXPECT_TRUE(Button("ButtonSave")->isEnabled());
  Button("ButtonUndo")->click();
  QTest::keyClick(&View(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Window->Steps().Line(3).GetText(), "- Goto::Loop");
  EXPECT_EQ(View().Outline().SelectedIndex(), 3) << "the changed line shown";
  Button("ButtonUndo")->click();
  Button("ButtonRedo")->click();
  EXPECT_EQ(Window->Steps().Line(3).GetText(), "- Goto::Loop");
}

// "Chec&k" lists the findings, a double click shows the line; the outline marks the
// line with its finding as hint, and both follow an edit.
TEST_F(ProgWindow, CheckListsTheFindingsAndShowsTheirLines) {
  SelectLine(3);
  ClickCommand("IfTrueGoto");
  Dialogs.Answers = {{.Text = "Nowhere"}};
  Button("ButtonIns")->click();
  ASSERT_EQ(Window->Steps().Line(3).GetText(), "IfTrueGoto Nowhere");
  Button("ButtonCheck")->click();
  auto* check = Window->findChild<TFormCheck*>("FormCheck");
  ASSERT_NE(check, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(check));
  auto* list = test::Control<QListWidget>(*check, "ListFindings");
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text(), "Line 4: label \"Nowhere\" is not in the file");
  EXPECT_EQ(test::Control<QLabel>(*check, "LabelSummary")->text(), "Findings: 1");
  const QModelIndex marked = View().Model().IndexOf(4);
  EXPECT_EQ(marked.data(Qt::ToolTipRole).toString(), "label \"Nowhere\" is not in the file");
  EXPECT_FALSE(View().Model().IndexOf(3).data(Qt::ToolTipRole).isValid());

  SelectLine(0);
  // A double click is a press, a release and a second press that Qt takes as the double.
  const QPoint row = list->visualItemRect(list->item(0)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
  EXPECT_EQ(View().Outline().SelectedIndex(), 3);
  Button("ButtonUndo")->click();
  // At once without the undone line's finding; made afresh once the undo is shown.
  EXPECT_EQ(list->count(), 0);
  EXPECT_EQ(test::Control<QLabel>(*check, "LabelSummary")->text(), "Nothing found");
  SelectLine(1);
  ClickCommand("Goto");
  Dialogs.Answers = {{.Text = "Elsewhere"}};
  Button("ButtonIns")->click();
  EXPECT_EQ(list->count(), 0);
  QTRY_COMPARE(list->count(), 1);
  EXPECT_EQ(list->item(0)->text(), "Line 2: label \"Elsewhere\" is not in the file");
}

TEST_F(ProgWindow, DeletingWithTheEndMarkerSelected) {
  QTest::keyClick(&View(), Qt::Key_End);
  Messages.Answers = {true};
  Button("ButtonDel")->click();
  EXPECT_EQ(Messages.Messages, std::vector<std::string>{"Program: Sure to delete item"});
  // The answer was yes, yet six lines and the marker remain: the marker can't be deleted.
  EXPECT_EQ(Window->Steps().Count(), 7);
  EXPECT_TRUE(Button("ButtonRun")->isEnabled());  // held all the same
}

// A value changed in "&Params" is in the file at once; "S&ave" stays off.
TEST_F(ProgWindow, ParametersAreSavedAtOnce) {
  // The click on "&Params" doesn't return while the modal window is open. The timer fires inside
  // that window's event loop and works it from there; pressing OK lets the click return.
  QTimer::singleShot(0, [this] {
    auto* params = qobject_cast<TFormAskParams*>(QApplication::activeModalWidget());
    ASSERT_NE(params, nullptr);
    params->Grid().setCurrentCell(1, 2);
    Dialogs.Answers = {{.Number = 250}};
    params->findChild<QPushButton*>("ButtonEdit")->click();
    params->findChild<QPushButton*>("ButtonOK")->click();
  });
  Button("ButtonParams")->click();
  EXPECT_NE(test::FileText(File).find("len?=250"), std::string::npos);
  EXPECT_FALSE(Button("ButtonSave")->isEnabled());
}

TEST_F(ProgWindow, StartingProgramsByName) {
  TDeferredProgramStarts panels;
  EXPECT_FALSE(panels.StartProgram("Count"));  // before the editor stands
  panels.SetEditor(Window.get());
  test::Control<TvCheckBox>(*Window, "CBAutoAdd")->setCheckState(Qt::PartiallyChecked);
  EXPECT_FALSE(panels.StartProgram("Feed"));
  EXPECT_TRUE(Messages.Messages.empty());
  EXPECT_EQ(Window->Steps().Count(), 7);
  test::Control<TvCheckBox>(*Window, "CBAutoAdd")->setCheckState(Qt::Checked);
  Messages.Answers = {true};
  EXPECT_FALSE(panels.StartProgram("Feed"));
  EXPECT_EQ(Window->Steps().FindProgram("Feed")->Index, 7);
  EXPECT_TRUE(panels.StopProgram("Count"));
  panels.SetEditor(nullptr);
  Window.reset();
  EXPECT_EQ(test::FileText(File).find("Feed"), std::string::npos);  // the window writes nothing as it goes
  EXPECT_EQ(Document.SaveAtEnd(), "");
  EXPECT_NE(test::FileText(File).find("Feed"), std::string::npos);
}

// Undo, redo and a changed parameter show the lines afresh with the outline folded as
// the operator left it: the other program stays unfolded.
TEST_F(ProgWindow, UndoRedoAndParametersKeepTheFolding) {
  test::WriteText(File,
                  "Program: A start Top, 1\n"
                  "Label: Top\n"
                  "  Calc: p a? + 1\n"
                  "  Pause:\n"
                  "Program: B start Pause, 1\n"
                  "  Double: b?=1\n"
                  "  Pause:\n");
  Window.reset();
  Open();
  Window->show();
  const int a = Window->Steps().FindProgram("A")->Index + 1, b = Window->Steps().FindProgram("B")->Index + 1;
  for (const int program : {a, b}) View().expand(View().Model().IndexOf(program));
  SelectLine(2);
  Window->Editor().ReplaceCommand(test::Machine().Commands().IndexOfKeyword("-"));
  const auto unfolded = [&] {
    return View().isExpanded(View().Model().IndexOf(a)) && View().isExpanded(View().Model().IndexOf(b));
  };
  for (const char* button : {"ButtonUndo", "ButtonRedo"}) {
    Button(button)->click();
    EXPECT_TRUE(unfolded()) << button;
  }
  Window->Editor().ParametersChanged();
  EXPECT_TRUE(unfolded());
}

// The row panel asks which line to go to; the timer entry is kept in the settings.
TEST_F(ProgWindow, RowPanelAndTimer) {
  // The file's lines, counted from 1, as sheetline-run --check counts them.
  Dialogs.Answers = {{.Number = 3}};
  QTest::mouseClick(test::Control<QLabel>(*Window, "PanelRow"), Qt::LeftButton);
  EXPECT_EQ(View().Outline().SelectedIndex(), 2);
  EXPECT_EQ(test::Control<QLabel>(*Window, "PanelRow")->text(), "3");
  EXPECT_EQ(Window->Editor().TimerPeriod(), 10);
  QTimer::singleShot(0, [] {
    QWidget* keypad = QApplication::activeModalWidget();
    ASSERT_NE(keypad, nullptr);
    QTest::keyClicks(keypad, "5");
    QTest::keyClick(keypad, Qt::Key_Return);
  });
  EXPECT_TRUE(test::Control<TvParam>(*Window, "ParamTimerPeriod")->AskValue());
  EXPECT_EQ(Window->Editor().TimerPeriod(), 5);
  // The next station's document finds it, and its editor shows it.
  Window.reset();
  TProgramDocument next(std::make_shared<TAllSteps>(test::Machine().Commands()));
  EXPECT_EQ(next.TimerPeriod(), 5);
  TFormProg window(next);
  EXPECT_EQ(test::Control<TvParam>(window, "ParamTimerPeriod")->GetValue(), 5);
}

}  // namespace
}  // namespace sheetline
