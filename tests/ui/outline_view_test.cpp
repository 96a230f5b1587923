#include "ui/editor/outline_view.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QTest>

#include "core/engine/model/all_steps.h"
#include "core/engine/model/lines_edit.h"
#include "core/engine/steps/available_steps.h"
#include "core/station/command_table.h"
#include "support/test_machine.h"

namespace sheetline {
namespace {

class OutlineView : public testing::Test {
 protected:
  void SetUp() override {
    Steps.LoadFromText(
        "--: the press\n"
        "Program: Press start Begin, 10\n"
        "Label: Begin\n"
        "  Calc: p n? + 1\n"
        "  Repeat:\n"
        "Program: Knife, 10\n"
        "  Pause:\n");
    View.resize(400, 300);
    View.SetSteps(&Steps);
    View.Beep = [this] { ++Beeps; };
    View.show();
  }

  int Current() { return View.Model().NumberOf(View.currentIndex()); }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(&View, key, modifiers); }

  TAllSteps Steps{test::Machine().Commands()};
  TProgOutlineView View;
  int Beeps = 0;
};

// The column fills the view, is never narrower than the minimum and widens to the
// widest row shown.
TEST_F(OutlineView, ColumnWidth) {
  QApplication::processEvents();
  EXPECT_EQ(View.columnWidth(0), View.viewport()->width());
  View.MinColumnWidth = 600;
  View.resize(401, 300);
  QApplication::processEvents();
  EXPECT_EQ(View.columnWidth(0), 600);
  View.Outline().SetItemText(1, std::string(200, 'W'));
  QApplication::processEvents();
  EXPECT_GT(View.columnWidth(0), 600 + 100 * View.fontMetrics().horizontalAdvance('W'));
}

// Qt's own checks of the model, while lines are inserted, deleted and re-commanded.
TEST_F(OutlineView, TheModelKeepsQtsRules) {
  QAbstractItemModelTester tester(&View.Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  TLinesEdit edit(Steps);
  View.Outline().SelectIndex(4);
  View.Outline().InsertStep(edit, test::Machine().Commands().IndexOfKeyword("Pause"));
  View.Outline().InsertStep(edit, test::Machine().Commands().IndexOfKeyword("Program"));
  View.Outline().DeleteStepAt(edit, 3);
  View.Outline().ChangeCommand(edit, 3, test::Machine().Commands().IndexOfKeyword("-"));
  View.Outline().Rebuild();
  EXPECT_EQ(View.Model().rowCount(), static_cast<int>(View.Outline().Tree().Root().Items.size()));
}

TEST_F(OutlineView, KeysFollowTheOutline) {
  EXPECT_EQ(Current(), Steps.Count());  // the end marker
  Key(Qt::Key_Home);
  EXPECT_EQ(Current(), 1);
  Key(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(Current(), 2);  // the next sibling: the first program
  Key(Qt::Key_Right);       // unfolds it
  EXPECT_TRUE(View.isExpanded(View.Model().IndexOf(2)));
  Key(Qt::Key_Right);  // then goes into it
  EXPECT_EQ(Current(), 3);
  Key(Qt::Key_Down, Qt::ControlModifier);
  Key(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(Current(), 5);  // the program's last line
  Key(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(Beeps, 1);
  EXPECT_EQ(Current(), 5);
  Key(Qt::Key_Left);  // to its program
  EXPECT_EQ(Current(), 2);
  Key(Qt::Key_Return);  // folds it
  EXPECT_FALSE(View.isExpanded(View.Model().IndexOf(2)));
  Key(Qt::Key_End);
  EXPECT_EQ(Current(), Steps.Count());
}

// A folded program whose line is selected (from the debugger, say) unfolds.
TEST_F(OutlineView, SelectingALineUnfoldsItsProgram) {
  View.Outline().SelectIndex(3);
  View.ShowSelection();
  View.collapse(View.Model().IndexOf(2));
  EXPECT_EQ(View.Outline().SelectedIndex(), 1);  // reads as the program's header
  View.Outline().SelectIndex(3);
  View.ShowSelection();
  EXPECT_TRUE(View.isExpanded(View.Model().IndexOf(2)));
  EXPECT_EQ(Current(), 4);
}

// A click on a fold box toggles the item; the double click that follows does nothing
// more. A double click elsewhere is the window's (without a handler, it toggles).
TEST_F(OutlineView, MouseOnTheFoldBox) {
  int double_clicks = 0;
  View.OnDblClick = [&] { ++double_clicks; };
  const QModelIndex program = View.Model().IndexOf(2);
  const QRect item = View.visualRect(program);
  const QPoint box(item.left() - View.indentation() / 2, item.center().y());
  QTest::mouseClick(View.viewport(), Qt::LeftButton, {}, box);
  EXPECT_TRUE(View.isExpanded(program));
  EXPECT_EQ(Current(), 2);
  QTest::mouseDClick(View.viewport(), Qt::LeftButton, {}, box);
  EXPECT_EQ(double_clicks, 0);
  QTest::mouseDClick(View.viewport(), Qt::LeftButton, {}, item.center());
  EXPECT_EQ(double_clicks, 1);
  View.OnDblClick = nullptr;
  QTest::mouseDClick(View.viewport(), Qt::LeftButton, {}, View.visualRect(program).center());
  EXPECT_FALSE(View.isExpanded(program));
}

TEST_F(OutlineView, ColoursAndTexts) {
  const QModelIndex program = View.Model().IndexOf(2);
  EXPECT_EQ(program.data().toString(), "Program Press start Begin, 10");
  EXPECT_EQ(program.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0xFF, 0xFF, 0x00));
  EXPECT_TRUE(View.Model().IndexOf(3).data(Qt::FontRole).value<QFont>().bold());
  EXPECT_FALSE(View.Model().IndexOf(4).data(Qt::BackgroundRole).isValid());
}

}  // namespace
}  // namespace sheetline
