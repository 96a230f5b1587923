/*
 * Runs the creasing window: buttons start programs, the programs' posted messages come back
 * through a queued receiver, and a timer shows the state. Buttons and lines share one number, 0
 * for "Do creasing" and 1 and 2 for the lines, which indexes LineButtons. The messages count
 * finished lines in the parameter entries, and the timer reads those entries with the pressure and
 * level bits, passes them to CreasingLook and shows the result. When a cycle is complete it zeroes
 * the counts. The decisions lie in creasing_logic; this code gathers its inputs and carries out
 * its answers.
 */
#include "ui/panels/creasing_window.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/engine/steps/post_msgs.h"
#include "core/errorlog/error_log.h"
#include "core/io/io_bits.h"
#include "core/station/station_messages.h"
#include "ui/components/hand_over/queued_receiver.h"
#include "ui/components/language/translator.h"
#include "ui/components/painted/check_box_ini.h"
#include "ui/components/painted/rnd_led.h"
#include "ui/components/painted/speed_button.h"
#include "ui/components/painted/vparam.h"
#include "ui/components/persistence/save_pos.h"
#include "ui/components/windows/app_windows.h"
#include "ui/components/windows/named_controls.h"
#include "ui/components/windows/program_starts.h"
#include "ui/panels/creasing_logic.h"

