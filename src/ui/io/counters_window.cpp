/*
 * Shows the counter rows, lets the operator change their setup and polls their values from the
 * card. Each TFrameCounter fills its controls from the setup in TCounters and then hands changes
 * back to it under the row's tag. TFormCounters stacks the rows under a heading, and its timer
 * writes the card's values and speeds into them. The counters and the card are held by reference.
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

// Indexed by a row's tag. The window's Rows array has a fixed size of 4, so a change of kRows must
// be made there and here as well.
constexpr std::array<const char*, TCounters::kRows> kRowCaptions = {"Timer", "Counter 1", "Counter 2", "Counter 3"};

// The widths the heading shares with the rows.
constexpr int kIndexWidth = 110;
constexpr int kBoxWidth = 40;
constexpr int kNumberWidth = 100;

// The setup's entries are kept by the station, the others nowhere.
TvParam* MakeEntry(QWidget* parent, const char* name, int decimals, int width) {
  // The parent owns the entry. A label width of 0 leaves the whole width to the number; a caller
  // that wants a caption sets the width again, as ParamIndex does.
  auto* entry = new TvParam(parent);
  entry->setObjectName(name);
  entry->GetIni()->IniName = "-";
  entry->SetDesim(decimals);
  entry->SetLabelWidth(0);
  entry->setFixedSize(width, 22);
  return entry;
}

TvCheckBox* MakeBox(QWidget* parent, const char* name) {
  auto* box = new TvCheckBox(parent);
  box->setObjectName(name);
  box->setText(" ");
  box->GetIni()->IniName = "-";
  box->setFixedWidth(kBoxWidth);
  return box;
}

}  // namespace

// The tag indexes both the setup and the captions unchecked, so it must be from 0 to kRows - 1.
TFrameCounter::TFrameCounter(QWidget* parent, int tag, TCounters& counters)
    : QFrame(parent), RowTag(tag), CounterRows(counters) {
  const TCounterRow& setup = CounterRows.Setup()[static_cast<std::size_t>(tag)];
  setObjectName(QString("FrameCounter%1").arg(tag));
  // The control names repeat in each row and are unique only within it; a search from the window
  // needs the row's own name first, or Row(tag).
  ParamIndex = MakeEntry(this, "ParamIndex", 0, kIndexWidth);
  ParamIndex->SetCaption(kRowCaptions[static_cast<std::size_t>(tag)]);
  // Of the 110 pixels 60 go to the caption, which leaves 50 for the index.
  ParamIndex->SetLabelWidth(60);
  ParamIndex->MaxValue = 20;
  CBEnabled = MakeBox(this, "CBEnabled");
  ParamMult = MakeEntry(this, "ParamMult", 6, kNumberWidth);
  // The formula is a hint for the operator: an old factor of 2, a measured 10 and a counter at 8
  // give 2 * (10 / 8) = 2.5.
  ParamMult->setToolTip("= OldFactor * ( Measured / Counter )");
  ParamMult->MinValue = -100000;
  ParamMult->MaxValue = 100000;
  CBSwap = MakeBox(this, "CBSwap");
  Counter = MakeEntry(this, "Counter", 5, kNumberWidth);
  Counter->setToolTip("Give the counter value");
  Counter->MinValue = -1000000;
  Counter->MaxValue = 1000000;
  CounterSpeed = new TCounter(this);
  CounterSpeed->setObjectName("CounterSpeed");
  CounterSpeed->SetDesim(5);
  CounterSpeed->SetLabelWidth(0);
  CounterSpeed->GetIni()->IniName = "-";
  CounterSpeed->setFixedSize(kNumberWidth, 22);
  // The setup as the station started it, shown before the entries pass changes on.
  ParamIndex->SetValue(setup.Index);
  CBEnabled->setChecked(setup.Enabled);
  ParamMult->SetValue(setup.Multiplier);
  CBSwap->setChecked(setup.Swap);

  ParamIndex->AfterChange = [this](TCounter*, double& value) { CounterRows.SetIndex(RowTag, value); };
  ParamMult->AfterChange = [this](TCounter*, double& value) { CounterRows.SetMultiplier(RowTag, value); };
  // Hooked to AfterAsk, unlike the index and the multiplier, because the poll and ClearValues also
  // set this entry, and those values are not the operator's to pass on.
  Counter->AfterAsk = [this](TvParam*, double& value) {
    CounterRows.CounterAfterAsk(RowTag, value);
    return true;
  };
  CBEnabled->OnClick = [this](TCheckBoxIni* box) { CounterRows.SetCounterEnabled(RowTag, box->isChecked()); };
  CBSwap->OnClick = [this](TCheckBoxIni* box) { CounterRows.SetDirectionSwap(RowTag, box->isChecked()); };

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 1, 2, 1);
  // The order must match the headings in TFormCounters. The list's type is spelled out because the
  // controls are of different classes.
  for (QWidget* control :
       std::initializer_list<QWidget*>{ParamIndex, CBEnabled, ParamMult, CBSwap, Counter, CounterSpeed})
    layout->addWidget(control);
  layout->addStretch();
}

// Reads the box on the screen, not the setup in TCounters.
bool TFrameCounter::IsEnabled() const { return CBEnabled->isChecked(); }

TFormCounters::TFormCounters(TCounters& counters, TCardDriver& card, QWidget* owner)
    : QWidget(owner, Qt::Window), CounterRows(counters), Card(card) {
  setObjectName("FormCounters");
  setWindowTitle("Counters");
  SavePos1 = new TSavePos(this);
  SavePos1->setObjectName("SavePos1");
  auto* heading = new QHBoxLayout;
  heading->setContentsMargins(4, 2, 2, 0);
  // The same order and widths as the controls of a row; a column added to one needs its match in
  // the other, or the captions no longer stand above their controls.
  const std::pair<const char*, int> headings[] = {{"Name      index", kIndexWidth}, {"enb", kBoxWidth},
                                                  {"Multiplier", kNumberWidth},     {"Swap", kBoxWidth},
                                                  {"Value", kNumberWidth},          {"Speed", kNumberWidth}};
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
  // Nothing else here starts the timer; its running is tied to the window being shown, so a hidden
  // window does not keep reading the card.
  PollWhileShown(this, Timer1);
  WindowLoaded(this);
  AddAppWindow(this);
}

void TFormCounters::Timer1Timer() {
  for (TFrameCounter* row : Rows) {
    // A row's tag is not the card's counter number. It is looked up at each poll, so a changed
    // index takes effect at the next one.
    const int counter = CounterRows.CounterNumber(row->Tag());
    row->Counter->SetValue(Card.ReadCounter(counter));
    row->CounterSpeed->SetValue(Card.ReadSpeed(counter));
  }
}

void TFormCounters::ClearValues() {
  // Lasts only until the next poll, which writes the card's values again; the speeds are left as
  // they are.
  for (TFrameCounter* row : Rows) row->Counter->SetValue(0);
}

}  // namespace sheetline
