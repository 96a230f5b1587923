/*
 * Takes the error log's entries on the GUI thread and shows them in a read-only list. A message to
 * Receiver makes the log handle it; the lines it hands to OnListLine gather in NewLines, and
 * AddWaitingLines moves them to the screen in slices. The constructor hooks the window to the log
 * and the destructor unhooks it, while showing and hiding tell the log whether the list is on
 * view.
 */
#include "ui/errorlog/errors_window.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/errorlog/error_log.h"
#include "ui/components/hand_over/queued_receiver.h"
#include "ui/components/painted/vparam.h"
#include "ui/components/persistence/save_pos.h"
#include "ui/components/windows/named_controls.h"
#include "ui/errorlog/error_comment_dialog.h"
#include "ui/errorlog/error_options_window.h"

namespace sheetline {
TErrors::TErrors(TErrorLog& log, QWidget* parent) : QWidget(parent, Qt::Window), Log(log) {
  setObjectName("Errors");
  setWindowTitle("Errors");
  new TSavePos(this);

  ErrorScreen = new QPlainTextEdit(this);
  ErrorScreen->setObjectName("ErrorScreen");
  ErrorScreen->setReadOnly(true);
  ErrorScreen->setLineWrapMode(QPlainTextEdit::NoWrap);
  ErrorScreen->setMaximumBlockCount(kMostListLines);
  ErrorScreen->setFont(QFont("Monospace"));

  CheckBoxErr = new QCheckBox("Show Errors", this);
  CheckBoxErr->setObjectName("CheckBoxErr");
  CheckBoxErr->setChecked(true);
  // Connected after setChecked, so the first state does not reach the log here; showEvent passes
  // it on.
  connect(CheckBoxErr, &QCheckBox::toggled, this, [this](bool checked) { Log.ListEnabled = checked; });

  ParamErrorLimit = new TvParam(this);
  ParamErrorLimit->setObjectName("ParamErrorLimit");
  ParamErrorLimit->SetCaption("Error limit");
  ParamErrorLimit->SetLabelWidth(70);
  ParamErrorLimit->SetDesim(0);
  ParamErrorLimit->MinValue = 1;
  ParamErrorLimit->MaxValue = 100000;
  ParamErrorLimit->SetValue(5);
  ParamErrorLimit->setMinimumSize(150, 24);
  ParamErrorLimit->AfterChange = [this](TCounter*, double& value) { Log.ErrorLimit = static_cast<int>(value); };

  auto* clear = NamedButton(this, "ButtonClear", "&Clear");
  connect(clear, &QPushButton::clicked, this, [this] {
    // Lines still waiting must go too, or they would turn up in the list just cleared.
    NewLines.clear();
    ErrorScreen->clear();
    Log.ClearList();
  });
  // Made here and not at the first click, so the categories load their stored switches even if the
  // options are never opened.
  OptionsWindow = new TFormErrorOpt(log, this);
  connect(NamedButton(this, "ButtonOptions", "&Options"), &QPushButton::clicked, this, [this] {
    OptionsWindow->show();
    OptionsWindow->raise();
  });
  auto* mark = NamedButton(this, "ButtonMark", "&Mark", "Marks a place to find again in the list");
  connect(mark, &QPushButton::clicked, this, [this] { Log.AddMark(); });
  connect(NamedButton(this, "ButtonComment", "Comm&ent"), &QPushButton::clicked, this, [] { AskErrorComment(); });
  connect(NamedButton(this, "ButtonClose", "Clo&se"), &QPushButton::clicked, this, &QWidget::close);

  auto* controls = new QHBoxLayout;
  controls->addWidget(CheckBoxErr);
  controls->addWidget(ParamErrorLimit);
  controls->addStretch(1);
  // The buttons are found by object name, so these names must match the ones given above.
  for (const char* name : {"ButtonClear", "ButtonOptions", "ButtonMark", "ButtonComment", "ButtonClose"})
    controls->addWidget(findChild<QPushButton*>(name));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ErrorScreen, 1);
  layout->addLayout(controls);
  resize(640, 320);
  WindowLoaded(this);
  Log.ErrorLimit = static_cast<int>(ParamErrorLimit->GetValue());

  Log.OnListLine = [this](const std::string& entry) { NewLines.append(QString::fromStdString(entry)); };
  Receiver = std::make_shared<TQueuedReceiver>(this, [this](int message, std::uint16_t, std::int32_t) {
    Log.HandleMessage(message);
    if (!NewLines.isEmpty()) AddWaitingLines();
  });
  // Comes last: from here on messages may arrive, and they need OnListLine and the list in place.
  Log.SetReceiver(Receiver);
}

TErrors::~TErrors() {
  // The receiver is shared and may outlive this window, so it is detached before anything its
  // handler uses is gone.
  Receiver->Detach();
  Log.SetReceiver(nullptr);
  Log.OnListLine = nullptr;
}

// Thousands of entries added at once would hold the GUI thread for a second: they go
// into the list a slice at a time, the rest on the next turn of the event loop. Lines
// the list would drop at once are not added at all.
void TErrors::AddWaitingLines() {
  // With 12300 lines waiting the oldest 2300 go, and the other 10000 take 20 turns of 500.
  if (NewLines.size() > kMostListLines) NewLines.remove(0, NewLines.size() - kMostListLines);
  const int slice = std::min<int>(NewLines.size(), kLinesPerTurn);
  if (slice == 0) return;
  ErrorScreen->appendPlainText(NewLines.mid(0, slice).join('\n'));
  NewLines.remove(0, slice);
  // New messages call this method too while a turn is pending; the flag keeps them from starting a
  // second chain of timers.
  if (!NewLines.isEmpty() && !MoreScheduled) {
    MoreScheduled = true;
    QTimer::singleShot(0, this, [this] {
      // Cleared before the call, so that the call can schedule the next turn.
      MoreScheduled = false;
      AddWaitingLines();
    });
  }
}

void TErrors::showEvent(QShowEvent* event) {
  Log.ShowList(CheckBoxErr->isChecked());
  QWidget::showEvent(event);
}

void TErrors::hideEvent(QHideEvent* event) {
  Log.HideList();
  QWidget::hideEvent(event);
}

}  // namespace sheetline