namespace sheetline {
namespace {

// Three consecutive ids start here, and subtracting this one gives the TCreasingMessage: 42 - 41 =
// 1 is OK. The enum's order therefore has to stay that of the ids.
constexpr int kFirstMessageId = 41;  // "CreasingStart", "CreasingOK", "CreasingTimeOut"

void Report(const std::string& text) {
  TErrorLog* log = ErrorLog();
  // Without an error log, or without its "cr" category, the text is dropped quietly.
  if (TCommError* creasing = log ? log->FindCategory("cr") : nullptr) creasing->Report(text);
}

QLabel* Flag(QWidget* parent, const char* name, const char* text, const char* color, const char* hint = nullptr) {
  auto* flag = new QLabel(text, parent);
  flag->setObjectName(name);
  flag->setAlignment(Qt::AlignCenter);
  flag->setStyleSheet(QString("background-color: %1; padding: 4px;").arg(color));
  flag->setMinimumHeight(28);
  if (hint) flag->setToolTip(hint);
  // Hidden explicitly, so it stays hidden when its parent is shown, until the timer makes it
  // visible.
  flag->hide();
  return flag;
}

TvSpeedButton* LineButton(QWidget* parent, const char* name, const char* caption, int group) {
  auto* button = new TvSpeedButton(parent);
  button->setObjectName(name);
  button->SetCaption(caption);
  button->SetAllowAllUp(true);
  button->SetGroupIndex(group);
  button->SetNumGlyphs(4);
  button->Layout = TButtonLayout::GlyphTop;
  button->setMinimumSize(110, 90);
  return button;
}

TvParam* Entry(QWidget* group, const char* name, const char* caption, int decimals, const char* hint = nullptr) {
  // Uses the group's layout, so the group has to come from Group(), which gives it one.
  auto* entry = NamedNumber<TvParam>(group, name, caption, hint, group->layout());
  entry->SetDesim(decimals);
  entry->SetLabelWidth(90);
  entry->MaxValue = 1000000;
  entry->GetIni()->AutoSave = true;
  entry->setMinimumSize(200, 24);
  return entry;
}

QGroupBox* Group(QWidget* page, const char* name, const char* caption) {
  auto* group = new QGroupBox(caption, page);
  group->setObjectName(name);
  // A layout constructed on a widget becomes that widget's layout and is owned by it, so the
  // pointer need not be kept.
  new QVBoxLayout(group);
  return group;
}

// A line's three timeout, count and done entries.
void LineEntries(QGroupBox* group, int line, TvParam*& timeout, TvParam*& timeouts, TvParam*& done) {
  const std::string prefix = "ParamLine" + std::to_string(line);
  timeout = Entry(group, (prefix + "TimeOut").c_str(), "Timeout", 3);
  timeouts = Entry(group, (prefix + "TimeOuts").c_str(), "Nr of timeouts", 0);
  done = Entry(group, (prefix + "Done").c_str(), "Done", 0, "Creasing for line done");
}

}  // namespace

TFormCreasing::TFormCreasing(const TIoBits& bits, TProgramStarts& starts, TPostMsgs& posts, QWidget* owner)
    : QWidget(owner, Qt::Window), Bits(bits), Starts(starts) {
  setObjectName("FormCreasing");
  setWindowTitle("Creasing");
  SavePos1 = new TSavePos(this);
  SavePos1->setObjectName("SavePos1");
  PageControl = new QTabWidget(this);
  PageControl->setObjectName("PageControl");
  TabCreasing = new QWidget(PageControl);
  TabCreasing->setObjectName("TabCreasing");
  TabParameters = new QWidget(PageControl);
  TabParameters->setObjectName("TabParameters");
  PageControl->addTab(TabCreasing, "Creasing");
  PageControl->addTab(TabParameters, "Parameters");

  const auto column = [this](const char* name) {
    auto* panel = new QWidget(TabCreasing);
    panel->setObjectName(name);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 4, 4, 4);
    return panel;
  };
  PanelDoCreasing = column("PanelDoCreasing");
  PanelLow = LampRow(PanelDoCreasing, "PanelLow", LedLow, "LedLow", kLedRed, "Low level", "Creasing level is low");
  ButtonDoCreasing = LineButton(PanelDoCreasing, "ButtonDoCreasing", "Do creasing", 1);
  PanelLowLevel = Flag(PanelDoCreasing, "PanelLowLevel", "Crease low", "red", "Increase crease!");
  PanelLine1 = column("PanelLine1");
  LampRow(PanelLine1, "PanelLed1", Led1, "Led1", kLedLime, "Pressure");
  ButtonLine1 = LineButton(PanelLine1, "ButtonLine1", "Creasing 1", 2);
  PanelLine1TimeOut = Flag(PanelLine1, "PanelLine1TimeOut", "Timeout", "red");
  PanelLine1OK = Flag(PanelLine1, "PanelLine1OK", "OK", "lime");
  PanelLine2 = column("PanelLine2");
  LampRow(PanelLine2, "PanelLed2", Led2, "Led2", kLedLime, "Pressure");
  ButtonLine2 = LineButton(PanelLine2, "ButtonLine2", "Creasing 2", 2);
  PanelLine2TimeOut = Flag(PanelLine2, "PanelLine2TimeOut", "Timeout", "red");
  PanelLine2OK = Flag(PanelLine2, "PanelLine2OK", "OK", "lime");
  for (QWidget* panel : {PanelDoCreasing, PanelLine1, PanelLine2}) {
    // The children come in the order they were created, so the statements above fix the order from
    // top to bottom: lamp, button, flags. The panel's layout is one of its children too, and the
    // cast skips it. The widgets already belong to the panel, so adding them does not change the
    // list being walked.
    for (QObject* child : panel->children())
      if (auto* widget = qobject_cast<QWidget*>(child)) panel->layout()->addWidget(widget);
    static_cast<QVBoxLayout*>(panel->layout())->addStretch();
  }
  ButtonOK = new QPushButton("&Close", TabCreasing);
  ButtonOK->setObjectName("ButtonOK");
  PanelMustDo = Flag(TabCreasing, "PanelMustDo", "Time to do creasing", "yellow");
  auto* columns = new QHBoxLayout;
  for (QWidget* panel : {PanelDoCreasing, PanelLine1, PanelLine2}) columns->addWidget(panel);
  auto* close_column = new QVBoxLayout;
  close_column->addWidget(ButtonOK);
  close_column->addStretch();
  columns->addLayout(close_column);
  auto* creasing_page = new QVBoxLayout(TabCreasing);
  creasing_page->addLayout(columns, 1);
  creasing_page->addWidget(PanelMustDo);

  QGroupBox* general = Group(TabParameters, "GBGeneral", "General");
  GBGeneral = general;
  ParamCreasingLimit = Entry(general, "ParamCreasingLimit", "Limit", 1);
  ParamCreasingLimit->SetValue(1000);
  ParamCreasingCounter = Entry(general, "ParamCreasingCounter", "Counter", 1);
  ParamCreasings = Entry(general, "ParamCreasings", "Done", 0, "How many total creasings done");
  ParamNrOfLines = Entry(general, "ParamNrOfLines", "Nr of lines", 0, "How many creasing lines");
  ParamNrOfLines->MaxValue = 4;
  ParamNrOfLines->SetValue(2);
  // Set after SetValue(2), because the handler uses GBLine1 and GBLine2, which are created further
  // down. The number of lines must not be changed between here and there.
  ParamNrOfLines->AfterChange = [this](TCounter*, double& value) { ParamNrOfLinesAfterChange(value); };
  CBAutoClose = new TvCheckBox(general);
  CBAutoClose->setObjectName("CBAutoClose");
  CBAutoClose->setText("Auto close");
  CBAutoClose->setToolTip("Auto close after creasing done");
  general->layout()->addWidget(CBAutoClose);
  QGroupBox* line1 = Group(TabParameters, "GBLine1", "Line 1");
  GBLine1 = line1;
  LineEntries(line1, 1, ParamLine1TimeOut, ParamLine1TimeOuts, ParamLine1Done);
  QGroupBox* line2 = Group(TabParameters, "GBLine2", "Line 2");
  GBLine2 = line2;
  LineEntries(line2, 2, ParamLine2TimeOut, ParamLine2TimeOuts, ParamLine2Done);
  auto* parameters_page = new QHBoxLayout(TabParameters);
  for (QWidget* group : {GBGeneral, GBLine1, GBLine2}) parameters_page->addWidget(group, 0, Qt::AlignTop);

