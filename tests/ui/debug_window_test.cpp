/*
 * Checks the debugger window of a running program, first the functions behind it and then the
 * window itself. The functions turn a program's snapshot into enabled buttons, stack text and the
 * line to show. The window tests let a small program loop beside the GUI thread, while the window
 * polls it with a timer and its buttons pause, step, move and continue it. Since both sides run on
 * their own, each press is followed by a wait for the program's state, and the window is given
 * time to catch up before it is read.
 */
#include "ui/editor/debug_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "core/station/command_table.h"
#include "support/program_runner.h"
#include "support/settings_workplace.h"
#include "support/test_machine.h"
#include "ui/components/painted/check_box_ini.h"
#include "ui/components/painted/counter.h"
#include "ui/editor/outline_view.h"
#include "ui/window_controls.h"

namespace sheetline {
namespace {

// The window a debugger opens over.
class TDebugOwner : public QWidget, public TDebuggerPlace {};

using test::Eventually;
using test::TProgramRunner;

TEST(DebugState, Buttons) {
  struct Case {
    TProgramSnapshot Program;
    TDebugButtons Expected;
  };
  // Single stepping counts as standing, even with Running set: Pause is off and Continue on. Stop
  // goes off only for a stopped program, whose Pause still follows Running.
  const Case cases[] = {
      {{.Running = true}, {.Stop = true, .Pause = true, .Continue = false}},
      {{.Running = false}, {.Stop = true, .Pause = false, .Continue = true}},
      {{.Running = true, .SingleStepping = true}, {.Stop = true, .Pause = false, .Continue = true}},
      {{.Running = true, .Stopped = true}, {.Stop = false, .Pause = true, .Continue = true}},
  };
  for (const Case& c : cases) EXPECT_EQ(DebugButtons(c.Program), c.Expected);
}

TEST(DebugState, StackText) {
  const std::string dashes(27, '-');
  // Each stack under its heading, one number a line.
  EXPECT_EQ(StackText({}, "Return", "Number"), "Return\r\n" + dashes + "\r\n\r\n\r\nNumber\r\n" + dashes + "\r\n");
  TProgramSnapshot program;
  // The return stack is joined by commas on one line, the values stand one a line with four
  // decimals. No line break follows the last value.
  program.ReturnStack = {12, 40};
  program.ValueStack = {1.5, 2};
  EXPECT_EQ(StackText(program, "Return", "Number"),
            "Return\r\n" + dashes + "\r\n12,40\r\n\r\nNumber\r\n" + dashes + "\r\n1.5000\r\n2.0000");
}

TEST(DebugState, ShownPositionMovesOnlyWithTheProgram) {
  // Remembers the last line it gave out: 3 a second time yields nothing, so a poll leaves the
  // operator's own choice alone. True asks for the line even when it hasn't changed.
  TShownPosition shown;
  EXPECT_EQ(shown.Next(3, false), 3);
  EXPECT_EQ(shown.Next(3, false), std::nullopt);
  EXPECT_EQ(shown.Next(3, true), 3);
  EXPECT_EQ(shown.Next(5, false), 5);
}

// The operator at a running program's debugger window.
class DebugWindow : public testing::Test {
 protected:
  TProgOutlineView& View() const { return *test::Control<TProgOutlineView>(*Window, "Outline"); }
  QPushButton* Button(const char* name) { return test::Control<QPushButton>(*Window, name); }
  // The tests name lines by their index from 0: 2 counts n, 4 is the label Other, 5 counts m and 7
  // declares n. No Goto leads out of either loop, so only the debugger takes the program from one
  // to the other.
  void SetUp() override {
    Runner = std::make_unique<TProgramRunner>(
        "Program: P start Top, 1\n"
        "Label: Top\n"
        "  Calc: p n? + 1\n"
        "  Goto: Top\n"
        "Label: Other\n"
        "  Calc: p m? + 1\n"
        "  Goto: Other\n"
        "  Double: n?=0\n"
        "  Double: m?=0\n");
    // The debuggers are set before Open, which asks the program itself for its window.
    Runner->Steps->SetDebuggers(&Debuggers);
    Runner->RestartAll();
    Window = Open();
  }
  // Ends the program while the owner and the debuggers still exist. After a test that has already
  // dropped the runner this does nothing.
  void TearDown() override { Runner.reset(); }

  // The new window is found as a child of Owner, so an earlier one has to be deleted first or it
  // could be found instead.
  TFormDebug* Open() {
    EXPECT_TRUE(Program().OpenDebugger(&Owner));
    auto* window = Owner.findChild<TFormDebug*>();
    EXPECT_NE(window, nullptr);
    return window;
  }
  TStepProgram& Program() { return Runner->Program("P"); }
  // Qt ignores click() on a disabled button, so the state is refreshed and asserted first. A
  // failed assertion leaves this helper only, not the test that called it.
  void Click(QPushButton* button) {
    UpdateButtons();
    ASSERT_TRUE(button->isEnabled()) << button->text().toStdString();
    button->click();
  }
  // Runs the event loop for 150 ms, time for the window's poll to take over the program's state.
  void UpdateButtons() { QTest::qWait(150); }
  int Selected() { return View().Outline().SelectedIndex(); }

