/*
 * Builds the window over the card's bits and encoder counter and keeps it current by polling. The
 * constructor lays out the button bar, the lamps and the grid of bit boxes, then creates the
 * Counters window it owns. From then on Timer1Timer pulls the card, link, plant and model states
 * into the controls, while clicks go the other way, through the boxes and the helpers of io_card.
 * The bits, counters, plant and model are borrowed, and the last two may be null.
 */
#include "ui/io/io_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "core/io/card_driver.h"
#include "core/io/counters.h"
#include "core/io/model/machine_model.h"
#include "core/platform/services.h"
#include "ui/components/language/translator.h"
#include "ui/components/painted/check_box_ini.h"
#include "ui/components/painted/counter.h"
#include "ui/components/painted/rnd_led.h"
#include "ui/components/painted/vparam.h"
#include "ui/components/persistence/save_pos.h"
#include "ui/components/windows/app_windows.h"
#include "ui/components/windows/named_controls.h"
#include "ui/components/windows/poll_while_shown.h"
#include "ui/io/counters_window.h"
#include "ui/io/io_bit_box.h"
#include "ui/io/io_card.h"

namespace sheetline {
namespace {

// Brings a window that this one opens to the front.
void RaiseOpenedWindow(QWidget* window) {
  // showNormal also brings back a minimized window, which raise alone would leave minimized.
  window->showNormal();
  window->raise();
  window->activateWindow();
}

}  // namespace

TFormIO::TFormIO(TIoBits& bits, TCounters& counters, QWidget* owner, QWidget* trace, const TPlantStatus* plant,
                 const TMachineModel* model, QWidget* machine)
    : QWidget(owner, Qt::Window), Bits(bits), CounterRows(counters), Plant(plant), Model(model) {
  setObjectName("FormIO");
  setWindowTitle("Input/Output");
  SavePos1 = new TSavePos(this);
  SavePos1->setObjectName("SavePos1");
  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(2, 2, 2, 2);
  ButtonClose = NamedButton(this, "ButtonClose", "&Close", nullptr, bar);
  Counter1 = new TCounter(this);
  Counter1->setObjectName("Counter1");
  Counter1->SetCaption("Counter1");
  Counter1->SetDesim(2);
  Counter1->SetLabelWidth(64);
  Counter1->setFixedSize(164, 24);
  bar->addWidget(Counter1);
  Counter1Speed = new TCounter(this);
  Counter1Speed->setObjectName("Counter1Speed");
  Counter1Speed->SetDesim(8);
  Counter1Speed->SetLabelWidth(0);
  Counter1Speed->setFixedSize(120, 24);
  bar->addWidget(Counter1Speed);
  ButtonClear = NamedButton(this, "ButtonClear", "Cl&ear", nullptr, bar);
  ButtonClearSimu = NamedButton(this, "ButtonClearSimu", "Clear Simu", nullptr, bar);
  // Tag holds what the next click does: 1 sets the simulation, 0 clears it. It starts at 0 to
  // match the caption "Clear Simu".
  ButtonClearSimu->setProperty("Tag", 0);
  ButtonCounters = NamedButton(this, "ButtonCounters", "Cou&nters...", nullptr, bar);
  ButtonCounters->setToolTip("Show the counter properties");
  ButtonTrace = NamedButton(this, "ButtonTrace", "&Trace...", "Show the machine's history over time", bar);
  ButtonTrace->setVisible(trace != nullptr);
  // The trace window is the connection's context object, so the connection ends when that window
  // is destroyed and the captured pointer is not used afterwards.
  if (trace) connect(ButtonTrace, &QPushButton::clicked, trace, [trace] { RaiseOpenedWindow(trace); });
  ButtonMachine = NamedButton(this, "ButtonMachine", "&Machine...", "Show the machine model and its rules", bar);
  ButtonMachine->setVisible(machine != nullptr);
  if (machine) connect(ButtonMachine, &QPushButton::clicked, machine, [machine] { RaiseOpenedWindow(machine); });
  // Only for a card on a link.
  PanelLink = LampRow(this, "PanelLink", LedLink, "LedLink", kLedRed, "Link up",
                      "Lit while the link to the machine's remote I/O is down");
  PanelLink->setVisible(Bits.Card.OnLink());
  LabelLink = PanelLink->findChild<QLabel*>();
  LabelLink->setObjectName("LabelLink");
  bar->addWidget(PanelLink);
  // Only while the station is in the plant; the lamp's hint says how the link stands.
  PanelPlant = LampRow(this, "PanelPlant", LedPlant, "LedPlant", kLedRed, "Plant down",
                       "Lit while the link to the plant's broker is down");
  PanelPlant->setVisible(false);
  bar->addWidget(PanelPlant);
  bar->addStretch();

  PanelBits = new QScrollArea(this);
  PanelBits->setObjectName("PanelBits");
  PanelBits->setWidgetResizable(true);
  auto* bits_panel = new QWidget(PanelBits);
  auto* grid = new QGridLayout(bits_panel);
  grid->setContentsMargins(10, 5, 10, 5);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(0);
  PanelBits->setWidget(bits_panel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(bar);
  layout->addWidget(PanelBits, 1);
  resize(840, 240);

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(500);
  connect(Timer1, &QTimer::timeout, this, &TFormIO::Timer1Timer);
  PollWhileShown(this, Timer1);
  connect(ButtonClose, &QPushButton::clicked, this, [this] {
    // The names are saved by this button; closing the window by its title bar does not pass
    // through this handler.
    Bits.SaveNames();
    close();
  });
  connect(ButtonClear, &QPushButton::clicked, this, &TFormIO::ButtonClearClick);
  connect(ButtonClearSimu, &QPushButton::clicked, this,
          [this] { SetAllSimulated(ButtonClearSimu->property("Tag").toInt() == 1); });
  connect(ButtonCounters, &QPushButton::clicked, this, [this] {
    // Counters is read at the click, not when the handler is connected, so the window may be
    // created further down.
    Counters->show();
    Counters->raise();
  });

  // The bits named and driven to their normal states, six columns of eight.
  for (int n = 0; n < TIoBits::kBits; ++n) {
    Boxes[static_cast<std::size_t>(n)] = new TvIoBit(bits_panel, Bits, n);
    // The row is n % 8 and the column n / 8, so bits run down a column: bit 13 sits in row 5 of
    // column 1.
    grid->addWidget(Boxes[static_cast<std::size_t>(n)], n % 8, n / 8);
  }
  // On the list of the station's windows before the Counters window it owns.
  AddAppWindow(this);
  // The counters were set up as the station started.
  Counters = new TFormCounters(CounterRows, Bits.Card, this);
  WindowLoaded(this);
  // The bits' names are the operator's, only the standard ones are translated; the
  // plant lamp's hint is the link's state, data as it comes.
  new TvTranslator(this, {"PanelBits", "LedPlant"}, [this] { TranslatorAfterTranslate(); });
}

TFormIO::~TFormIO() = default;

double TFormIO::EncoderMultiplier() const { return CounterRows.Setup()[TCounters::kEncoderRow].Multiplier; }

void TFormIO::Timer1Timer() {
  // The gates are read once into an array before the loop, so the 48 boxes are filled from one
  // pass over the card rather than a gate read for each box.
  const std::array<bool, TIoBits::kBits> boxes = ReadBitBoxes(Bits.Card);
  std::string report;
  for (TvIoBit* box : Boxes) {
    // Has to come before ShowState, which judges the state by the box's check mark and would
    // otherwise work on the previous poll's value.
    box->SetFromCard(boxes[static_cast<std::size_t>(box->BitNr)]);
    // A bit the link no longer brings is greyed, and not switched from here.
    box->setEnabled(Bits.Card.BitTrusted(box->BitNr));
    box->ShowState(report);
    // Forced is asked before Drives, so a bit for which both hold is marked as forced. Without a
    // model the marks stay at None.
    if (Model)
      box->ShowModel(Model->Forced(box->BitNr)   ? TvIoBit::TModelMark::Forced
                     : Model->Drives(box->BitNr) ? TvIoBit::TModelMark::Driven
                                                 : TvIoBit::TModelMark::None);
  }
  if (Bits.Card.OnLink()) {
    // The words say what the lamp shows.
    const bool up = Bits.Card.LinkUp();
    // The lamp signals trouble, so it gets the opposite of the link's state: link up, lamp off.
    LedLink->SetLedOn(!up);
    SetTranslatedText(LabelLink, up ? "Link up" : "Link down");
  }
  // A null Plant counts as Off, which hides the panel and skips the block below, where Plant is
  // dereferenced.
  const TPlantState plant = Plant ? Plant->State() : TPlantState::Off;
  PanelPlant->setVisible(plant != TPlantState::Off);
  if (plant != TPlantState::Off) {
    // Any state other than Up and Off lights the lamp, and the tool tip then tells which one it
    // is.
    LedPlant->SetLedOn(plant != TPlantState::Up);
    LedPlant->setToolTip(QString::fromStdString("Plant: " + Plant->Text()));
  }
  // The counter's number is asked for at each poll and used for both reads, so value and speed
  // come from the same counter.
  const int encoder = CounterRows.EncoderCounter();
  Counter1->SetValue(Bits.Card.ReadCounter(encoder));
  Counter1Speed->SetValue(Bits.Card.ReadSpeed(encoder));
}

void TFormIO::TranslatorAfterTranslate() {
  for (TvIoBit* box : Boxes) box->TrBitCaption();
}

void TFormIO::ButtonClearClick() {
  // A cancelled question leaves the card and the counters as they are.
  if (!UserMessages().Confirm("Sure to clear counter!", windowTitle().toStdString(), TUserMessages::TButtons::OkCancel))
    return;
  // ClearCounters runs this between the card's reset and the enabling of the I/O, so the rows'
  // settings are applied again before the card goes back to work.
  ClearCounters(Bits.Card, [this] {
    CounterRows.ApplyAll();
    Counters->ClearValues();
  });
}

void TFormIO::SetAllSimulated(bool simulated) {
  const TSimuButton button = SetAllBitsSimulated(Bits.Card, simulated);
  SetTranslatedText(ButtonClearSimu, QString::fromStdString(button.Caption));
  // Caption and Tag have to change together. After SetAllSimulated(true) the button reads "Clear
  // simu" with Tag 0, and the next click compares 0 == 1 and so passes false.
  ButtonClearSimu->setProperty("Tag", button.Tag);
}

}  // namespace sheetline