  StatusBar1 = new QLabel(this);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setFrameShape(QFrame::StyledPanel);
  StatusBar1->setMinimumWidth(50);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(PageControl, 1);
  layout->addWidget(StatusBar1);
  resize(560, 330);

  // The position in this array is the tag the handlers get and the line number the messages carry,
  // so the order matters.
  LineButtons = {ButtonDoCreasing, ButtonLine1, ButtonLine2};
  for (int tag = 0; tag < kLineButtonCount; ++tag) {
    // Pressing and clicking are two steps: the press stops what runs, and the click, which comes
    // after it, starts the new program if the button ended up down.
    LineButtons[static_cast<std::size_t>(tag)]->OnMouseDown = [this, tag](TvSpeedButton*) { ButtonMouseDown(tag); };
    LineButtons[static_cast<std::size_t>(tag)]->OnClick = [this, tag](TvSpeedButton*) { ButtonClick(tag); };
  }
  connect(ButtonOK, &QPushButton::clicked, this, &QWidget::close);
  TimerCreasing = new QTimer(this);
  TimerCreasing->setObjectName("TimerCreasing");
  TimerCreasing->setInterval(500);
  connect(TimerCreasing, &QTimer::timeout, this, &TFormCreasing::TimerCreasingTimer);
  // The timer runs from construction, so the values are watched before the window is first shown.
  // Closing stops it and showing starts it again.
  TimerCreasing->start();

  Receiver = std::make_shared<TQueuedReceiver>(this, [this](int message, std::uint16_t w, std::int32_t) {
    // A message brings the window up by itself. If it was hidden, showEvent also restarts the
    // timer and turns to the creasing page.
    show();
    ActiveLine = w;
    // Messages arrive by their number while the answer depends on the id, so the station's list
    // translates one into the other. A number outside the three creasing messages gets no answer.
    for (const TStationMessage& known : StationMessages())
      if (known.Number == message && known.Id >= kFirstMessageId && known.Id < kFirstMessageId + 3)
        Answer(CreasingReply(static_cast<TCreasingMessage>(known.Id - kFirstMessageId), w), w);
  });
  for (const TStationMessage& known : StationMessages())
    if (known.Id >= kFirstMessageId && known.Id < kFirstMessageId + 3)
      posts.TakePostMsg(known.Id, known.Number, known.Name, Receiver);
  WindowLoaded(this);
  AddAppWindow(this);
}

// The receiver was also handed to the posts and its handler captures this window, so it is
// detached before the window's members go.
TFormCreasing::~TFormCreasing() { Receiver->Detach(); }

void TFormCreasing::showEvent(QShowEvent* event) {
  TimerCreasing->start();
  // The window opens on the creasing page, whichever page was in front when it was closed.
  PageControl->setCurrentWidget(TabCreasing);
  QWidget::showEvent(event);
}

void TFormCreasing::closeEvent(QCloseEvent* event) {
  // Stops the timer as well as the programs, so no cycle is counted as complete until the window
  // is shown again. An automatic close takes this path too.
  TimerCreasing->stop();
  Starts.StartProgram(kCreasingStop);
  QWidget::closeEvent(event);
}

void TFormCreasing::ReleaseOtherButtons(int line) {
  for (int tag = 0; tag < kLineButtonCount; ++tag)
    if (tag != line) LineButtons[static_cast<std::size_t>(tag)]->SetDown(false);
}

void TFormCreasing::SetLineButton(int line, bool down) {
  // The line comes from a posted message and may be a number without a button, such as 3, which is
  // ignored here.
  if (line < 0 || line >= kLineButtonCount) return;
  TvSpeedButton* button = LineButtons[static_cast<std::size_t>(line)];
  if (button->GetDown() != down) button->SetDown(down);
}

bool TFormCreasing::StartCreasing() {
  const std::string program = ProgramForLine(0, CreaseLevelLow());
  // The program's name is empty while the crease level is low; nothing is started then, and the
  // caller gets false.
  if (program.empty()) return false;
  Starts.StartProgram(program);
  return true;
}

