// The whole station on a copy of the demo, as an operator uses it: the cut and press
// cycles on the simulated card, creasing coming due, and everything left as it was
// after a restart.
#include "core/station/station.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "core/engine/model/all_steps.h"
#include "core/engine/runtime/step_program.h"
#include "core/io/model/machine_model.h"
#include "core/settings/ini_read_order.h"
#include "core/station/station_components.h"
#include "support/settings_workplace.h"
#include "support/temp_folder.h"
#include "ui/components/painted/check_box_ini.h"
#include "ui/components/painted/counter.h"
#include "ui/components/painted/rnd_led.h"
#include "ui/components/painted/speed_button.h"
#include "ui/components/painted/vparam.h"
#include "ui/components/windows/app_windows.h"
#include "ui/editor/prog_window.h"
#include "ui/errorlog/error_check_box.h"
#include "ui/errorlog/error_options_window.h"
#include "ui/errorlog/errors_window.h"
#include "ui/io/io_bit_box.h"
#include "ui/io/io_window.h"
#include "ui/io/machine_window.h"
#include "ui/panels/creasing_window.h"
#include "ui/panels/prg_simu_window.h"
#include "ui/panels/sel_wind.h"
#include "ui/station/station_windows.h"
#include "ui/trace/trace_window.h"
#include "ui/window_controls.h"

namespace sheetline {
namespace {

// Waits with the GUI thread's events going on: the programs' messages arrive through them.
bool WithEvents(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 20000); }

// Answers the question that comes up next with Yes or No; the text it asked lands in `asked`.
void AnswerQuestion(bool yes, QString* asked = nullptr) {
  QTimer::singleShot(0, [yes, asked] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    if (asked) *asked = box->text();
    box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
  });
}

class Station : public testing::Test {
 protected:
  Station() {
    for (const auto& entry : std::filesystem::directory_iterator(SOURCE_DIR "/examples"))
      std::filesystem::copy_file(entry.path(), Place.WorkFile(entry.path().filename().string()));
  }
  void Start(const std::string& model = "") {
    TStationOptions options;
    options.MachineModel = model;
    options.NamesFile = Place.WorkFile("ionames.txt");
    options.PosNamesFile = Place.WorkFile("posnames.txt");
    options.Trace = true;
    Modules = std::make_unique<TStation>(options);
    Windows = std::make_unique<TStationWindows>(*Modules, Place.WorkFile("sheetline.prg"));
    Windows->Main().show();
  }
  // As the station's main ends it.
  void Quit() {
    Modules->End();
    Windows.reset();
    Modules.reset();
  }
  double Parameter(const char* id) {
    TAllSteps& steps = Windows->Editor().Steps();
    return steps.Line(steps.FindId(id, false)).Step->GetValue();
  }

  test::TSettingsWorkplace Place;
  std::unique_ptr<TStation> Modules;
  std::unique_ptr<TStationWindows> Windows;
};

