/*
 * Checks the main window's buttons twice over: as bare panel logic that writes its callbacks to a
 * log, and as a real window over a small program file on the simulated card. A click starts a
 * program by name through Starts, which needs the editor; the running program posts messages, and
 * these come back to change the buttons and the count. Machine and card are shared by the tests,
 * so SetUp puts the card back first. Open is left to each test because a setting may have to be
 * written before the window is made.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "core/io/card_driver.h"
#include "core/io/simulated_card.h"
#include "core/settings/ini_read_order.h"
#include "core/station/command_table.h"
#include "core/station/station_messages.h"
#include "support/named_bits.h"
#include "support/opened_document.h"
#include "support/program_runner.h"
#include "support/scripted_dialogs.h"
#include "support/settings_workplace.h"
#include "ui/components/painted/check_box_ini.h"
#include "ui/components/painted/counter.h"
#include "ui/editor/prog_window.h"
#include "ui/io/io_window.h"
#include "ui/panels/creasing_window.h"
#include "ui/panels/other_windows.h"
#include "ui/panels/prg_simu_window.h"
#include "ui/panels/station_status.h"
#include "ui/window_controls.h"

namespace sheetline {
namespace {

using test::Eventually;

TEST(SimulationPanel, ButtonsAndMessages) {
  std::vector<std::string> log;
  // Both Start and Stop answer with this flag, so switching it plays a file with or without the
  // program.
  bool found = true;
  TSimulationPanel panel(
      {.Start =
           [&](const std::string& name) {
             log.push_back("start " + name);
             return found;
           },
       .Stop =
           [&](const std::string& name) {
             log.push_back("stop " + name);
             return found;
           },
       .ShowStopCut = [&](bool shown) { log.push_back(shown ? "cut stop shown" : "cut stop hidden"); },
       .ShowStopPress = [&](bool shown) { log.push_back(shown ? "press stop shown" : "press stop hidden"); },
       .CountPress = [&] { log.push_back("count"); },
       .CheckCreasing = [&] { log.push_back("creasing due?"); },
       .ShowCreasing = [&] { log.push_back("creasing shown"); }});
  panel.CutClick();
  panel.StopClick();
  found = false;  // the file has none of them
  // A failed start still asks whether creasing is due but shows no stop button. PressDone below
  // counts first and then tries PressLiftUp, whether or not it is there.
  panel.CutClick();
  panel.Handle(0x0467);  // PressDone
  panel.Handle(0x0468);  // PressIsNotUp: nothing
  found = true;
  // CutDone only starts the lift; the stop button goes when CutIsUp tells that the knife is up.
  panel.Handle(0x0464);  // CutDone
  panel.Handle(0x0466);  // CutIsUp
  panel.PressClick();
  panel.StopPressClick();
  EXPECT_EQ(log, (std::vector<std::string>{"start Cut", "cut stop shown", "creasing due?", "stop Cut",
                                           "cut stop hidden", "creasing shown", "start Cut", "creasing due?", "count",
                                           "start PressLiftUp", "start CutLiftUp", "cut stop hidden", "start Press",
                                           "press stop shown", "stop Press", "press stop hidden"}));
}

// The main window over the station's other windows, on a cut program that waits for a
// parameter before it reports the knife up.
class PrgSimu : public testing::Test, public TOtherWindows {
 protected:
  void SetUp() override {
    RegisterStationMessages(test::Machine().Posts());
    test::Card().Reset();
    // Bits left simulated by a test before would hide whether the window itself set them.
    for (int bit = 0; bit < 48; ++bit) test::Card().SetBitSimulated(bit, false);
  }
  void Open() {
    // The window is given this fixture rather than the other windows, which don't exist yet; the
    // accessors below hand them out once made, and null until then.
    Main = std::make_unique<TFormPrgSimu>(test::Machine(), Starts, *this, nullptr);
    Bits = std::make_unique<test::TNamedBits>(Place.WorkFile("ionames.txt"), Place.WorkFile("posnames.txt"));
    Io = std::make_unique<TFormIO>(Bits->Bits, test::Machine().Counters());
    Creasing = std::make_unique<TFormCreasing>(Bits->Bits, Starts, test::Machine().Posts());
    const std::string file = Place.WorkFile("cut.prg");
    test::WriteText(file,
                    "Program: Cut start Pause, 1\n"
                    "  Post: 2 CutIsNotUp;0;0\n"
                    "  ParamCond: p release? = 1\n"
                    "  Post: 3 CutIsUp;0;0\n"
                    "  Post: 1 CutDone;0;0\n"
                    "  Pause:\n"
                    "Program: CutLiftUp start Pause, 1\n"
                    "  Calc: p lifted? + 1\n"
                    "  Pause:\n"
                    "Program: Press start Pause, 1\n"
                    "  Post: 4 PressDone;0;0\n"
                    "  Pause:\n"
                    "  Double: release?=0\n"
                    "  Double: lifted?=0\n");
    Document = test::OpenedDocument(file);
    Editor = std::make_unique<TFormProg>(*Document);
    Document->Steps().RestartAll();
    Starts.SetEditor(Editor.get());
    Main->show();
  }
  void TearDown() override {
    // The editor is detached before it is destroyed, or Starts would keep a dangling pointer; it
    // goes before the document it was made on. Resetting an empty pointer does nothing, so this
    // also works for a test that never opened, and a second time after a test called it by hand.
    Starts.SetEditor(nullptr);
    Editor.reset();
    Document.reset();
    Creasing.reset();
    Io.reset();
    Main.reset();
  }
  QWidget* ProgramEditor() override { return Editor.get(); }
  TFormIO* InputOutput() override { return Io.get(); }
  TFormCreasing* CreasingPanel() override { return Creasing.get(); }
  TFormSelWind* WindowSelector() override { return nullptr; }
  TStepBasic& Step(const char* id) {
    TAllSteps& steps = Editor->Steps();
    return *steps.Line(steps.FindId(id, false)).Step;
  }

  // Members are destroyed in reverse order, so the settings, Bits and Starts outlive the windows
  // built on them.
  test::TSettingsWorkplace Place;
  test::TCollectedMessages Messages;
  std::unique_ptr<test::TNamedBits> Bits;
  TDeferredProgramStarts Starts;
  std::unique_ptr<TFormPrgSimu> Main;
  std::unique_ptr<TFormIO> Io;
  std::unique_ptr<TFormCreasing> Creasing;
  std::unique_ptr<TProgramDocument> Document;
  std::unique_ptr<TFormProg> Editor;
};

TEST_F(PrgSimu, CutShowsStopUntilTheProgramReportsTheKnifeUp) {
  Open();
  EXPECT_EQ(Main->windowTitle(), "Program Simulation");
  EXPECT_TRUE(test::Control<QPushButton>(*Main, "ButtonStop")->isHidden());
  test::Control<QPushButton>(*Main, "ButtonCut")->click();
  EXPECT_FALSE(test::Control<QPushButton>(*Main, "ButtonStop")->isHidden());
  // Lets "Cut" go on past its condition. It posts CutIsUp, which hides the button, and CutDone,
  // which starts "CutLiftUp"; that adds 1 to lifted?, so both results are waited for while the
  // event loop runs.
  Step("release?").SetValue(1);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return test::Control<QPushButton>(*Main, "ButtonStop")->isHidden() && Step("lifted?").GetValue() == 1; },
      10000));
  // "PressDone" counts although the file has no "PressLiftUp".
  test::Control<QPushButton>(*Main, "ButtonPress")->click();
  EXPECT_TRUE(QTest::qWaitFor([&] { return test::Control<TCounter>(*Main, "Counter")->GetValue() == 1; }, 10000));
}

TEST_F(PrgSimu, TheCardIsSimulatedAtStartUpAndNoLongerAfterwards) {
  Open();
  EXPECT_TRUE(test::Card().GetBitSimulated(5));
  EXPECT_EQ(Io->ButtonClearSimu->text(), "Clear Simu");
  test::Control<TvCheckBox>(*Main, "CBSimulatedStartup")->click();  // off: the bits and the window's button follow
  EXPECT_FALSE(test::Card().GetBitSimulated(5));
  EXPECT_EQ(Io->ButtonClearSimu->text(), "Set simu");
  test::Control<TvCheckBox>(*Main, "CBSimulatedStartup")->click();
  // Called by hand to destroy the window while the test can still look at the card.
  TearDown();
  EXPECT_FALSE(test::Card().GetBitSimulated(5));
}

// A station on a real card (a driver library, remote I/O) starts with its bits as the
// machine gives them: simulated they would switch nothing, with no sign of it.
TEST_F(PrgSimu, OnARealCardSimulatedInStartupIsOffUntilChosen) {
  // A card handed in counts as a real one: Simulated() answers null even for this class, which
  // stands in for hardware.
  TMachine real(std::make_unique<TSimulatedCard>());
  ASSERT_EQ(real.Simulated(), nullptr);
  RegisterStationMessages(real.Posts());
  TFormPrgSimu main(real, Starts, *this, nullptr);
  EXPECT_FALSE(test::Control<TvCheckBox>(main, "CBSimulatedStartup")->isChecked());
  EXPECT_FALSE(real.Card().GetBitSimulated(5));
}

// While a program runs the machine, closing the main window asks first; told to end
// (a signal), the station ends at once.
TEST_F(PrgSimu, ClosingWhileProgramsRunAsksFirst) {
  Open();
  // The fixture's own window is made without a status, so a second one is made with it; the status
  // looks at the editor's programs.
  TStationStatus status({&Editor->Steps(), &test::Card(), true, nullptr, {}});
  TFormPrgSimu main(test::Machine(), Starts, *this, nullptr, &status);
  int closed = 0;
  main.OnClosed = [&] { ++closed; };
  Messages.Messages.clear();
  main.show();
  main.close();  // nothing runs: no question
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(Messages.Messages.empty());
  main.show();
  test::Control<QPushButton>(main, "ButtonCut")->click();  // "Cut" waits for its parameter
  // The start may take effect later than the click, and closing too early would find nothing
  // running.
  ASSERT_TRUE(Eventually([&] { return status.ProgramsRun(); }));
  // An answer of false refuses and the window stays; true closes it. CloseAtOnce asks nothing, so
  // the messages stay at two.
  Messages.Answers = {false};
  main.close();
  EXPECT_TRUE(main.isVisible());
  EXPECT_EQ(closed, 1);
  ASSERT_EQ(Messages.Messages.size(), 1u);
  EXPECT_EQ(Messages.Messages[0],
            "Program Simulation: Programs are running the machine. End the station all the same?");
  Messages.Answers = {true};
  main.close();
  EXPECT_FALSE(main.isVisible());
  EXPECT_EQ(closed, 2);
  main.show();
  main.CloseAtOnce();
  EXPECT_EQ(closed, 3);
  EXPECT_EQ(Messages.Messages.size(), 2u);
}

TEST_F(PrgSimu, WithSimulatedInStartupOffTheCardIsLeftAsItIs) {
  // Has to come before Open, which makes and shows the window that takes the setting up.
  ASSERT_TRUE(WriteSetting("", "FormPrgSimu-Params", "CBSimulatedStartup", "0"));
  Open();
  EXPECT_FALSE(test::Control<TvCheckBox>(*Main, "CBSimulatedStartup")->isChecked());
  EXPECT_FALSE(test::Card().GetBitSimulated(5));
}

}  // namespace
}  // namespace sheetline