void TFormCreasing::ButtonMouseDown(int tag) {
  ReleaseOtherButtons(tag);
  // Runs at the press, before it is known whether the click will leave the button down, so
  // pressing a button that is already down stops the creasing as well.
  Starts.StartProgram(kCreasingStopAll);
}

void TFormCreasing::ButtonClick(int tag) {
  // A click that let the button up starts nothing; the press before it has already started the
  // stop program.
  if (!LineButtons[static_cast<std::size_t>(tag)]->GetDown()) return;
  ReleaseOtherButtons(tag);
  if (tag == 0) {
    StartCreasing();
  } else {
    Starts.StartProgram(ProgramForLine(tag, false));
  }
}

void TFormCreasing::ParamNrOfLinesAfterChange(double value) {
  for (QWidget* line1 : {PanelLine1, GBLine1}) line1->setVisible(value >= 1);
  for (QWidget* line2 : {PanelLine2, GBLine2}) line2->setVisible(value >= 2);
}

void TFormCreasing::Answer(const TCreasingReply& reply, int line) {
  // The untranslated text with its "%1" is handed over beside the number, so one translation
  // serves each line.
  SetTranslatedText(StatusBar1, QString::fromStdString(reply.Status), QString::number(line));
  switch (reply.Buttons) {
    case TCreasingReply::TButtons::LineDown:
      SetLineButton(line, true);
      break;
    case TCreasingReply::TButtons::LineUp:
      SetLineButton(line, false);
      break;
    case TCreasingReply::TButtons::AllUp:
      ReleaseOtherButtons(-1);
      break;
  }
  // A DoneLine of 0 counts for neither line. The timer reads these entries at its next tick, and
  // that is where a finished cycle is noticed.
  if (reply.DoneLine == 1) ParamLine1Done->AddToValue(1);
  if (reply.DoneLine == 2) ParamLine2Done->AddToValue(1);
  if (!reply.Report.empty()) Report(reply.Report);
}

void TFormCreasing::TimerCreasingTimer() {
  // The inputs are gathered in one go, so the whole look rests on one set of values. The two
  // pressure bits are found by their names, so the spelling here has to match the bit names
  // exactly as they are stored.
  const TCreasingLook look = CreasingLook({.Counter = ParamCreasingCounter->GetValue(),
                                           .Limit = ParamCreasingLimit->GetValue(),
                                           .Line1Done = ParamLine1Done->GetValue(),
                                           .Line2Done = ParamLine2Done->GetValue(),
                                           .Line1TimeOuts = ParamLine1TimeOuts->GetValue(),
                                           .Line2TimeOuts = ParamLine2TimeOuts->GetValue(),
                                           .Pressure1 = Bits.ValueOfName("i creasing preasure 1"),
                                           .Pressure2 = Bits.ValueOfName("i creasing preasure 2"),
                                           .LevelLow = CreaseLevelLow()});
  Led1->SetLedOn(look.Led1);
  Led2->SetLedOn(look.Led2);
  LedLow->SetLedOn(look.LedLow);
  PanelLine1TimeOut->setVisible(look.Line1TimeOut);
  PanelLine2TimeOut->setVisible(look.Line2TimeOut);
  PanelLine1OK->setVisible(look.Line1OK);
  PanelLine2OK->setVisible(look.Line2OK);
  PanelLowLevel->setVisible(look.LowLevel);
  PanelMustDo->setVisible(look.MustDo);
  if (!look.Complete) return;
  // The counts are zeroed in the same tick that found the cycle complete. Left standing, they
  // would make the next tick, 500 ms later, count the same cycle again.
  for (TvParam* count : {ParamCreasingCounter, ParamLine1TimeOuts, ParamLine2TimeOuts, ParamLine1Done, ParamLine2Done})
    count->SetValue(0);
  ParamCreasings->AddToValue(1);
  Report("Creasing done: " + ParamCreasings->GetAsString().toStdString());
  // Comes last, as closing stops the timer and starts the stop program; the total has been raised
  // and reported by then.
  if (CBAutoClose->isChecked()) close();
}

bool TFormCreasing::CheckDue() {
  // The limit itself is not yet due: with a limit of 1000, a counter of 1000 gives false and
  // 1000.1 gives true.
  const bool due = ParamCreasingCounter->GetValue() > ParamCreasingLimit->GetValue();
  // A low level opens the window too but does not change the result, so false can come back with
  // the window shown.
  if (due || CreaseLevelLow()) show();
  return due;
}

bool TFormCreasing::CreaseLevelLow() const { return Bits.ValueOfName("i creasing low 1"); }

}  // namespace sheetline
