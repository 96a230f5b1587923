/*
 * Runs the modal dialogs for formulas and bits and checks what an answer leaves in the caller's
 * data. The calls under test block until their dialog closes, so each test first schedules a
 * lambda that inspects and fills in the dialog from inside that call's event loop. The bool given
 * to WhenShown says whether the dialog ends confirmed or cancelled, and the blocking call must
 * return the same. The last test goes one layer up and reaches a dialog by editing a step.
 */
#include "ui/dialogs/formula_dialogs.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QTest>
#include <algorithm>

#include "core/engine/model/all_steps.h"
#include "core/engine/model/lines_edit.h"
#include "core/engine/steps/dialog_service.h"
#include "core/engine/steps/stack_steps.h"
#include "core/station/command_table.h"
#include "support/test_machine.h"
#include "ui/components/painted/check_box_ini.h"
#include "ui/components/painted/vparam.h"
#include "ui/components/windows/app_windows.h"
#include "ui/dialog_helpers.h"
#include "ui/dialogs/bit_dialog.h"
#include "ui/dialogs/window_dialogs.h"

namespace sheetline {
namespace {

using test::Items;
using test::WhenShown;

// Starts from values that differ from what the tests later enter: index 1 is "-", the operand is
// 2.5. The fields that only one kind of question needs, such as Steps or FormName, are left to the
// caller.
TFormulaQuestion Question(TFormulaQuestion::TKind kind, const char* name = "") {
  TFormulaQuestion question;
  question.Kind = kind;
  question.Prompt = "Give formula";
  question.Operators = {"+", "-", "Push"};
  question.Name = name;
  question.OpIndex = 1;
  question.Value = 2.5;
  return question;
}

// The parameter's name is taken as typed, blanks and all; Cancel changes nothing.
TEST(FormulaDialogs, ParameterFormula) {
  TAllSteps steps{test::Machine().Commands()};
  // "plain" has no question mark and is expected to stay out of the list. "a?" stands last, so
  // file order can be told from alphabetical order.
  steps.LoadFromText("  Double: len?=1\n  Double: plain=2\n  Double: a?=3\n");
  // Both rounds make the same edits, so the cancelled one proves that nothing typed in the dialog
  // reaches the question early.
  for (const bool ok : {true, false}) {
    TFormulaQuestion question = Question(TFormulaQuestion::TKind::Parameter, "len?");
    // The question only points at the steps, so they have to outlive the AskFormula call.
    question.Steps = &steps;
    WhenShown<TFormAskCalc>(ok, [](TFormAskCalc& d) {
      EXPECT_EQ(d.windowTitle(), "Give formula");
      EXPECT_EQ(Items(*d.CBParam), (QStringList{"len?", "a?"}));  // file order
      EXPECT_EQ(d.CBParam->currentText(), "len?");
      EXPECT_EQ(d.CBOperator->currentText(), "-");
      EXPECT_EQ(d.ParamValue->GetValue(), 2.5);
      EXPECT_EQ(d.ParamValue->GetDesim(), 3);
      d.CBParam->setEditText(" a? ");
      d.CBOperator->setCurrentIndex(2);
      d.ParamValue->SetValue(-4);
      d.CBPop->setChecked(true);
    });
    EXPECT_EQ(AskFormula(question), ok);
    EXPECT_EQ(question.Name, ok ? " a? " : "len?");
    EXPECT_EQ(question.OpIndex, ok ? 2 : 1);
    EXPECT_EQ(question.Value, ok ? -4 : 2.5);
    EXPECT_EQ(question.FromStack, ok);
  }
}

// The windows and their numeric components and check boxes; the window named in the
// formula is chosen whatever its letter case (its components are listed only for the
// exact name, as programs find them), and choosing another lists its components.
TEST(FormulaDialogs, ComponentFormula) {
  QWidget main, io;
  main.setObjectName("FormMain");
  io.setObjectName("FormIO");
  (new TvParam(&main))->setObjectName("ParamSpeed");
  (new TCheckBoxIni(&main))->setObjectName("CBFast");
  (new QCheckBox(&main))->setObjectName("PlainBox");  // no value a program can use
  (new TCounter(&io))->setObjectName("CounterSheets");
  // The order of registration is the order in which FillFormList returns the windows.
  AddAppWindow(&main);
  AddAppWindow(&io);
  {
    // Destroyed at the end of the block, this window must drop out of the lists by itself; the
    // next check finds only the other two.
    QWidget gone;
    gone.setObjectName("FormGone");
    AddAppWindow(&gone);
  }
  EXPECT_EQ(FillFormList(), (QStringList{"FormMain", "FormIO"}));
  // With -1 the components of both windows come back, in the order they were made.
  EXPECT_EQ(FillComponentList(-1), (QStringList{"ParamSpeed", "CBFast", "CounterSheets"}));

  TFormulaQuestion question = Question(TFormulaQuestion::TKind::Component, "ParamSpeed");
  question.Prompt = "";
  question.FormName = "formmain";
  WhenShown<TFormAskCalcParam>(true, [](TFormAskCalcParam& d) {
    EXPECT_EQ(d.windowTitle(), "Parameter to calculate");
    EXPECT_EQ(d.CBForm->currentText(), "FormMain");
    // "formmain" is not an exact name, so the components of both windows are offered, sorted here,
    // unlike in FillComponentList.
    EXPECT_EQ(Items(*d.CBParam), (QStringList{"CBFast", "CounterSheets", "ParamSpeed"}));
    EXPECT_EQ(d.CBParam->currentText(), "ParamSpeed");
    d.CBForm->setCurrentText("FormIO");
    EXPECT_EQ(Items(*d.CBParam), QStringList{"CounterSheets"});
    EXPECT_EQ(d.CBParam->currentText(), "CounterSheets");
  });
  ASSERT_TRUE(AskFormula(question));
  EXPECT_EQ(question.FormName, "FormIO");
  EXPECT_EQ(question.Name, "CounterSheets");

  // A window that does not exist (yet) keeps its name through an OK.
  question.FormName = "FormLater";
  WhenShown<TFormAskCalcParam>(true, [](TFormAskCalcParam& d) { EXPECT_EQ(d.CBForm->currentText(), "FormLater"); });
  ASSERT_TRUE(AskFormula(question));
  EXPECT_EQ(question.FormName, "FormLater");
  // Spelt exactly, the name narrows the list to the window's own two components; CounterSheets of
  // FormIO is gone.
  question.FormName = "FormMain";
  WhenShown<TFormAskCalcParam>(true, [](TFormAskCalcParam& d) {
    EXPECT_EQ(Items(*d.CBParam), (QStringList{"CBFast", "ParamSpeed"}));
  });
  ASSERT_TRUE(AskFormula(question));
}

// The operand entry is there only for an operator that uses it and without "Pop";
// "Takes from stack" follows the operator.
TEST(FormulaDialogs, StackFormula) {
  TFormulaQuestion question = Question(TFormulaQuestion::TKind::Stack);
  // The three sample operators give way to the real table. OpIndex points into Operators, Takes
  // and UsesOperand alike, so the three lists must be filled in step.
  question.Operators.clear();
  for (const TStackOperator& op : CalcStackOperators()) {
    question.Operators.push_back(op.Text);
    question.Takes.push_back(op.Info.Takes);
    question.UsesOperand.push_back(op.Info.UsesOperand != 0);
  }
  // Looked up by its text, so the test does not depend on where the table keeps "Push".
  const int push = static_cast<int>(std::find(question.Operators.begin(), question.Operators.end(), "Push") -
                                    question.Operators.begin());
  question.OpIndex = 0;
  question.Prompt = "";
  WhenShown<TFormAskCalcStack>(true, [push](TFormAskCalcStack& d) {
    EXPECT_EQ(d.windowTitle(), "Stack calc formula");
    // The first operator takes two values from the stack; "Push" takes none, hence the 0 after the
    // switch.
    EXPECT_EQ(d.CounterFS->GetValue(), 2);
    EXPECT_TRUE(d.ParamValue->isHidden());
    d.CBOperator->setCurrentIndex(push);
    EXPECT_EQ(d.CounterFS->GetValue(), 0);
    EXPECT_FALSE(d.ParamValue->isHidden());
    // A Qt check box reacts only over its mark and text, so the click goes near the left edge; the
    // middle of a wide box could miss both.
    QTest::mouseClick(d.CBPop, Qt::LeftButton, {}, QPoint(5, d.CBPop->height() / 2));
    EXPECT_TRUE(d.CBPop->isChecked());
    EXPECT_TRUE(d.ParamValue->isHidden());
  });
  ASSERT_TRUE(AskFormula(question));
  EXPECT_EQ(question.OpIndex, push);
  EXPECT_TRUE(question.FromStack);
}

// A double click chooses like OK; Cancel keeps the bit.
TEST(BitDialog, ChoosesABit) {
  const std::vector<std::string> lines = {"0 Start=i", "1 Sheet in=i", "2 Knife down=o"};
  int index = 1;
  WhenShown<TFormAskCond>(false, [](TFormAskCond& d) {
    EXPECT_EQ(d.windowTitle(), "CondAInpOn");
    EXPECT_EQ(d.ListBox->currentRow(), 1);
    d.ListBox->setCurrentRow(2);
  });
  EXPECT_FALSE(AskBit("CondAInpOn", lines, index));
  EXPECT_EQ(index, 1);
  // WhenShown would close the dialog itself. Here the double click has to do that, so a plain
  // timer is used, which fires once AskBit runs its event loop.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<TFormAskCond*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->ListBox->setCurrentRow(2);
    emit dialog->ListBox->itemDoubleClicked(dialog->ListBox->item(2));
    // Without this way out a dialog that stayed open would keep AskBit from returning and hang the
    // whole run.
    if (dialog->isVisible()) {
      ADD_FAILURE() << "a double click leaves the dialog open";
      dialog->reject();
    }
  });
  EXPECT_TRUE(AskBit("CondAInpOn", lines, index));
  EXPECT_EQ(index, 2);
}

// With the windows' dialogs installed, a step's edit shows the real dialog and a
// confirmed formula lands in the step.
TEST(WindowDialogs, AStepsEditShowsItsDialog) {
  TWindowDialogs dialogs;
  TAllSteps steps{test::Machine().Commands()};
  // The steps keep a pointer to the dialogs, which are therefore declared first and destroyed
  // last.
  steps.SetDialogs(&dialogs);
  // "len?" is declared below the line that uses it, and the dialog still has to offer it.
  steps.LoadFromText("  Calc: p len? + 1\n  Double: len?=1\n");
  WhenShown<TFormAskCalc>(true, [](TFormAskCalc& d) {
    EXPECT_EQ(d.CBParam->currentText(), "len?");
    d.CBOperator->setCurrentText("*");
    d.ParamValue->SetValue(3);
  });
  ASSERT_TRUE(TLinesEdit::EditLine(steps, 0, TLinesEdit::TDialog::Edit, [](TLinesEdit&) {}));
  // Both edits arrive: "+ 1" has become "* 3.0000", the operand written with four decimals.
  EXPECT_EQ(steps.Line(0).GetText(), "Calc p len? * 3.0000");
}

}  // namespace
}  // namespace sheetline