  test::TSettingsWorkplace Place;
  TDebugWindows Debuggers;
  TDebugOwner Owner;
  std::unique_ptr<TProgramRunner> Runner;
  TFormDebug* Window = nullptr;
};

TEST_F(DebugWindow, PauseGotoShowAndContinue) {
  EXPECT_EQ(Window->windowTitle(), "Debug P");
  Click(Button("ButtonPause"));
  ASSERT_TRUE(Eventually([&] { return !Program().Snapshot().Running; }));
  UpdateButtons();
  EXPECT_FALSE(Button("ButtonPause")->isEnabled());
  EXPECT_TRUE(Button("ButtonRun")->isEnabled());
  const int stands = Program().GetCurrentIndex();
  EXPECT_EQ(Selected(), stands);

  // Another line chosen by hand stays chosen while the program stands; "S&how" goes back.
  View().Outline().SelectIndex(7);
  View().ShowSelection();
  UpdateButtons();
  EXPECT_EQ(Selected(), 7);
  Click(Button("ButtonShow"));
  EXPECT_EQ(Selected(), stands);
  View().Outline().SelectIndex(7);
  View().ShowSelection();
  // Calls the counter's click handler directly. The program is paused, so n can't change between
  // the two readings.
  test::Control<TCounter>(*Window, "Counter1")->OnClick(test::Control<TCounter>(*Window, "Counter1"));
  EXPECT_EQ(test::Control<TCounter>(*Window, "Counter1")->GetValue(), Runner->Value("n?"));

  // "&Goto" to "Other": the program counts m from there.
  View().Outline().SelectIndex(4);
  View().ShowSelection();
  Click(Button("ButtonGoto"));
  EXPECT_TRUE(Eventually([&] { return Runner->Value("m?") > 10; }));
  // Taken once the program is in the other loop; that n is still the same at the end shows that
  // stepping and continuing stayed there.
  const double n = Runner->Value("n?");
  Click(Button("ButtonPause"));
  ASSERT_TRUE(Eventually([&] { return !Program().Snapshot().Running; }));
  Click(Button("ButtonStep"));
  EXPECT_TRUE(Eventually([&] { return !Program().Snapshot().Running && !Program().Snapshot().SingleStepping; }));
  Click(Button("ButtonRun"));
  EXPECT_TRUE(Eventually([&] { return Runner->Value("m?") > 20; }));
  EXPECT_EQ(Runner->Value("n?"), n);
  Click(Button("ButtonStop"));
  EXPECT_TRUE(Eventually([&] { return Program().IsStopped(); }));
}

// With "All" checked the selection follows every step within a frame, not only the
// poll; a line chosen by hand stays until the program moves.
TEST_F(DebugWindow, AllFollowsEveryStep) {
  Click(Button("ButtonPause"));
  ASSERT_TRUE(Eventually([&] { return !Program().Snapshot().Running; }));
  // Without the poll, only the report of each step can move the selection.
  test::Control<QTimer>(*Window, "Timer1")->stop();
  test::Control<TvCheckBox>(*Window, "CBStep")->setChecked(true);
  for (int step = 0; step < 4; ++step) {
    View().Outline().SelectIndex(7);
    Button("ButtonStep")->click();
    ASSERT_TRUE(Eventually([&] { return !Program().Snapshot().SingleStepping; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Selected() == Program().GetCurrentIndex(); }, 1000)) << step;
  }
}

// F9 on the selected line; the program holds there once per round of its loop, the
// window shows where, and "&Continue" runs the line. The watch shows the counted value.
TEST_F(DebugWindow, ABreakpointHoldsOncePerVisitAndContinueGoesOn) {
  // Shortcuts such as F9 work only in the active window.
  Window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Window));
  View().Outline().SelectIndex(2);
  View().ShowSelection();
  QTest::keyClick(&View(), Qt::Key_F9);
  ASSERT_TRUE(Runner->Steps->BreakpointAt(2));
  // The model's numbers run one above the steps': 3 is the line with index 2, and 4 is the Goto
  // after it, which must stay unmarked.
  const QModelIndex marked = View().Model().IndexOf(3);
  EXPECT_FALSE(View().Model().data(marked, Qt::DecorationRole).isNull());
  EXPECT_TRUE(View().Model().data(View().Model().IndexOf(4), Qt::DecorationRole).isNull());

  for (int visit = 0; visit < 3; ++visit) {
    // The program holds before the line runs. If n is 7 here, the watch shows [n? = 7], and
    // Continue counts to 8 and comes round to hold again.
    ASSERT_TRUE(Eventually([&] { return Program().IsHolding() && Program().GetCurrentIndex() == 2; })) << visit;
    const double n = Runner->Value("n?");
    UpdateButtons();
    EXPECT_EQ(Selected(), 2);
    const QString shown = View().Model().data(marked).toString();
    // A count, however far the program ran before the window opened.
    EXPECT_TRUE(shown.endsWith(QString("[n? = %1]").arg(static_cast<qlonglong>(n)))) << shown.toStdString();
    Click(Button("ButtonRun"));
    ASSERT_TRUE(Eventually([&] { return Runner->Value("n?") == n + 1; })) << visit;
  }
  // Cleared, the program counts on.
  View().Outline().SelectIndex(2);
  test::Control<QAction>(*Window, "ToggleBreakpoint")->trigger();
  EXPECT_FALSE(Runner->Steps->HasBreakpoints());
  // Clearing the mark doesn't release the program already held there, so it still needs Continue.
  Click(Button("ButtonRun"));
  EXPECT_TRUE(Eventually([&] { return Runner->Value("n?") > 20; }));
}

TEST_F(DebugWindow, ClosingAndOpeningAgainGivesAFreshWindow) {
  QPointer<TFormDebug> first = Window;
  Window->close();
  QApplication::processEvents();
  // A closed window is only marked for deletion; this delivers the pending deletions, so that the
  // old window is gone before Open looks for the new one.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());
  Window = Open();
  EXPECT_EQ(Window->windowTitle(), "Debug P");
  // The program's line goes: its window closes and never touches it again.
  QPointer<TFormDebug> second = Window;
  Runner.reset();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(second.isNull());
}

}  // namespace
}  // namespace sheetline
