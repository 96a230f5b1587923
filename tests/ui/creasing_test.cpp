/*
 * Checks the creasing panel from its rules up to its buttons. The first test covers the functions
 * that pick a program, decide what the panel shows and word its replies. The others press a real
 * panel over a simulated card and an open editor: a press asks Starts to run a program in that
 * editor, the program posts messages, and these come back through the event loop to change the
 * panel. Small counters in the program file tell which programs ran. The timer's slot is called by
 * hand, so no test waits for its interval.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "core/engine/steps/post_msgs.h"
#include "core/errorlog/error_log.h"
#include "core/io/card_driver.h"
#include "core/io/simulated_card.h"
#include "core/station/command_table.h"
#include "core/station/station_messages.h"
#include "support/named_bits.h"
#include "support/opened_document.h"
#include "support/program_runner.h"
#include "support/scripted_dialogs.h"
#include "support/settings_workplace.h"
#include "ui/components/painted/check_box_ini.h"
#include "ui/components/painted/rnd_led.h"
#include "ui/components/painted/speed_button.h"
#include "ui/components/painted/vparam.h"
#include "ui/editor/prog_window.h"
#include "ui/io/io_card.h"
#include "ui/io/io_window.h"
#include "ui/panels/creasing_logic.h"
#include "ui/panels/creasing_window.h"
#include "ui/window_controls.h"

namespace sheetline {
namespace {

using test::Eventually;

TEST(CreasingLogic, ProgramsLookAndReplies) {
  EXPECT_EQ(ProgramForLine(0, false), "Creasing0");
  EXPECT_EQ(ProgramForLine(0, true), "");
  EXPECT_EQ(ProgramForLine(2, true), "Creasing2");

  // Due means strictly above the limit: 1001 of 1000 is due, 1000 of 1000 is not yet.
  EXPECT_TRUE(CreasingLook({.Counter = 1001, .Limit = 1000}).MustDo);
  EXPECT_FALSE(CreasingLook({.Counter = 1000, .Limit = 1000}).MustDo);
  const TCreasingLook one_done = CreasingLook({.Counter = 1001, .Limit = 1000, .Line1Done = 1, .Line1TimeOuts = 2});
  EXPECT_TRUE(one_done.Line1OK && one_done.Line1TimeOut);
  EXPECT_FALSE(one_done.Line2OK || one_done.Complete);
  EXPECT_FALSE(CreasingLook({.Line1Done = 1}).Line1OK);  // shown only while due
  // Completion rests on the two done counts alone, here without a counter or limit given, unlike
  // the OK marks.
  EXPECT_TRUE(CreasingLook({.Line1Done = 1, .Line2Done = 1}).Complete);
  const TCreasingLook low = CreasingLook({.LevelLow = true});
  EXPECT_TRUE(low.LedLow && low.LowLevel);

  const TCreasingReply ok0 = CreasingReply(TCreasingMessage::OK, 0);
  EXPECT_EQ(ok0.Status, "Ready Creasing %1");
  EXPECT_EQ(ok0.Buttons, TCreasingReply::TButtons::LineUp);
  EXPECT_EQ(ok0.DoneLine, 0);
  EXPECT_EQ(ok0.Report, "Creasing OK: 0");
  EXPECT_EQ(CreasingReply(TCreasingMessage::OK, 2).DoneLine, 2);
  const TCreasingReply timeout = CreasingReply(TCreasingMessage::TimeOut, 1);
  EXPECT_EQ(timeout.Status, "Creasing %1 TimeOut");
  EXPECT_EQ(timeout.Buttons, TCreasingReply::TButtons::AllUp);
  EXPECT_EQ(timeout.Report, "Creasing timeout: 1");
  EXPECT_EQ(CreasingReply(TCreasingMessage::Start, 2).Status, "Start Creasing %1");
}

// The panel over the station's editor, whose creasing programs post back to it, and an
// Input/Output window whose first bit is the crease level input.
class CreasingPanel : public testing::Test {
 protected:
  // Builds from the bottom up: the named bits before the two windows that take them, the document
  // before its editor, and the editor before Starts is pointed at it.
  void SetUp() override {
    RegisterStationMessages(test::Machine().Posts());
    test::Card().Reset();
    SetAllBitsSimulated(test::Card(), true);
    test::WriteText(Place.WorkFile("ionames.txt"), "0 i creasing low 1\r\n1 i creasing preasure 1\r\n");
    Bits = std::make_unique<test::TNamedBits>(Place.WorkFile("ionames.txt"), Place.WorkFile("posnames.txt"));
    Io = std::make_unique<TFormIO>(Bits->Bits, test::Machine().Counters());
    Panel = std::make_unique<TFormCreasing>(Bits->Bits, Starts, test::Machine().Posts());
    const std::string file = Place.WorkFile("creasing.prg");
    test::WriteText(file,
                    "Program: Creasing1 start Pause, 1\n"
                    "  Post: 41 CreasingStart;1;0\n"
                    "  Post: 42 CreasingOK;1;0\n"
                    "  Pause:\n"
                    "Program: Creasing0 start Pause, 1\n"
                    "  Calc: p started0? + 1\n"
                    "  Pause:\n"
                    "Program: CreasingStopAll start Pause, 1\n"
                    "  Calc: p stops? + 1\n"
                    "  Pause:\n"
                    "Program: CreasingStop start Pause, 1\n"
                    "  Calc: p closed? + 1\n"
                    "  Pause:\n"
                    "  Double: started0?=0\n"
                    "  Double: stops?=0\n"
                    "  Double: closed?=0\n");
    Document = test::OpenedDocument(file);
    Editor = std::make_unique<TFormProg>(*Document);
    Document->Steps().RestartAll();
    Starts.SetEditor(Editor.get());
    Editor->show();
  }
  // Starts lets go of the editor before it is destroyed, and the editor goes before the document
  // it was built on. The programs are gone before the panel they post to.
  void TearDown() override {
    Starts.SetEditor(nullptr);
    Editor.reset();
    Document.reset();
    Panel.reset();
    Io.reset();
  }
  // Reads a number of the running programs through its line in the editor; the id has to be one
  // that creasing.prg declares.
  double Value(const char* id) {
    TAllSteps& steps = Editor->Steps();
    return steps.Line(steps.FindId(id, false)).Step->GetValue();
  }
  void Click(TvSpeedButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

  // Members are destroyed from the last to the first, so Bits and Starts outlast the windows using
  // them, and the folder goes last.
  test::TSettingsWorkplace Place;
  test::TCollectedMessages Messages;
  std::unique_ptr<test::TNamedBits> Bits;
  TDeferredProgramStarts Starts;
  std::unique_ptr<TFormIO> Io;
  std::unique_ptr<TFormCreasing> Panel;
  std::unique_ptr<TProgramDocument> Document;
  std::unique_ptr<TFormProg> Editor;
};

TEST_F(CreasingPanel, ALineRunsItsProgramWhichReportsBack) {
  Click(test::Control<TvSpeedButton>(*Panel, "ButtonLine1"));
  // Waits with the event loop running, since the replies reach the panel through it.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return test::Control<TvParam>(*Panel, "ParamLine1Done")->GetValue() == 1; }, 10000));
  // Nothing here calls show(): the press and its replies have brought the panel up.
  EXPECT_TRUE(Panel->isVisible());
  EXPECT_EQ(test::Control<QLabel>(*Panel, "StatusBar1")->text(), "Ready Creasing 1");
  EXPECT_EQ(Panel->ActiveLine, 1);
  EXPECT_FALSE(test::Control<TvSpeedButton>(*Panel, "ButtonLine1")->GetDown());
  EXPECT_EQ(Value("stops?"), 1);  // the press stopped every creasing program first
}

TEST_F(CreasingPanel, ALowCreaseLevelKeepsDoCreasingFromStarting) {
  // Bit 0 is the level input named in ionames.txt; set, it means low.
  test::Card().SetBit(0, true);
  Click(test::Control<TvSpeedButton>(*Panel, "ButtonDoCreasing"));
  // The press still runs CreasingStopAll, low level or not.
  EXPECT_TRUE(Eventually([&] { return Value("stops?") == 1; }));
  Panel->TimerCreasingTimer();
  EXPECT_FALSE(test::Control<QLabel>(*Panel, "PanelLowLevel")->isHidden());
  EXPECT_TRUE(test::Control<TvRndLed>(*Panel, "LedLow")->GetLedOn());
  EXPECT_FALSE(Panel->StartCreasing());
  test::Card().SetBit(0, false);
  EXPECT_TRUE(Panel->StartCreasing());
  EXPECT_TRUE(Eventually([&] { return Value("started0?") == 1; }));
}

TEST_F(CreasingPanel, DueCompletionAndAutoClose) {
  Panel->show();
  // The limit is left as the panel sets it, and 1001 lies above it.
  test::Control<TvParam>(*Panel, "ParamCreasingCounter")->SetValue(1001);
  EXPECT_TRUE(Panel->CheckDue());
  Panel->TimerCreasingTimer();
  EXPECT_FALSE(test::Control<QLabel>(*Panel, "PanelMustDo")->isHidden());
  test::Control<TvParam>(*Panel, "ParamLine1TimeOuts")->SetValue(1);
  test::Control<TvParam>(*Panel, "ParamLine1Done")->SetValue(1);
  Panel->TimerCreasingTimer();
  EXPECT_FALSE(test::Control<QLabel>(*Panel, "PanelLine1TimeOut")->isHidden());
  EXPECT_FALSE(test::Control<QLabel>(*Panel, "PanelLine1OK")->isHidden());
  // With one line only, the cycle still waits for line 2.
  test::Control<TvParam>(*Panel, "ParamNrOfLines")->SetValue(1);
  EXPECT_TRUE(test::Control<QWidget>(*Panel, "PanelLine2")->isHidden());
  Panel->TimerCreasingTimer();
  EXPECT_EQ(test::Control<TvParam>(*Panel, "ParamCreasings")->GetValue(), 0);
  test::Control<TvCheckBox>(*Panel, "CBAutoClose")->setChecked(true);
  test::Control<TvParam>(*Panel, "ParamLine2Done")->SetValue(1);
  Panel->TimerCreasingTimer();
  EXPECT_EQ(test::Control<TvParam>(*Panel, "ParamCreasings")->GetValue(), 1);
  EXPECT_EQ(test::Control<TvParam>(*Panel, "ParamCreasingCounter")->GetValue(), 0);
  EXPECT_EQ(test::Control<TvParam>(*Panel, "ParamLine1TimeOuts")->GetValue(), 0);
  EXPECT_FALSE(Panel->isVisible());
  EXPECT_FALSE(test::Control<QTimer>(*Panel, "TimerCreasing")->isActive());
  // Closing itself, the panel also runs CreasingStop, which counts in closed?.
  EXPECT_TRUE(Eventually([&] { return Value("closed?") == 1; }));
  EXPECT_FALSE(Panel->CheckDue());
}

TEST_F(CreasingPanel, ATimeoutReleasesEveryButton) {
  // Set down directly, not clicked, so that no program starts and only the message below can lift
  // it.
  test::Control<TvSpeedButton>(*Panel, "ButtonLine2")->SetDown(true);
  // Message 43 is posted by hand, as none of the programs in creasing.prg sends it; the 2 is the
  // line.
  ASSERT_TRUE(test::Machine().Posts().Post(43, 2, 0));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return test::Control<QLabel>(*Panel, "StatusBar1")->text() == "Creasing 2 TimeOut"; }, 5000));
  for (const char* line : {"ButtonDoCreasing", "ButtonLine1", "ButtonLine2"})
    EXPECT_FALSE(test::Control<TvSpeedButton>(*Panel, line)->GetDown()) << line;
}

}  // namespace
}  // namespace sheetline
