/*
 * Builds the station's main window and wires it both ways. Button clicks and the messages posted
 * by programs go to Panel, and Panel acts through the hands given to it here: it starts and stops
 * programs, shows or hides the two stop buttons and counts presses. The other windows are looked
 * up through Others at the moment of use, because they are made later than this one and may not
 * stand yet. The simulation of the card's bits is switched on at start-up while the check box is
 * ticked, and switched off again by the destructor.
 */
#include "ui/panels/prg_simu_window.h"

#include <QGridLayout>
#include <QMenu>
#include <QPushButton>

#include "core/engine/steps/post_msgs.h"
#include "core/io/card_driver.h"
#include "core/io/io_bits.h"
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

namespace sheetline {
namespace {

constexpr int kLastMessageId = 8;  // "CutDone" .. "RearCutIsUp"

// Null is accepted and does nothing, so a button pressed before its window is made has no effect.
// showNormal also brings back a minimized window; raising alone would not.
void ShowWindow(QWidget* window) {
  if (!window) return;
  window->showNormal();
  window->raise();
  window->activateWindow();
}

}  // namespace

// The hands are built before the body has made any control. That works because they capture `this`
// and references and read the button pointers only when called, which is after the constructor has
// filled them. `starts` and `others` are captured by reference, so both must outlive Panel.
TFormPrgSimu::TFormPrgSimu(TMachine& machine, TProgramStarts& starts, TOtherWindows& others, TLanguage* language,
                           QWidget* parent)
    : QWidget(parent),
      Panel({.Start = [&starts](const std::string& name) { return starts.StartProgram(name); },
             .Stop = [&starts](const std::string& name) { return starts.StopProgram(name); },
             .ShowStopCut = [this](bool shown) { ButtonStop->setVisible(shown); },
             .ShowStopPress = [this](bool shown) { ButtonStopPress->setVisible(shown); },
             .CountPress = [this] { Counter->AddToValue(1); },
             .CheckCreasing =
                 [&others] {
                   if (TFormCreasing* creasing = others.CreasingPanel()) creasing->CheckDue();
                 },
             .ShowCreasing = [&others] { ShowWindow(others.CreasingPanel()); }}),
      Parts(machine),
      Languages(language),
      Others(others) {
  setObjectName("FormPrgSimu");
  setWindowTitle("Program Simulation");
  SavePos1 = new TSavePos(this);
  SavePos1->setObjectName("SavePos1");
  Counter = NamedNumber<TCounter>(this, "Counter", "0");
  Counter->GetIni()->IniName = "-";
  CBSimulatedStartup = new TvCheckBox(this);
  CBSimulatedStartup->setObjectName("CBSimulatedStartup");
  CBSimulatedStartup->setText("Simulated in startup");
  CBSimulatedStartup->setChecked(true);
  // AddButtons fills the button pointers through their addresses, so it has to come before the
  // layout and the hide calls that use them.
  AddButtons(this, nullptr,
             {{&ButtonPrg, "ButtonPrg", "&Prg", nullptr, [this] { ShowWindow(Others.ProgramEditor()); }},
              {&ButtonIO, "ButtonIO", "&IO", nullptr, [this] { ShowWindow(Others.InputOutput()); }},
              {&ButtonCut, "ButtonCut", "&Cut", nullptr, [this] { Panel.CutClick(); }},
              {&ButtonStop, "ButtonStop", "&Stop", nullptr, [this] { Panel.StopClick(); }},
              {&ButtonPress, "ButtonPress", "P&ress", nullptr, [this] { Panel.PressClick(); }},
              {&ButtonStopPress, "ButtonStopPress", "&Stop", nullptr, [this] { Panel.StopPressClick(); }},
              {&ButtonWindow, "ButtonWindow", "&Windows", nullptr,
               [this] {
                 if (TFormSelWind* selector = Others.WindowSelector()) selector->exec();
               }},
              {&ButtonLanguage, "ButtonLanguage", "&Language", nullptr, [this] { ButtonLanguageClick(); }}});
  // Without a language object the menu would have nothing to offer, so the button is greyed out;
  // ButtonLanguageClick checks for null as well.
  ButtonLanguage->setEnabled(Languages != nullptr);
  vParam1 = NamedNumber<TvParam>(this, "vParam1", "1");
  vParam1->MaxValue = 100000;
  vParam2 = NamedNumber<TvParam>(this, "vParam2", "2");
  vParam2->MaxValue = 100000;
  Counter1 = NamedNumber<TCounter>(this, "Counter1", "1");
  Counter1->GetIni()->AutoSave = true;
  // The casts give the list one element type: TCounter*, the base of TvParam, so one loop sizes
  // all four number fields.
  for (TCounter* number : {Counter, static_cast<TCounter*>(vParam1), static_cast<TCounter*>(vParam2), Counter1}) {
    number->SetLabelWidth(16);
    number->setMinimumSize(110, 24);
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
  // Hidden until a start succeeds or a message asks for them; Panel shows and hides them from here
  // on.
  ButtonStop->hide();
  ButtonStopPress->hide();

  // Shared ownership: the posts are handed the same receiver and may hold it longer than the
  // window lives. Its handler uses Panel, which is why the destructor detaches it.
  Receiver = std::make_shared<TQueuedReceiver>(
      this, [this](int message, std::uint16_t, std::int32_t) { Panel.Handle(message); });
  // Registers the one receiver for the known messages with an Id up to kLastMessageId. Not each of
  // them has an effect: Panel.Handle ignores the numbers it has no case for.
  for (const TStationMessage& known : StationMessages())
    if (known.Id <= kLastMessageId) Parts.Posts().TakePostMsg(known.Id, known.Number, known.Name, Receiver);
  WindowLoaded(this);
  // The box is read only after WindowLoaded, and OnClick is attached after that, so start-up
  // switches the bits once, here. The Input/Output window does not stand yet at this point, so the
  // card is switched directly.
  if (CBSimulatedStartup->isChecked()) SetAllSimulated(true);
  CBSimulatedStartup->OnClick = [this](TCheckBoxIni* box) { SetAllSimulated(box->isChecked()); };
  AddAppWindow(this);
}

// Goes through the Input/Output window when there is one, so that its own display stays in step;
// the card is addressed directly only while that window is missing.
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
    // The code is captured by value because `offered` refers to an element that is gone once the
    // loop is over, while the action is triggered later, inside exec.
    QAction* action = choice.addAction(offered.Name, [language, code = offered.Code] { language->Switch(code); });
    action->setCheckable(true);
    action->setChecked(offered.Code == language->Current());
  }
  // Opens at the lower left corner of the button. exec returns only when the menu is closed, so
  // the menu can live on the stack.
  choice.exec(ButtonLanguage->mapToGlobal(QPoint(0, ButtonLanguage->height())));
}

// The receiver is detached first, while Panel and the controls its handler uses still exist. Then
// the simulated bits are cleared gate by gate, eight bits to a gate, with 0 meaning that no bit of
// the gate is simulated.
TFormPrgSimu::~TFormPrgSimu() {
  Receiver->Detach();
  for (int gate = 0; gate < TIoBits::kBits / 8; ++gate) Parts.Card().SetGateSimulatedBits(gate, 0);
}

}  // namespace sheetline
