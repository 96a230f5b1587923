#include "ui/editor/params_window.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "core/engine/model/all_steps.h"
#include "core/station/command_table.h"
#include "support/scripted_dialogs.h"
#include "support/settings_workplace.h"
#include "support/test_machine.h"
#include "ui/dialogs/comment_dialog.h"

namespace sheetline {
namespace {

using test::TScriptedDialogs;

class TEditorStandIn : public TStepsOwner {
 public:
  void ShowHalted(bool) override {}
  void SelectLine(int index) override { Selected.push_back(index); }
  std::vector<int> Selected;
};

class ParamsWindow : public testing::Test {
 protected:
  void SetUp() override {
    Steps.LoadFromText(
        "  Double: first?=7\n"
        "Program: P, 10\n"
        "  Double: len?=250 # the length\n"
        "  Double: from?=Pop\n"
        "  Double: a?b=1.5\n"
        "  Double: plain=3\n");
    Steps.Form = &Editor;
  }

  TAllSteps Steps{test::Machine().Commands()};
  TEditorStandIn Editor;
};

TEST_F(ParamsWindow, RowsAreTheParameters) {
  const std::vector<TParameterRow> rows = ParameterRows(Steps);
  ASSERT_EQ(rows.size(), 3u);  // not the one from the stack, nor the one without "?"
  EXPECT_EQ(rows[1].Position, 2);
  EXPECT_EQ(rows[1].FileLine, 3);  // counted from 1, as the check counts
  EXPECT_EQ(rows[1].Id, "len?");
  EXPECT_EQ(rows[1].Value, "250");
  EXPECT_EQ(rows[1].Comment, "the length");
  EXPECT_EQ(rows[2].Id, "a?b");
}

// A value typed on the keypad is in the step at once; a cancelled one still reports a
// change (the shown text is not the file's), so the editor saves.
TEST_F(ParamsWindow, EditingAValue) {
  TScriptedDialogs dialogs(Steps);
  std::vector<TParameterRow> rows = ParameterRows(Steps);
  dialogs.Answers.push_back({.Number = 300});
  EXPECT_TRUE(EditParameterValue(Steps, rows[1]));
  EXPECT_EQ(Steps.Line(2).Step->GetValue(), 300);
  EXPECT_EQ(rows[1].Value, "300");
  dialogs.Answers.push_back({.Cancel = true});
  EXPECT_TRUE(EditParameterValue(Steps, rows[2]));
  EXPECT_EQ(rows[2].Value, "1.5");
  TParameterRow gone{9, 10, "gone?", "1", ""};
  EXPECT_FALSE(EditParameterValue(Steps, gone));
}

// A row of line 0 does not move the editor; others select their line.
TEST_F(ParamsWindow, SelectingARowShowsItsLine) {
  TFormAskParams window(Steps);
  for (const char* name : {"SG", "ButtonEdit", "ButtonOK", "ButtonCancel"})
    EXPECT_NE(window.findChild<QWidget*>(name), nullptr) << name;
  QTableWidget& grid = window.Grid();
  EXPECT_EQ(grid.horizontalHeaderItem(2)->text(), "value");
  grid.setCurrentCell(0, 1);
  grid.setCurrentCell(1, 1);
  grid.setCurrentCell(1, 2);
  EXPECT_EQ(Editor.Selected, std::vector<int>{2});
  TScriptedDialogs dialogs(Steps);
  dialogs.Answers.push_back({.Number = 12});
  window.findChild<QPushButton*>("ButtonEdit")->click();
  EXPECT_TRUE(window.Changed());
  EXPECT_EQ(grid.item(1, 2)->text(), "12");
}

// The cell chosen last is chosen again next time (its row counted with the header's).
TEST_F(ParamsWindow, TheGridCellIsRemembered) {
  test::TSettingsWorkplace place;
  test::WriteText(place.WorkFile("sheetline.ini"), "[FormAskParams]\nRow=2\nCol=3\n");
  QTimer::singleShot(0, [] {
    auto* window = qobject_cast<TFormAskParams*>(QApplication::activeModalWidget());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Grid().currentRow(), 1);
    EXPECT_EQ(window->Grid().currentColumn(), 3);
    window->Grid().setCurrentCell(2, 0);
    window->accept();
  });
  EXPECT_FALSE(ShowParameters(Steps));
  EXPECT_EQ(test::FileText(place.WorkFile("sheetline.ini")), "[FormAskParams]\nRow=3\nCol=0\n");
}

// Only "&OK" changes the comment and the id.
TEST(CommentDialog, OnlyOkChanges) {
  for (const bool ok : {true, false}) {
    std::string comment = "old", id = "x";
    QTimer::singleShot(0, [ok] {
      auto* dialog = qobject_cast<TFormAskComment*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->windowTitle(), "Give the comment and Id");
      EXPECT_EQ(dialog->Edit->text(), "old");
      dialog->Edit->setText("new");
      dialog->EditId->setText("len?");
      dialog->findChild<QPushButton*>(ok ? "ButtonOK" : "ButtonCancel")->click();
    });
    EXPECT_EQ(AskCommentAndId("Give the comment and Id", comment, id), ok);
    EXPECT_EQ(comment, ok ? "new" : "old");
    EXPECT_EQ(id, ok ? "len?" : "x");
  }
}

}  // namespace
}  // namespace sheetline