TEST_F(Station, CutPressCreasingAndARestartThatFindsEverythingAsItWasLeft) {
  Start();
  TFormPrgSimu& main = Windows->Main();
  TFormCreasing& creasing = Windows->Creasing();
  EXPECT_FALSE(creasing.isVisible());
  // The demo's own cycle would cut the sheets the operator means to cut; without a sheet
  // in, it has done no more than start the cut.
  ASSERT_TRUE(Windows->Editor().StopProgram("Cycle"));
  test::Control<TvParam>(creasing, "ParamCreasingLimit")->SetValue(1);

  // A cut: "&Stop" until the knife is up again; the sheet comes from the I/O window,
  // whose inputs are simulated from the start.
  test::Control<QPushButton>(main, "ButtonCut")->click();
  EXPECT_FALSE(test::Control<QPushButton>(main, "ButtonStop")->isHidden());
  Windows->Io().BitBox(Windows->Io().BitIndexOf("Sheet in"))->click();
  ASSERT_TRUE(WithEvents(
      [&] { return Parameter("Sheets?") == 1 && test::Control<QPushButton>(main, "ButtonStop")->isHidden(); }));

  // Each press counts, in the main window and towards the next creasing.
  for (int pressed = 1; pressed <= 2; ++pressed) {
    test::Control<QPushButton>(main, "ButtonPress")->click();
    ASSERT_TRUE(WithEvents([&] {
      return test::Control<TCounter>(main, "Counter")->GetValue() == pressed &&
             test::Control<TvParam>(creasing, "ParamCreasingCounter")->GetValue() == pressed &&
             test::Control<QPushButton>(main, "ButtonStopPress")->isHidden();
    })) << pressed;
    if (pressed == 1) {
      test::Control<QPushButton>(main, "ButtonCut")->click();  // 1 sheet towards a limit of 1: not yet due
      EXPECT_FALSE(creasing.isVisible());
      ASSERT_TRUE(WithEvents(
          [&] { return Parameter("Sheets?") == 2 && test::Control<QPushButton>(main, "ButtonStop")->isHidden(); }));
    }
  }
  test::Control<QPushButton>(main, "ButtonCut")->click();
  EXPECT_TRUE(creasing.isVisible());

  // What the operator leaves behind.
  main.move(40, 60);
  creasing.move(300, 200);
  test::Control<TvParam>(main, "vParam1")->SetValue(12);
  test::Control<TCounter>(main, "Counter1")->SetValue(7);
  test::Control<TvCheckBox>(main, "CBSimulatedStartup")->click();
  ASSERT_TRUE(WithEvents(
      [&] { return Parameter("Sheets?") == 3 && test::Control<QPushButton>(main, "ButtonStop")->isHidden(); }));
  Quit();

  Start();
  TFormPrgSimu& again = Windows->Main();
  EXPECT_EQ(again.pos(), QPoint(40, 60));
  EXPECT_EQ(Windows->Creasing().pos(), QPoint(300, 200));
  EXPECT_EQ(test::Control<TvParam>(again, "vParam1")->GetValue(), 12);
  EXPECT_EQ(test::Control<TCounter>(again, "Counter1")->GetValue(), 7);
  EXPECT_FALSE(test::Control<TvCheckBox>(again, "CBSimulatedStartup")->isChecked());
  EXPECT_EQ(test::Control<TvParam>(Windows->Creasing(), "ParamCreasingLimit")->GetValue(), 1);
  EXPECT_EQ(test::Control<TvParam>(Windows->Creasing(), "ParamCreasingCounter")->GetValue(), 2);
  // The count was the programs' running value: the file keeps the operator's, and the
  // demo's cycle starts as it did the first time.
  EXPECT_EQ(Parameter("Sheets?"), 0);
  Quit();
}

// A first run that opened only the main window keeps only its place: the windows never
// opened come up where the desktop puts them next time, not piled at the top left.
// A station in the plant whose broker is not reached: the status line tells the
// plant's link as one more row, and the Input/Output window lights the plant's lamp.
TEST_F(Station, ThePlantsLinkInTheStatusLineAndTheInputOutputWindow) {
  TStationOptions options;
  options.NamesFile = Place.WorkFile("ionames.txt");
  options.PosNamesFile = Place.WorkFile("posnames.txt");
  options.PlantBroker = "127.0.0.1:1";  // nobody listens
  Modules = std::make_unique<TStation>(options);
  Windows = std::make_unique<TStationWindows>(*Modules, Place.WorkFile("sheetline.prg"));
  Modules->StartPlant();
  Windows->ShowPlant(Modules->PlantStatus());
  Windows->Main().show();
  EXPECT_TRUE(WithEvents([&] {
    const auto* row = Windows->Main().findChild<QLabel*>("StatusLinkPlant");
    return row && row->isVisible() && row->text() == "Plant: link down";
  }));
  Windows->Io().show();
  EXPECT_TRUE(WithEvents([&] { return test::Control<TvRndLed>(Windows->Io(), "LedPlant")->IsLit(); }));
  EXPECT_TRUE(test::Control<QWidget>(Windows->Io(), "PanelPlant")->isVisible());
  Quit();
}

TEST_F(Station, AFirstRunKeepsThePlacesOfTheWindowsItOpened) {
  Start();
  Windows->Main().move(120, 80);
  Quit();
  EXPECT_EQ(ReadSetting("U", "Pos", "FormPrgSimu", "absent").substr(0, 7), "120,80,");
  for (const char* never_opened : {"FormIO", "FormSelWind", "FormCreasing", "FormProg", "Errors", "FormTrace"})
    EXPECT_EQ(ReadSetting("U", "Pos", never_opened, "absent"), "absent") << never_opened;
}

