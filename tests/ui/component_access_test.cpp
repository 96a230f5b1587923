#include <gtest/gtest.h>

#include <QEvent>
#include <QTest>

#include "core/station/command_table.h"
#include "support/program_runner.h"
#include "support/settings_workplace.h"
#include "support/test_machine.h"
#include "ui/components/painted/check_box_ini.h"
#include "ui/components/painted/vparam.h"
#include "ui/components/windows/app_windows.h"

namespace sheetline {
namespace {

using test::Eventually;

// Counts the calls handed to an object.
class TCallCounter : public QObject {
 public:
  explicit TCallCounter(QObject* target) { target->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MetaCall) ++Calls;
    return false;
  }
  int Calls = 0;
};

// A window of the station with a number and a check box, reached by programs.
class AppComponentAccess : public testing::Test {
 protected:
  void SetUp() override {
    Window = std::make_unique<QWidget>();
    Window->setObjectName("FormTest");
    Speed = new TvParam(Window.get());
    Speed->setObjectName("ParamSpeed");
    Speed->SetValue(5);
    Run = new TvCheckBox(Window.get());
    Run->setObjectName("CBRun");
    Run->setChecked(true);
    AddAppWindow(Window.get());
  }

  test::TSettingsWorkplace Place;
  TAppComponentAccess Access;
  std::unique_ptr<QWidget> Window;
  TvParam* Speed = nullptr;
  TvCheckBox* Run = nullptr;
};

TEST_F(AppComponentAccess, FoundByWindowAndName) {
  int form = -2, component = -2;
  const auto run = Access.FindComponentOnForm("", "CBRun", form, component);
  ASSERT_TRUE(run);
  EXPECT_EQ(form, FillFormList().indexOf("FormTest"));
  EXPECT_EQ(component, FillComponentList(form).indexOf("CBRun"));
  EXPECT_EQ(run->GetValue(), 1);
  EXPECT_TRUE(Access.FindComponentOnForm("FormTest", "ParamSpeed", form, component));
  EXPECT_FALSE(Access.FindComponentOnForm("FormOther", "ParamSpeed", form, component));
  EXPECT_EQ(form, -1);
  EXPECT_FALSE(Access.FindComponentOnForm("FormTest", "paramspeed", form, component));
  Window.reset();
  EXPECT_FALSE(Access.FindComponentOnForm("", "CBRun", form, component));
  EXPECT_EQ(run->GetValue(), 1);  // a cell a program holds outlives its window
  run->SetValue(0);
}

TEST_F(AppComponentAccess, ProgramsReadAndSetValuesWithoutWaitingForTheGui) {
  test::TProgramRunner runner(
      "Program: P start Begin, 1\n"
      "Label: Begin\n"
      "  VParamCond: p FormTest.CBRun = 1\n"
      "  CalcVParam: p FormTest.ParamSpeed + 1\n"
      "  CalcVParam: p FormTest.ParamSpeed + 1\n"
      "  CalcVParam: p FormTest.CBRun = 0\n"
      "  Pause:\n");
  runner.Steps->SetComponents(&Access);
  runner.Program("P").StartAndRun();
  // The program's writes are handed to the GUI thread, which is not running its loop
  // here: the program goes on regardless, reading back what it set.
  ASSERT_TRUE(Eventually([&] { return runner.Program("P").IsHolding(); }));
  EXPECT_EQ(Speed->GetValue(), 5);
  // Both of its settings of the number went over in one call, with the latest value.
  TCallCounter calls(Speed);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Speed->GetValue() == 7 && !Run->isChecked(); }, 5000));
  EXPECT_EQ(calls.Calls, 1);
}

// What a program writes to a check box counts round its states; the program reads back
// the state the box took, not the number it wrote.
TEST_F(AppComponentAccess, ACheckBoxTakesTheStateOfTheNumberWritten) {
  struct TCase {
    double Written;
    bool Grayable;
    int State;
  };
  const TCase cases[] = {{0.5, false, 0}, {-2.5, false, 0},  {4, false, 0},  {2, false, 0},   {1.9, false, 1},
                         {-1, false, 1},  {3, false, 1},     {2, true, 2},   {-2.5, true, 2}, {4, true, 1},
                         {3, true, 0},    {1e300, false, 0}, {-0.0, true, 0}};
  static constexpr Qt::CheckState kStates[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
  int form = -1, component = -1;
  const auto cell = Access.FindComponentOnForm("FormTest", "CBRun", form, component);
  ASSERT_TRUE(cell);
  for (const TCase& c : cases) {
    Run->SetAllowGrayed(c.Grayable);
    Run->setCheckState(c.State == 1 ? Qt::Unchecked : Qt::Checked);
    cell->SetValue(c.Written);
    EXPECT_EQ(cell->GetValue(), c.State) << c.Written << (c.Grayable ? " three states" : " two states");
    EXPECT_EQ(Run->checkState(), kStates[c.State]) << c.Written;
    EXPECT_EQ(Run->isTristate(), c.Grayable) << c.Written;
  }
}

// A program setting a component flat out while its window goes and the program ends.
TEST_F(AppComponentAccess, AWindowGoesWhileAProgramSetsItsComponent) {
  auto runner = std::make_unique<test::TProgramRunner>(
      "Program: P start Top, 0\n"
      "Label: Top\n"
      "  CalcVParam: p FormTest.ParamSpeed + 1\n"
      "  Goto: Top\n");
  runner->Steps->SetComponents(&Access);
  runner->Program("P").StartAndRun();
  EXPECT_TRUE(QTest::qWaitFor([&] { return Speed->GetValue() > 100; }, 10000));
  Window.reset();
  QTest::qWait(20);
  runner.reset();
}

}  // namespace
}  // namespace sheetline
