/*
 * Shows the card's counters in rows of entries and sends what the operator changes to TCounters.
 * Each row forwards its changes with its tag, while a timer reads values and speeds from the card
 * back into the rows. Start-up order matters: a row sets its defaults, then its handlers, then its
 * own settings; the window runs WindowLoaded and only then Loaded, which sends the enable and swap
 * states no event has delivered.
 */
#include "ui/io/counters_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "core/io/card_driver.h"
#include "core/io/counters.h"
#include "ui/components/painted/check_box_ini.h"
#include "ui/components/painted/option_button.h"
#include "ui/components/painted/vparam.h"
#include "ui/components/persistence/save_pos.h"
#include "ui/components/windows/app_windows.h"
#include "ui/components/windows/poll_while_shown.h"

namespace sheetline {
namespace {

// How each row differs from the frame's defaults.
struct TRowSettings {
  const char* Caption;
  double Index;
  double Multiplier;
  bool Swap;
};
// Indexed by the row's tag, so the order here is the order on screen, and there must be an entry
// for each of the kRows rows.
constexpr std::array<TRowSettings, TCounters::kRows> kRowSettings = {{
    {"Timer", 2, 0.0001, false},
    {"Counter 1", 1, 0.071439, true},
    {"Counter 2", 3, 1, true},
    {"Counter 3", 4, 1, true},
}};

// The widths the heading shares with the rows.
constexpr int kIndexWidth = 110;
constexpr int kBoxWidth = 40;
constexpr int kNumberWidth = 100;

TvParam* MakeEntry(QWidget* parent, const char* name, int decimals, int width) {
  auto* entry = new TvParam(parent);
  entry->setObjectName(name);
  entry->SetDesim(decimals);
  entry->SetLabelWidth(0);
  entry->setFixedSize(width, 22);
  return entry;
}

TvCheckBox* MakeBox(QWidget* parent, const char* name) {
  auto* box = new TvCheckBox(parent);
  box->setObjectName(name);
  box->setText(" ");
  // Boxes start checked, which is why TFrameCounter::Loaded can send "on" for a state that saw no
  // event.
  box->setChecked(true);
  box->setFixedWidth(kBoxWidth);
  return box;
}

}  // namespace

TFrameCounter::TFrameCounter(QWidget* parent, int tag, TCounters& counters)
    : QFrame(parent), RowTag(tag), CounterRows(counters) {
  const TRowSettings& settings = kRowSettings[static_cast<std::size_t>(tag)];
  setObjectName(QString("FrameCounter%1").arg(tag));
  // Each row gets a section of its own, "FrameCounter0-Params" for tag 0, so that the rows'
  // equally named entries stay apart.
  const QString section = objectName() + "-Params";
  ParamIndex = MakeEntry(this, "ParamIndex", 0, kIndexWidth);
  ParamIndex->SetCaption(settings.Caption);
  // Puts back the label that MakeEntry hides with a width of 0; here it shows the row's name.
  ParamIndex->SetLabelWidth(60);
  ParamIndex->MaxValue = 20;
  ParamIndex->GetIni()->AutoSave = true;
  CBEnabled = MakeBox(this, "CBEnabled");
  ParamMult = MakeEntry(this, "ParamMult", 6, kNumberWidth);
  ParamMult->setToolTip("= OldFactor * ( Measured / Counter )");
  ParamMult->MinValue = -100000;
  ParamMult->MaxValue = 100000;
  // No handler is set yet, so this 1 stays in the entry and does not reach the counters.
  ParamMult->SetValue(1);
  CBSwap = MakeBox(this, "CBSwap");
  Counter = MakeEntry(this, "Counter", 5, kNumberWidth);
  Counter->setToolTip("Give the counter value");
  Counter->MinValue = -1000000;
  Counter->MaxValue = 1000000;
  Counter->GetIni()->IniName = "-";
  CounterSpeed = new TCounter(this);
  CounterSpeed->setObjectName("CounterSpeed");
  CounterSpeed->SetDesim(5);
  CounterSpeed->SetLabelWidth(0);
  CounterSpeed->GetIni()->IniName = "-";
  CounterSpeed->setFixedSize(kNumberWidth, 22);
  for (TCounter* entry : {static_cast<TCounter*>(ParamIndex), static_cast<TCounter*>(ParamMult)})
    entry->GetIni()->IniSection = section;
  for (TvCheckBox* box : {CBEnabled, CBSwap}) box->GetIni()->IniSection = section;

  // Set after the defaults above and before the row's own settings below, so that only the latter
  // are passed on.
  ParamIndex->AfterChange = [this](TCounter*, double& value) { CounterRows.ParamIndexAfterChange(RowTag, value); };
  ParamMult->AfterChange = [this](TCounter*, double& value) { CounterRows.ParamMultAfterChange(RowTag, value); };
  // The value hangs on AfterAsk and has no AfterChange handler: Timer1Timer sets this entry at
  // each poll, and those readings must not be written back as if the operator had entered them.
  Counter->AfterAsk = [this](TvParam*, double& value) {
    CounterRows.CounterAfterAsk(RowTag, value);
    return true;
  };
  CBEnabled->OnClick = [this](TCheckBoxIni* box) { SetCounterEnabled(box->isChecked()); };
  CBSwap->OnClick = [this](TCheckBoxIni* box) { SetDirectionSwap(box->isChecked()); };
  // The row's own settings, each reaching the card through its event like any change.
  ParamIndex->SetValue(settings.Index);
  ParamMult->SetValue(settings.Multiplier);
  // The box is already checked, so for a row with Swap true this may change nothing and raise no
  // event; Loaded then sends the state.
  CBSwap->setChecked(settings.Swap);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 1, 2, 1);
  for (QWidget* control :
       std::initializer_list<QWidget*>{ParamIndex, CBEnabled, ParamMult, CBSwap, Counter, CounterSpeed})
    layout->addWidget(control);
  layout->addStretch();
}