// The error log lives with the station: what is reported from the start, the reader's
// notes on the program file and a panel's events from a program, is in its "Errors"
// window and in "errorlog.txt" while the station runs, not only once it ends.
TEST_F(Station, TheErrorLogListsAndFilesWhatIsReportedWhileTheStationRuns) {
  test::WriteText(Place.WorkFile("sheetline.prg"), test::FileText(Place.WorkFile("sheetline.prg")) +
                                                       "  Double:           Odd?=1,5\n"
                                                       "Program:            Reporter start Report, 10\n"
                                                       "Label:              Report\n"
                                                       "  Post:             42 CreasingOK;1;0\n"
                                                       "  Post:             43 CreasingTimeOut;2;0\n"
                                                       "  Pause:            \n");
  Start();
  TErrors* errors = Windows->Errors();
  ASSERT_TRUE(errors);
  EXPECT_EQ(FindFormByCaption("Errors"), errors);
  const auto list = [errors] { return errors->findChild<QPlainTextEdit*>("ErrorScreen")->toPlainText(); };
  const std::string file = Place.WorkFile("errorlog.txt");
  const auto filed = [&file](const std::string& text) { return test::FileText(file).find(text) != std::string::npos; };
  EXPECT_TRUE(WithEvents([&] {
    return filed("\tpe\tLogic program file line ") && filed("\tcr\tCreasing OK: 1\r\n") &&
           filed("\tcr\tCreasing timeout: 2\r\n");
  })) << test::FileText(file);
  EXPECT_TRUE(WithEvents([&] {
    return list().contains("\"1,5\" is taken as 15") && list().contains("\tcr\tCreasing timeout: 2");
  })) << list().toStdString();
  Quit();
}

// The operator's choice of what goes to the log file holds from the start.
TEST_F(Station, ALogChoiceMadeBeforeHoldsFromTheStart) {
  Start();
  Windows->Errors()->Options().LogBox("cr")->click();
  ASSERT_FALSE(Windows->Errors()->Options().LogBox("cr")->isChecked());
  Quit();
  test::WriteText(Place.WorkFile("sheetline.prg"), test::FileText(Place.WorkFile("sheetline.prg")) +
                                                       "Program:            Reporter start Report, 10\n"
                                                       "Label:              Report\n"
                                                       "  Post:             42 CreasingOK;1;0\n"
                                                       "  Double:           Odd?=1,5\n"
                                                       "  Pause:            \n");
  Start();
  const std::string file = Place.WorkFile("errorlog.txt");
  ASSERT_TRUE(WithEvents([&] { return test::FileText(file).find("\tpe\t") != std::string::npos; }));
  ASSERT_TRUE(
      WithEvents([&] { return test::Control<TvParam>(Windows->Creasing(), "ParamLine1Done")->GetValue() == 1; }));
  QTest::qWait(100);
  Quit();
  EXPECT_EQ(test::FileText(file).find("Creasing OK"), std::string::npos) << test::FileText(file);
}

