/*
 * Builds the station's main window and ties its buttons, the messages of the programs and the
 * card's simulation together. Button clicks and taken messages both go to Panel, which acts back
 * on the window only through the functions handed to it in the constructor. The constructor makes
 * the controls first, then takes the messages, and applies the simulation last, once the check box
 * has its final state. Other windows are asked for through Others at each use, since they may not
 * stand yet. Closing passes through closeEvent, which may refuse it; the destructor cuts off the
 * messages before the members go.
 */
#include "ui/panels/prg_simu_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QMenu>
#include <QPushButton>

#include "core/engine/steps/post_msgs.h"
#include "core/io/card_driver.h"
#include "core/io/io_bits.h"
#include "core/platform/services.h"
#include "core/station/machine.h"
#include "core/station/station_messages.h"
#include "ui/components/hand_over/queued_receiver.h"
#include "ui/components/language/language.h"
#include "ui/components/language/translator.h"
#include "ui/components/painted/check_box_ini.h"
#include "ui/components/painted/counter.h"
#include "ui/components/painted/vparam.h"
#include "ui/components/persistence/save_pos.h"
#include "ui/components/windows/app_windows.h"
#include "ui/components/windows/named_controls.h"
#include "ui/components/windows/program_starts.h"
#include "ui/io/io_card.h"
#include "ui/io/io_window.h"
#include "ui/panels/creasing_window.h"
#include "ui/panels/other_windows.h"
#include "ui/panels/sel_wind.h"
#include "ui/panels/status_line.h"