bool TFrameCounter::IsEnabled() const { return CBEnabled->isChecked(); }

void TFrameCounter::SetCounterEnabled(bool enabled) {
  CounterRows.SetCounterEnabled(RowTag, enabled);
  // Tells Loaded that the state has been delivered, whether on or off, so that it does not replace
  // an "off" with "on".
  EnabledApplied = true;
}

void TFrameCounter::SetDirectionSwap(bool swapped) {
  CounterRows.SetDirectionSwap(RowTag, swapped);
  SwapApplied = true;
}

void TFrameCounter::Loaded() {
  // Must run after the stored settings have been read. A box turned off by then has sent its event
  // and set its flag; one without an event still has its initial check mark, so "on" matches what
  // it shows.
  if (!EnabledApplied) SetCounterEnabled(true);
  if (!SwapApplied) SetDirectionSwap(true);
}

TFormCounters::TFormCounters(TCounters& counters, TCardDriver& card, QWidget* owner)
    : QWidget(owner, Qt::Window), CounterRows(counters), Card(card) {
  setObjectName("FormCounters");
  setWindowTitle("Counters");
  SavePos1 = new TSavePos(this);
  SavePos1->setObjectName("SavePos1");
  auto* heading = new QHBoxLayout;
  heading->setContentsMargins(4, 2, 2, 0);
  const std::pair<const char*, int> headings[] = {{"Name      index", kIndexWidth}, {"enb", kBoxWidth},
                                                  {"Multiplier", kNumberWidth},     {"Swap", kBoxWidth},
                                                  {"Value", kNumberWidth},          {"Speed", kNumberWidth}};
  // The labels take the same fixed widths as the controls in a row, in the same order, which keeps
  // the columns aligned.
  for (const auto& [text, width] : headings) {
    auto* label = new QLabel(text, this);
    label->setFixedWidth(width);
    heading->addWidget(label);
  }
  heading->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(1);
  layout->addLayout(heading);
  for (int tag = 0; tag < TCounters::kRows; ++tag) {
    // The tag is also the position in Rows, which Row() relies on.
    Rows[static_cast<std::size_t>(tag)] = new TFrameCounter(this, tag, CounterRows);
    layout->addWidget(Rows[static_cast<std::size_t>(tag)]);
  }
  ButtonClose = new TOptionButton("&Close", this);
  ButtonClose->setObjectName("ButtonClose");
  ButtonClose->OnClick = [this] { close(); };
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(ButtonClose);
  layout->addLayout(bottom);
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(300);
  connect(Timer1, &QTimer::timeout, this, &TFormCounters::Timer1Timer);
  PollWhileShown(this, Timer1);
  WindowLoaded(this);
  // Only after WindowLoaded: called earlier, it would send "on" for boxes that may still change.
  for (TFrameCounter* row : Rows) row->Loaded();
  AddAppWindow(this);
}

void TFormCounters::Timer1Timer() {
  for (TFrameCounter* row : Rows) {
    // The card's counter number is not the tag: the index entry can point a row at another
    // counter, and row 0 starts with index 2. It is looked up at each poll, so a new index shows
    // from the next one.
    const int counter = CounterRows.CounterNumber(row->Tag());
    row->Counter->SetValue(Card.ReadCounter(counter));
    row->CounterSpeed->SetValue(Card.ReadSpeed(counter));
  }
}

void TFormCounters::ApplyAll() {
  std::array<double, TCounters::kRows> indexes{};
  std::array<double, TCounters::kRows> multipliers{};
  std::array<bool, TCounters::kRows> enabled{};
  for (TFrameCounter* row : Rows) {
    // The arrays are ordered by tag, the order in which CounterRows identifies its rows.
    const auto r = static_cast<std::size_t>(row->Tag());
    indexes[r] = row->ParamIndex->GetValue();
    multipliers[r] = row->ParamMult->GetValue();
    enabled[r] = row->IsEnabled();
  }
  CounterRows.ApplyAll(indexes, multipliers, enabled);
  // This path bypasses the rows' SetCounterEnabled, so their flags are set here. SwapApplied stays
  // as it is, because no swap was sent.
  for (TFrameCounter* row : Rows) row->EnabledApplied = true;
}

void TFormCounters::ClearValues() {
  // While the window is shown the zeros last only until the next poll, at most about 300 ms, when
  // the card's values replace them.
  for (TFrameCounter* row : Rows) row->Counter->SetValue(0);
}

}  // namespace sheetline