// Every button of the main window and the creasing panel does what it says on the
// demo: no "not found" and no other message box on the way. The selector and the
// language menu that two of them open are closed again as an operator would.
TEST_F(Station, EveryButtonOfTheMainWindowAndTheCreasingPanelWorksOnTheDemo) {
  QStringList boxes;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) boxes.append(box->text());
    modal->close();
  });
  closer.start(20);
  Start();
  TFormPrgSimu& main = Windows->Main();
  TFormCreasing& creasing = Windows->Creasing();
  ASSERT_TRUE(Windows->Editor().StopProgram("Cycle"));
  for (QPushButton* button :
       {test::Control<QPushButton>(main, "ButtonPrg"), test::Control<QPushButton>(main, "ButtonIO"),
        test::Control<QPushButton>(main, "ButtonWindow"), test::Control<QPushButton>(main, "ButtonLanguage")})
    button->click();
  EXPECT_TRUE(Windows->Editor().isVisible());
  EXPECT_TRUE(Windows->Io().isVisible());
  test::Control<QPushButton>(main, "ButtonCut")->click();
  ASSERT_FALSE(test::Control<QPushButton>(main, "ButtonStop")->isHidden());
  test::Control<QPushButton>(main, "ButtonStop")->click();
  EXPECT_TRUE(test::Control<QPushButton>(main, "ButtonStop")->isHidden());
  EXPECT_TRUE(creasing.isVisible());
  test::Control<QPushButton>(main, "ButtonPress")->click();
  ASSERT_TRUE(WithEvents([&] {
    return test::Control<TCounter>(main, "Counter")->GetValue() == 1 &&
           !test::Control<QPushButton>(main, "ButtonStopPress")->isHidden();
  }));
  test::Control<QPushButton>(main, "ButtonStopPress")->click();
  EXPECT_TRUE(test::Control<QPushButton>(main, "ButtonStopPress")->isHidden());
  test::Control<TvCheckBox>(main, "CBSimulatedStartup")->click();
  test::Control<TvCheckBox>(main, "CBSimulatedStartup")->click();

  const auto status = [&creasing] { return test::Control<QLabel>(creasing, "StatusBar1")->text(); };
  // As an operator clicks: the press starts "CreasingStopAll", which has paused the
  // creasing programs by the time the button is let go and starts its line's.
  const auto click = [](TvSpeedButton* button) {
    QTest::mousePress(button, Qt::LeftButton);
    QTest::qWait(300);
    QTest::mouseRelease(button, Qt::LeftButton);
  };
  click(test::Control<TvSpeedButton>(creasing, "ButtonDoCreasing"));
  ASSERT_TRUE(WithEvents([&] { return status() == "Ready Creasing 0"; })) << status().toStdString();
  click(test::Control<TvSpeedButton>(creasing, "ButtonLine1"));
  ASSERT_TRUE(WithEvents(
      [&] { return test::Control<TvRndLed>(creasing, "Led1")->GetLedOn(); }));  // the pressure under the tool
  ASSERT_TRUE(WithEvents([&] { return test::Control<TvParam>(creasing, "ParamLine1Done")->GetValue() == 1; }));
  click(test::Control<TvSpeedButton>(creasing, "ButtonLine2"));
  ASSERT_TRUE(WithEvents([&] {
    return test::Control<TvParam>(creasing, "ParamCreasings")->GetValue() == 1;
  }));  // both lines: a creasing done
  EXPECT_FALSE(test::Control<TvSpeedButton>(creasing, "ButtonLine2")->GetDown());
  // A button pressed while its line creases stops it: the tool goes up.
  click(test::Control<TvSpeedButton>(creasing, "ButtonLine1"));
  ASSERT_TRUE(WithEvents([&] { return status() == "Start Creasing 1"; }));
  click(test::Control<TvSpeedButton>(creasing, "ButtonLine1"));
  EXPECT_FALSE(test::Control<TvSpeedButton>(creasing, "ButtonLine1")->GetDown());
  test::Control<QPushButton>(creasing, "ButtonOK")->click();
  EXPECT_FALSE(creasing.isVisible());
  QTest::qWait(1500);  // what the programs started would still show
  EXPECT_EQ(test::Control<TvParam>(creasing, "ParamLine1Done")->GetValue(), 0);
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
  Quit();
}

// Every window an operator can open is in the selector's list with "&All" on: the
// station's own, the error log's and a program's debugger.
TEST_F(Station, EveryWindowIsInTheSelectorWithAll) {
  Start();
  TAllSteps& steps = Windows->Editor().Steps();
  auto* cut = dynamic_cast<TStepProgram*>(steps.Line(steps.FindId("Cut", false)).Step.get());
  ASSERT_TRUE(cut && cut->OpenDebugger(&Windows->Editor()));
  TFormSelWind& selector = Windows->Selector();
  QTimer::singleShot(0, [&selector] { selector.CheckBoxAll->setChecked(true); });
  QStringList listed;
  QTimer::singleShot(100, [&] {
    for (int i = 0; i < selector.ListBoxWindows->count(); ++i) listed.append(selector.ListBoxWindows->item(i)->text());
    selector.reject();
  });
  test::Control<QPushButton>(Windows->Main(), "ButtonWindow")->click();
  for (const char* caption :
       {"Program Simulation", "Input/Output", "Counters", "Trace", "Creasing", "Errors", "Error options", "Debug Cut"})
    EXPECT_TRUE(listed.contains(caption)) << caption << ": " << listed.join(", ").toStdString();
  EXPECT_TRUE(listed.filter("Logic Programs").size() == 1) << listed.join(", ").toStdString();
  EXPECT_FALSE(listed.contains("Select Window"));
  Quit();
}