namespace sheetline {
namespace {

constexpr int kLastMessageId = 8;  // "CutDone" .. "RearCutIsUp"

// A window not made yet arrives here as null and is passed over. showNormal also brings back a
// minimized window, which raise and activateWindow alone would not.
void ShowWindow(QWidget* window) {
  if (!window) return;
  window->showNormal();
  window->raise();
  window->activateWindow();
}

}  // namespace

// The functions for Panel use ButtonStop, ButtonStopPress and Counter, which get their values only
// in the body below, so nothing may call Panel before the controls are made. They hold `starts`
// and `others` by reference, hence both must outlive the window.
TFormPrgSimu::TFormPrgSimu(TMachine& machine, TProgramStarts& starts, TOtherWindows& others, TLanguage* language,
                           TStationStatus* status, QWidget* parent)
    : QWidget(parent),
      Panel({.Start = [&starts](const std::string& name) { return starts.StartProgram(name); },
             .Stop = [&starts](const std::string& name) { return starts.StopProgram(name); },
             .ShowStopCut = [this](bool shown) { ButtonStop->setVisible(shown); },
             .ShowStopPress = [this](bool shown) { ButtonStopPress->setVisible(shown); },
             .CountPress = [this] { Counter->AddToValue(1); },
             .CheckCreasing =
                 [&others] {
                   // The answer of CheckDue is not used here, and without a creasing panel the
                   // check is skipped.
                   if (TFormCreasing* creasing = others.CreasingPanel()) creasing->CheckDue();
                 },
             .ShowCreasing = [&others] { ShowWindow(others.CreasingPanel()); }}),
      Parts(machine),
      Languages(language),
      Others(others),
      Status(status) {
  setObjectName("FormPrgSimu");
  setWindowTitle("Program Simulation");
  SavePos1 = new TSavePos(this);
  SavePos1->setObjectName("SavePos1");
  Counter = NamedNumber<TCounter>(this, "Counter", "Presses", "The presses done (\"PressDone\") since the start");
  Counter->GetIni()->IniName = "-";
  CBSimulatedStartup = new TvCheckBox(this);
  CBSimulatedStartup->setObjectName("CBSimulatedStartup");
  CBSimulatedStartup->setText("Simulated in startup");
  CBSimulatedStartup->setToolTip("Simulates every bit of the card at the start: a real card then switches nothing");
  // On the station's own simulated card, where nothing else moves its inputs; on a real
  // card off until chosen, lest the machine start cut off from its outputs.
  CBSimulatedStartup->setChecked(machine.Simulated() != nullptr);
  // Each row hands over the address of the member that receives its button; the lines below rely
  // on these being filled.
  AddButtons(this, nullptr,
             {{&ButtonPrg, "ButtonPrg", "&Prg", "Shows the program editor \"Logic Programs\"", [this] { ShowWindow(Others.ProgramEditor()); }},
              {&ButtonIO, "ButtonIO", "&IO", "Shows the card's bits and counters \"Input/Output\"", [this] { ShowWindow(Others.InputOutput()); }},
              {&ButtonCut, "ButtonCut", "&Cut", "Starts the program \"Cut\"", [this] { Panel.CutClick(); }},
              {&ButtonStop, "ButtonStop", "&Stop", "Stops the program \"Cut\"", [this] { Panel.StopClick(); }},
              {&ButtonPress, "ButtonPress", "P&ress", "Starts the program \"Press\"", [this] { Panel.PressClick(); }},
              {&ButtonStopPress, "ButtonStopPress", "&Stop", "Stops the program \"Press\"", [this] { Panel.StopPressClick(); }},
              {&ButtonWindow, "ButtonWindow", "&Windows", "Lists the station's windows to show one",
               [this] {
                 // exec returns only when the dialog is closed, while events go on being handled.
                 if (TFormSelWind* selector = Others.WindowSelector()) selector->exec();
               }},
              {&ButtonLanguage, "ButtonLanguage", "&Language", "Chooses the language of the station's texts", [this] { ButtonLanguageClick(); }}});
  ButtonLanguage->setEnabled(Languages != nullptr);
  vParam1 = NamedNumber<TvParam>(this, "vParam1", "Value 1", "A value for the programs: FormPrgSimu.vParam1");
  vParam1->MaxValue = 100000;
  vParam2 = NamedNumber<TvParam>(this, "vParam2", "Value 2", "A value for the programs: FormPrgSimu.vParam2");
  vParam2->MaxValue = 100000;
  Counter1 = NamedNumber<TCounter>(this, "Counter1", "Count 1", "A count for the programs: FormPrgSimu.Counter1");
  Counter1->GetIni()->AutoSave = true;
  // The casts give the list one element type, as a TvParam is a TCounter too.
  for (TCounter* number : {Counter, static_cast<TCounter*>(vParam1), static_cast<TCounter*>(vParam2), Counter1}) {
    number->SetLabelWidth(64);
    number->setMinimumSize(150, 24);
  }

  auto* layout = new QGridLayout(this);
  layout->addWidget(Counter, 0, 0);
  layout->addWidget(CBSimulatedStartup, 0, 1, 1, 2);
  layout->addWidget(ButtonPrg, 1, 0);
  layout->addWidget(ButtonIO, 1, 1);
  layout->addWidget(ButtonWindow, 1, 2);
  layout->addWidget(ButtonCut, 2, 0);
  layout->addWidget(ButtonStop, 2, 1);
  layout->addWidget(ButtonLanguage, 2, 2);
  layout->addWidget(ButtonPress, 3, 0);
  layout->addWidget(ButtonStopPress, 3, 1);
  layout->addWidget(vParam1, 4, 0);
  layout->addWidget(vParam2, 4, 1);
  layout->addWidget(Counter1, 4, 2);
  if (Status) {
    StatusLine = new TStatusLine(*Status, this);
    layout->addWidget(StatusLine, 5, 0, 1, 3);
    // The window grows with what the status line has to tell.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
  }
  // Hidden explicitly, so that showing the window does not show them; Panel brings them up through
  // ShowStopCut and ShowStopPress.
  ButtonStop->hide();
  ButtonStopPress->hide();

  // Panel goes by the message number alone, so the two values that come with it are dropped. One
  // receiver serves all the messages taken below.
  Receiver = std::make_shared<TQueuedReceiver>(
      this, [this](int message, std::uint16_t, std::int32_t) { Panel.Handle(message); });
  for (const TStationMessage& known : StationMessages())
    if (known.Id <= kLastMessageId) Parts.Posts().TakePostMsg(known.Id, known.Number, known.Name, Receiver);
  WindowLoaded(this);
  // The box is read after WindowLoaded, so a state set there counts over the default above.
  // OnClick is set afterwards, which leaves this line as the one place that applies the start-up
  // choice.
  if (CBSimulatedStartup->isChecked()) SetAllSimulated(true);
  CBSimulatedStartup->OnClick = [this](TCheckBoxIni* box) { SetAllSimulated(box->isChecked()); };
  AddAppWindow(this);
}

// Goes through the Input/Output window if there is one, otherwise straight to the card.
void TFormPrgSimu::SetAllSimulated(bool simulated) {
  if (TFormIO* io = Others.InputOutput())
    io->SetAllSimulated(simulated);
  else
    SetAllBitsSimulated(Parts.Card(), simulated);
}

void TFormPrgSimu::ButtonLanguageClick() {
  TLanguage* language = Languages;
  if (!language) return;
  QMenu choice(this);
  choice.setObjectName("LanguageChoice");
  new TvTranslator(&choice, {"LanguageChoice"});  // each language by its own name
  for (const TLanguageChoice& offered : TLanguage::Available()) {
    // The code is captured by value, because `offered` ends with the loop while the action fires
    // later, inside exec.
    QAction* action = choice.addAction(offered.Name, [language, code = offered.Code] { language->Switch(code); });
    action->setCheckable(true);
    action->setChecked(offered.Code == language->Current());
  }
  // The point is the button's lower left corner in screen coordinates, so the menu drops down
  // below it.
  choice.exec(ButtonLanguage->mapToGlobal(QPoint(0, ButtonLanguage->height())));
}

void TFormPrgSimu::CloseAtOnce() {
  // Not set back, so later closes go unasked too.
  AskOnClose = false;
  close();
}

void TFormPrgSimu::closeEvent(QCloseEvent* event) {
  // The question comes last in the condition: it appears only while programs run and a status can
  // tell so. Without Status the window closes unasked.
  if (AskOnClose && Status && Status->ProgramsRun() &&
      !UserMessages().Confirm("Programs are running the machine. End the station all the same?",
                              windowTitle().toStdString(), TUserMessages::TButtons::YesNo)) {
    event->ignore();
    return;
  }
  event->accept();
  if (OnClosed) OnClosed();
}

TFormPrgSimu::~TFormPrgSimu() {
  // Comes first, so that a message still queued no longer reaches Panel while the window is taken
  // down.
  Receiver->Detach();
  // A gate holds eight bits, so 48 bits make gates 0 to 5; the mask 0 clears the simulation of all
  // eight at once.
  for (int gate = 0; gate < TIoBits::kBits / 8; ++gate) Parts.Card().SetGateSimulatedBits(gate, 0);
}

}  // namespace sheetline
