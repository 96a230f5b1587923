/*
 * Builds the Trace window and carries changes between its controls, the scope in View and the
 * plot. A timer calls Poll, which pulls new records, refills the choice lists when the number of
 * known signals changed, brings the buttons in line with the scope and refreshes the plot; the
 * row, zoom and trigger handlers call it too after changing the scope. Checked states set from
 * code are set with the button's signals blocked, so that the toggled handlers answer only to the
 * operator. The shown rows and the trigger's settings are kept as settings, read at construction
 * and written back as they change hands.
 */
#include "ui/trace/trace_window.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "core/engine/steps/post_msgs.h"
#include "core/engine/trace/trace_export.h"
#include "core/io/io_bits.h"
#include "core/platform/services.h"
#include "core/settings/ini_read_order.h"
#include "core/station/trace_sampler.h"
#include "core/util/number_text.h"
#include "core/util/text_fields.h"
#include "ui/components/language/translator.h"
#include "ui/components/persistence/save_pos.h"
#include "ui/components/windows/app_windows.h"
#include "ui/components/windows/named_controls.h"
#include "ui/components/windows/poll_while_shown.h"
#include "ui/trace/trace_plot.h"
#include "ui/trace/trace_signal_choice.h"

namespace sheetline {
namespace {

constexpr int kPollMs = 50;
constexpr char kSection[] = "Trace";
// Joins the signal keys in one setting; SaveChoices and LoadChoices must agree on it, and lists
// saved earlier depend on it.
constexpr std::string_view kKeySeparator = "|";

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TFormTrace::TFormTrace(TTraceRecorder& recorder, TTraceSampler* sampler, TIoBits& bits, TPostMsgs& posts,
                       QWidget* owner)
    : QWidget(owner, Qt::Window), Recorder(recorder), Sampler(sampler), Bits(bits), Posts(posts), View(recorder) {
  setObjectName("FormTrace");
  setWindowTitle("Trace");
  SavePos1 = new TSavePos(this);
  SavePos1->setObjectName("SavePos1");

  auto* signals_bar = new QHBoxLayout;
  ComboSignal = new QComboBox(this);
  ComboSignal->setObjectName("ComboSignal");
  ComboSignal->setEditable(true);
  // Enter would otherwise add the typed text to the list as an item; here it leads to AddClick
  // instead.
  ComboSignal->setInsertPolicy(QComboBox::NoInsert);
  ComboSignal->setToolTip(
      "A signal by its name: a bit, a counter, a parameter, a program, a message, or Window.Component");
  ComboSignal->setMinimumContentsLength(24);
  signals_bar->addWidget(ComboSignal, 1);
  // Hold gets no click action here: it is made checkable below and answers through its toggled
  // signal, as Trigger does in the second bar.
  AddButtons(this, signals_bar,
             {{&ButtonAdd, "ButtonAdd", "&Add", "Show the signal named in the box", [this] { AddClick(); }},
              {&ButtonRemove, "ButtonRemove", "&Remove", "Take the selected row away", [this] { RemoveClick(); }},
              {&ButtonUp, "ButtonUp", "&Up", "Move the selected row up", [this] { MoveClick(-1); }},
              {&ButtonDown, "ButtonDown", "Do&wn", "Move the selected row down", [this] { MoveClick(1); }},
              {&ButtonHold, "ButtonHold", "&Hold", "Hold the view, or let it follow the machine"},
              {&ButtonZoomIn, "ButtonZoomIn", "Zoom &in", "Show half the time",
               [this] {
                 // Zooms about the middle, so both edges move alike: 0 to 2000000 becomes 500000
                 // to 1500000.
                 View.Zoom(0.5, (View.From() + View.To()) / 2);
                 Poll();
               }},
              {&ButtonZoomOut, "ButtonZoomOut", "Zoom &out", "Show twice the time",
               [this] {
                 View.Zoom(2, (View.From() + View.To()) / 2);
                 Poll();
               }},
              {&ButtonZoomAll, "ButtonZoomAll", "&Everything", "Show everything recorded", [this] {
                 View.ZoomAll();
                 Poll();
               }}});
  ButtonHold->setCheckable(true);

  auto* trigger_bar = new QHBoxLayout;
  auto* trigger_label = new QLabel("Trigger", this);
  trigger_label->setObjectName("LabelTrigger");
  trigger_bar->addWidget(trigger_label);
  ComboTrigger = new QComboBox(this);
  ComboTrigger->setObjectName("ComboTrigger");
  ComboTrigger->setToolTip("The bit or the message that triggers");
  ComboTrigger->setMinimumContentsLength(18);
  trigger_bar->addWidget(ComboTrigger, 1);
  ComboEdge = new QComboBox(this);
  ComboEdge->setObjectName("ComboEdge");
  ComboEdge->setToolTip("A bit triggers as it rises or as it falls; a message whenever it is posted");
  trigger_bar->addWidget(ComboEdge);
  auto* before_label = new QLabel("Before", this);
  before_label->setObjectName("LabelBefore");
  trigger_bar->addWidget(before_label);
  SpinBefore = new QSpinBox(this);
  SpinBefore->setObjectName("SpinBefore");
  SpinBefore->setRange(0, 100);
  SpinBefore->setValue(20);
  SpinBefore->setSuffix(" %");
  SpinBefore->setToolTip("The share of the view before the trigger");
  trigger_bar->addWidget(SpinBefore);
  AddButtons(this, trigger_bar,
             {{&ButtonTrigger, "ButtonTrigger", "&Trigger", "Run until the trigger comes, then hold"},
              {&ButtonExportView, "ButtonExportView", "Export &view...", "Write the view's records to a file",
               [this] { ExportClick(false); }},
              {&ButtonExportAll, "ButtonExportAll", "Export a&ll...", "Write every record still kept to a file",
               [this] { ExportClick(true); }},
              {&ButtonClose, "ButtonClose", "&Close", nullptr, [this] { close(); }}});
  ButtonTrigger->setCheckable(true);

  // The name is looked up at each call, so the plot picks up the names FillChoices builds later,
  // in another language for instance.
  Plot = new TTracePlot(View, [this](TTraceSignal signal) { return Text(Names().Name(signal)); });
  Plot->setObjectName("Plot");
  PanelPlot = new QScrollArea(this);
  PanelPlot->setObjectName("PanelPlot");
  PanelPlot->setWidgetResizable(true);
  // The scroll area takes ownership of the plot, which was made without a parent.
  PanelPlot->setWidget(Plot);
  LabelCursors = new QLabel(this);
  LabelCursors->setObjectName("LabelCursors");
  LabelState = new QLabel(this);
  LabelState->setObjectName("LabelState");
  auto* state_bar = new QHBoxLayout;
  state_bar->addWidget(LabelCursors, 1);
  LabelState->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  state_bar->addWidget(LabelState, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(signals_bar);
  layout->addLayout(trigger_bar);
  layout->addWidget(PanelPlot, 1);
  layout->addLayout(state_bar);
  resize(900, 560);

  connect(ButtonHold, &QPushButton::toggled, this, &TFormTrace::HoldToggled);
  connect(ButtonTrigger, &QPushButton::toggled, this, &TFormTrace::TriggerToggled);
  connect(ComboSignal->lineEdit(), &QLineEdit::returnPressed, this, &TFormTrace::AddClick);
  connect(Plot, &TTracePlot::ViewChanged, this, [this] {
    // The scope has changed already; unblocked, setChecked would enter HoldToggled and set off a
    // Poll.
    const QSignalBlocker quiet(ButtonHold);
    ButtonHold->setChecked(View.Holding());
    ShowState();
  });
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(kPollMs);
  connect(Timer1, &QTimer::timeout, this, &TFormTrace::Poll);
  PollWhileShown(this, Timer1);

  // The cursors' times and the state line are data, shown in the language by ShowState.
  new TvTranslator(this, {"LabelCursors", "LabelState"}, [this] {
    FillChoices();
    ShowState();
  });
  LoadChoices();
  FillChoices();
  ShowState();
  WindowLoaded(this);
  AddAppWindow(this);
}

TFormTrace::~TFormTrace() {
  // The trigger, edge and share controls save nothing when they are changed, so this catches what
  // was set since the last save.
  SaveChoices();
  // The sampler looks components up through the windows, which go after this one: from
  // now on it has none to look up.
  if (Sampler) Sampler->SetComponents({});
}

// There are no names before the first FillChoices, and each later one replaces them in place: do
// not keep the reference across a call that may refill, such as Poll.
const TTraceNames& TFormTrace::Names() const { return *SignalNames; }

// Rebuilds the names in the current language and both lists from the signals known now, then puts
// back what was typed and chosen.
void TFormTrace::FillChoices() {
  TTraceWords words;
  for (auto [word, source] :
       {std::pair{&words.Bit, "Bit"}, std::pair{&words.Post, "Post"}, std::pair{&words.Program, "Program"},
        std::pair{&words.Start, "Start"}, std::pair{&words.Measure, "Measure"}})
    *word = Translated(source).toStdString();
  for (std::string& counter : words.Counters) counter = Translated(Text(counter)).toStdString();
  SignalNames.emplace(Recorder, &Bits, Posts, words);
  const TTraceNames& names = *SignalNames;
  const QString typed = ComboSignal->currentText();
  const QVariant trigger = ComboTrigger->currentData();
  // The box is still empty on the first call and its index is -1, which becomes 0, the rising
  // edge.
  const int edge = std::max(0, ComboEdge->currentIndex());
  {
    const QSignalBlocker quiet_signal(ComboSignal), quiet_trigger(ComboTrigger), quiet_edge(ComboEdge);
    ComboSignal->clear();
    ComboTrigger->clear();
    for (const TTraceSignal& signal : TraceCandidates(View.History(), Posts)) {
      const QString name = Text(names.Name(signal));
      ComboSignal->addItem(name);
      // Each trigger item carries the signal's key, so the choice can be found again after its
      // shown name was translated anew.
      if (signal.Kind == TTraceKind::Bit || signal.Kind == TTraceKind::Post)
        ComboTrigger->addItem(name, QString::fromStdString(TraceSignalKey(signal, Recorder)));
    }
    ComboSignal->setCurrentText(typed);
    // findData gives -1 for a trigger no longer listed, and the first item is then chosen.
    ComboTrigger->setCurrentIndex(std::max(0, ComboTrigger->findData(trigger)));
    ComboEdge->clear();
    // The order matters: index 1 is taken as the falling edge when arming, saving and loading.
    ComboEdge->addItems({Translated("Rising"), Translated("Falling")});
    ComboEdge->setCurrentIndex(edge);
  }
}

bool TFormTrace::ShowSignal(const QString& text) {
  const std::optional<TTraceSignal> signal =
      FindTraceSignal(text.trimmed().toStdString(), TraceCandidates(View.History(), Posts), Names(), Bits, Recorder);
  // A component needs the sampler to read its values, so without one the name is refused like an
  // unknown one.
  if (!signal || (signal->Kind == TTraceKind::Component && !Sampler)) {
    Problem = Translated("No signal is named \"%1\"").arg(text);
    ShowState();
    return false;
  }
  Problem.clear();
  // A new signal goes to the end, so the last row is selected; for one already shown the selection
  // stays as it is.
  if (View.Show(*signal)) Plot->SelectRow(View.Shown().size() - 1);
  SampleComponents();
  SaveChoices();
  Poll();
  return true;
}

void TFormTrace::AddClick() { ShowSignal(ComboSignal->currentText()); }

void TFormTrace::RemoveClick() {
  const auto row = Plot->SelectedRow();
  if (!row) return;
  View.Hide(*row);
  // The row that moves up into the gap is selected, or the new last one: of three rows, removing
  // row 0 selects 0 and removing row 2 selects 1.
  Plot->SelectRow(View.Shown().empty() ? std::nullopt : std::optional(std::min(*row, View.Shown().size() - 1)));
  SampleComponents();
  SaveChoices();
  Poll();
}

void TFormTrace::MoveClick(int by) {
  const auto row = Plot->SelectedRow();
  if (!row) return;
  // Signed, so that moving row 0 up gives -1 and is turned down, where an unsigned index would
  // wrap round.
  const long to = static_cast<long>(*row) + by;
  if (to < 0 || to >= static_cast<long>(View.Shown().size())) return;
  View.Move(*row, static_cast<std::size_t>(to));
  Plot->SelectRow(static_cast<std::size_t>(to));
  SaveChoices();
  Poll();
}

void TFormTrace::HoldToggled(bool held) {
  View.SetHolding(held);
  if (!held && View.IsArmed()) return;
  Poll();
}

void TFormTrace::TriggerToggled(bool armed) {
  if (armed)
    ArmTrigger();
  else
    View.Disarm();
  // Saved whether or not arming succeeded, together with the edge and the share set by now.
  SaveChoices();
  Poll();
}

void TFormTrace::ArmTrigger() {
  const std::optional<TTraceSignal> signal =
      TraceSignalOfKey(ComboTrigger->currentData().toString().toStdString(), Recorder);
  if (!signal) {
    Problem = Translated("No trigger is chosen");
    // Unblocked, unchecking would enter TriggerToggled again from inside itself.
    const QSignalBlocker quiet(ButtonTrigger);
    ButtonTrigger->setChecked(false);
    ShowState();
    return;
  }
  Problem.clear();
  // An index other than 1 counts as rising, and 20 in the box becomes a share of 0.2.
  View.Arm({*signal, ComboEdge->currentIndex() != 1, SpinBefore->value() / 100.0});
  // Arm has set the view running, so Hold is released along with it.
  const QSignalBlocker quiet_trigger(ButtonTrigger), quiet_hold(ButtonHold);
  ButtonTrigger->setChecked(true);
  ButtonHold->setChecked(false);
  ShowState();
}

void TFormTrace::Poll() {
  // Read before Pull, which clears the armed state when the trigger fires; armed before and not
  // after means that it came.
  const bool armed = View.IsArmed();
  const std::size_t known = View.History().SignalCount();
  View.Pull();
  // Refilling rebuilds both lists and the names, so it is left out while the count stays the same.
  if (View.History().SignalCount() != known) FillChoices();
  // A trigger that came, or a zoom, holds the view.
  {
    const QSignalBlocker quiet_trigger(ButtonTrigger), quiet_hold(ButtonHold);
    if (armed && !View.IsArmed()) ButtonTrigger->setChecked(false);
    ButtonHold->setChecked(View.Holding());
  }
  ShowState();
  Plot->Refresh();
}

void TFormTrace::ShowState() {
  QStringList cursors;
  if (const auto a = View.Cursor(0)) cursors << "A " + SecondsText(*a);
  if (const auto b = View.Cursor(1)) cursors << "B " + SecondsText(*b);
  // The gap has a sign: A at 4000 and B at 1500 microseconds give -2.500 ms.
  if (const auto gap = View.CursorGap())
    cursors << "B - A " + QString::number(static_cast<double>(*gap) / 1000.0, 'f', 3) + " ms";
  LabelCursors->setText(cursors.join("    "));
  // The first that applies is shown. A problem covers all other states until a signal is shown or
  // a trigger armed with success; the trigger's time gives way to "Running" once the view is
  // released, though the scope still keeps it.
  QString state;
  if (!Problem.isEmpty())
    state = Problem;
  else if (View.IsArmed())
    state = Translated("Waiting for the trigger");
  else if (const auto fired = View.TriggeredAt(); fired && View.Holding())
    state = Translated("Triggered at %1").arg(SecondsText(*fired));
  else
    state = Translated(View.Holding() ? "Held" : "Running");
  LabelState->setText(state);
}

void TFormTrace::ExportClick(bool whole) {
  QString filter;
  QString file = QFileDialog::getSaveFileName(this, Translated("Export the trace"), "trace.csv",
                                              Translated("CSV (*.csv);;Value change dump (*.vcd)"), &filter);
  if (file.isEmpty()) return;
  // A name without a known ending gets that of the chosen filter: "run1" becomes "run1.vcd" under
  // the dump filter. This works in any language as long as the translated filter keeps its "vcd"
  // pattern.
  if (!IsTraceFileName(file.toStdString())) file += filter.contains("vcd") ? ".vcd" : ".csv";
  ExportTo(file, whole);
}

bool TFormTrace::ExportTo(const QString& file_name, bool whole) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::vector<TTraceRecord> records;
  // The whole export reads the recorder itself from position 0, hidden signals included, and
  // leaves the scope's reading position alone; the view's export takes the shown signals between
  // From and To.
  if (whole)
    Recorder.Read(0, records);
  else
    records = View.History().Records(View.Shown(), View.From(), View.To());
  const TTraceNames& names = Names();
  std::string error;
  const bool written = WriteTraceFile(
      file_name.toStdString(), records, [&names](TTraceSignal signal) { return names.Name(signal); }, error);
  // Restored before the message below, so that the operator does not answer it under a wait
  // cursor.
  QApplication::restoreOverrideCursor();
  if (!written)
    UserMessages().ShowMessage(Translated("The trace is not written to \"%1\": ").arg(file_name).toStdString() + error);
  return written;
}

// Hands the sampler the full list of shown components in place of the last one, so it has to
// follow each change in which rows are shown; a mere move does not need it.
void TFormTrace::SampleComponents() {
  if (!Sampler) return;
  std::vector<std::string> components;
  for (const TTraceSignal& signal : View.Shown())
    if (signal.Kind == TTraceKind::Component) components.push_back(Recorder.Name(signal.Index));
  Sampler->SetComponents(components);
}

// Stores keys instead of shown names, which change with the language; the rows' order is kept in
// the order of the keys.
void TFormTrace::SaveChoices() const {
  std::string keys;
  for (const TTraceSignal& signal : View.Shown())
    keys += (keys.empty() ? "" : std::string(kKeySeparator)) + TraceSignalKey(signal, Recorder);
  WriteSetting("", kSection, "Signals", keys);
  WriteSetting("", kSection, "Trigger", ComboTrigger->currentData().toString().toStdString());
  WriteSetting("", kSection, "TriggerEdge", ComboEdge->currentIndex() == 1 ? "falling" : "rising");
  WriteSetting("", kSection, "TriggerBefore", std::to_string(SpinBefore->value()));
}

void TFormTrace::LoadChoices() {
  std::vector<std::string> keys;
  SplitFields(ReadSetting("", kSection, "Signals", ""), kKeySeparator, keys);
  // A key that yields no signal is skipped, and Show turns down one that is listed twice.
  for (const std::string& key : keys)
    if (const auto signal = TraceSignalOfKey(key, Recorder)) View.Show(*signal);
  SampleComponents();
  // The trigger list must be filled before the saved key can be looked up in it.
  FillChoices();
  const QString trigger = Text(ReadSetting("", kSection, "Trigger", ""));
  ComboTrigger->setCurrentIndex(std::max(0, ComboTrigger->findData(trigger)));
  ComboEdge->setCurrentIndex(ReadSetting("", kSection, "TriggerEdge", "rising") == "falling" ? 1 : 0);
  int before = 20;
  // A text that is not a whole number leaves the box at its initial 20; a number outside 0 to 100
  // is brought to the nearer end by the box, 250 to 100.
  if (ReadWholeNumber(ReadSetting("", kSection, "TriggerBefore", ""), before)) SpinBefore->setValue(before);
}

}  // namespace sheetline