// On the demo's machine a click on "&Cut" cuts a sheet with no box clicked: the sheet
// comes, the knife goes down and back up. The "Machine" window, opened from
// Input/Output, switches the sheet feed off: the next cut waits for a sheet that never
// comes, the station answers all the same, and a sheet forced in from Input/Output cuts.
TEST_F(Station, ACutOnTheDemosMachineAndAFaultFromTheMachineWindow) {
  Start(Place.WorkFile("sheetline.machine"));
  TFormPrgSimu& main = Windows->Main();
  ASSERT_TRUE(Windows->Editor().StopProgram("Cycle"));
  TCardDriver& card = Modules->Machine().Card();
  const int knife_up = Windows->Io().BitIndexOf("Knife up");
  const int sheet_in = Windows->Io().BitIndexOf("Sheet in");
  // The demo's own cycle may have started a cut before it stopped: that one ends first.
  QTest::qWait(1000);
  const double before = Parameter("Sheets?");
  test::Control<QPushButton>(main, "ButtonCut")->click();
  ASSERT_TRUE(WithEvents([&] {
    return Parameter("Sheets?") == before + 1 && test::Control<QPushButton>(main, "ButtonStop")->isHidden() &&
           card.GetBit(knife_up);
  }));

  Windows->Io().show();
  test::Control<QPushButton>(Windows->Io(), "ButtonMachine")->click();
  TFormMachine& machine = *Windows->Machine();
  ASSERT_TRUE(machine.isVisible());
  Windows->Io().Timer1Timer();
  EXPECT_EQ(Windows->Io().BitBox(sheet_in)->ModelMark(), TvIoBit::TModelMark::Driven);
  EXPECT_EQ(Windows->Io().BitBox(Windows->Io().BitIndexOf("Knife down"))->ModelMark(), TvIoBit::TModelMark::None);
  QTableWidgetItem* feed = machine.GridRules->findItems("SheetFed", Qt::MatchExactly).value(0);
  ASSERT_TRUE(feed);
  feed->setCheckState(Qt::Unchecked);
  machine.Timer1Timer();
  EXPECT_EQ(machine.GridRules->item(feed->row(), 2)->text(), "Switched off");
  ASSERT_TRUE(WithEvents([&] { return card.GetBit(sheet_in); }));
  test::Control<QPushButton>(main, "ButtonCut")->click();
  ASSERT_TRUE(WithEvents([&] {
    return Parameter("Sheets?") == before + 2 && card.GetBit(knife_up) &&
           test::Control<QPushButton>(main, "ButtonStop")->isHidden();
  }));
  test::Control<QPushButton>(main, "ButtonCut")->click();
  QTest::qWait(300);
  EXPECT_EQ(Parameter("Sheets?"), before + 2);
  EXPECT_FALSE(card.GetBit(sheet_in));
  EXPECT_FALSE(test::Control<QPushButton>(main, "ButtonStop")->isHidden()) << "the cut waits";
  // The operator brings the sheet: the box forces it, and the cut goes on.
  Windows->Io().BitBox(sheet_in)->click();
  ASSERT_TRUE(WithEvents([&] { return Parameter("Sheets?") == before + 3 && card.GetBit(knife_up); }));
  Windows->Io().Timer1Timer();
  EXPECT_EQ(Windows->Io().BitBox(sheet_in)->ModelMark(), TvIoBit::TModelMark::Forced);
  machine.Timer1Timer();
  EXPECT_TRUE(machine.ButtonRelease->isEnabled());
  machine.ButtonRelease->click();
  EXPECT_FALSE(Modules->Model()->Forced(sheet_in));
  EXPECT_FALSE(machine.ButtonRelease->isEnabled());

  // Screen readers find the rules and their switches; the selector lists the window.
  QAccessibleInterface* rules = QAccessible::queryAccessibleInterface(machine.GridRules);
  EXPECT_EQ(rules->text(QAccessible::Name), "Rules");
  ASSERT_TRUE(rules->tableInterface());
  QAccessibleInterface* first = rules->tableInterface()->cellAt(0, 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->text(QAccessible::Name), "Knife");
  EXPECT_TRUE(first->state().checkable);
  TFormSelWind& selector = Windows->Selector();
  QStringList listed;
  QTimer::singleShot(100, [&] {
    for (int i = 0; i < selector.ListBoxWindows->count(); ++i) listed.append(selector.ListBoxWindows->item(i)->text());
    selector.reject();
  });
  test::Control<QPushButton>(main, "ButtonWindow")->click();
  EXPECT_TRUE(listed.contains("Machine")) << listed.join(", ").toStdString();
  Quit();
}

// Closed through the main window over and over while one program writes a component
// flat out and another waits on one: every close ends both at once, and what the
// writing program left in the component is found again at the next start.
// SHEETLINE_STRESS_CYCLES sets how many starts (5).
TEST_F(Station, ClosingTheMainWindowEndsProgramsInComponentSteps) {
  test::WriteText(Place.WorkFile("sheetline.prg"), test::FileText(Place.WorkFile("sheetline.prg")) +
                                                       test::FileText(SOURCE_DIR "/tests/app/component_loop.prg"));
  const char* cycles = std::getenv("SHEETLINE_STRESS_CYCLES");
  double written = 0;
  for (int cycle = cycles ? std::atoi(cycles) : 5; cycle > 0; --cycle) {
    Start();
    TvParam& target = *test::Control<TvParam>(Windows->Main(), "vParam2");
    EXPECT_EQ(target.GetValue(), written);
    ASSERT_TRUE(WithEvents([&] { return target.GetValue() > written + 100; }));
    AnswerQuestion(true);
    Windows->Main().close();
    written = target.GetValue();  // what the window keeps as it goes
    Quit();
  }
}

// Screen readers and test robots find every control of the station's windows by its
// caption and role, the station's painted components among them; the trace, opened
// from Input/Output, tells what its drawing shows.
TEST_F(Station, EveryControlTellsItsNameAndRole) {
  Start();
  Windows->Io().show();
  test::Control<QPushButton>(Windows->Io(), "ButtonTrace")->click();
  ASSERT_TRUE(Windows->Trace() && Windows->Trace()->isVisible());
  QAccessibleInterface* plot = QAccessible::queryAccessibleInterface(test::Control<QWidget>(*Windows->Trace(), "Plot"));
  EXPECT_EQ(plot->text(QAccessible::Name), "Trace");
  EXPECT_TRUE(plot->text(QAccessible::Description).contains("running"))
      << plot->text(QAccessible::Description).toStdString();
  QWidget* const windows[] = {&Windows->Main(),     &Windows->Io(),     &Windows->Selector(),
                              &Windows->Creasing(), &Windows->Editor(), Windows->Trace()};
  int controls = 0;
  for (QWidget* window : windows) {
    window->show();
    for (QWidget* widget : window->findChildren<QWidget*>()) {
      const bool control = qobject_cast<QAbstractButton*>(widget) || qobject_cast<TCounter*>(widget) ||
                           qobject_cast<TvSpeedButton*>(widget) || qobject_cast<TvRndLed*>(widget);
      if (!control || !widget->isVisibleTo(window)) continue;
      ++controls;
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
      ASSERT_TRUE(accessible) << widget->objectName().toStdString();
      EXPECT_NE(accessible->role(), QAccessible::Client) << widget->objectName().toStdString();
      EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty()) << widget->objectName().toStdString();
    }
  }
  EXPECT_GT(controls, 80);  // the 48 bits among them
  Quit();
}

// The check of a program file knows the windows' components without a display: its
// list is theirs.
TEST_F(Station, TheCheckKnowsEveryComponentProgramsReach) {
  Start();
  std::vector<std::string> shown;
  for (const QWidget* window : AppWindows())
    for (const QString& component : FillFormComponentList(window->objectName()))
      shown.push_back(window->objectName().toStdString() + "." + component.toStdString());
  std::vector<std::string> known;
  for (const TStationComponent& component : StationComponents())
    known.push_back(std::string(component.Window) + "." + component.Component);
  // A window may hold a component name more than once (a row each); programs find the first.
  EXPECT_EQ(std::set(shown.begin(), shown.end()), std::set(known.begin(), known.end()));
  Quit();
}

}  // namespace
}  // namespace sheetline
