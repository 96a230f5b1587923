/*
 * Shows one reusable keypad dialog and turns its clicks and key presses into actions on a
 * calculator, which holds all the arithmetic. AskNumber sets the password flag and calls Ask,
 * which creates the calculator, fills in the captions and runs the dialog modally. Meanwhile each
 * action passes through Act, which changes the calculator and then redraws entry, marks and OK
 * from its view. The calculator exists only while Ask runs, so handlers that need it do nothing at
 * other times. The caller's value is written only after an accepted outcome that is in range.
 */
#include "ui/components/painted/keypad_dialog.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/util/number_locale.h"
#include "core/util/number_text.h"
#include "ui/components/language/translator.h"
#include "ui/components/painted/counter.h"
#include "ui/components/persistence/ini_save.h"
#include "ui/components/persistence/save_pos.h"

namespace sheetline {
namespace {

// Big enough for a finger on a touch screen.
constexpr int kKeyWidth = 84;
// FitKeys takes 8 off this and 16 off the width, so the smallest key is 68 by 56.
constexpr int kKeyHeight = 64;
constexpr int kKeyCaptionMargin = 10;
constexpr int kOrigWidth = 96;
// Added to the measured text width when the caller's value needs more than kOrigWidth.
constexpr int kOrigMargin = 16;
constexpr int kEntryPointSize = 20;
constexpr int kSmallestEntryPointSize = 9;
// What a line edit keeps free on each side of its text.
constexpr int kEntryMargin = 3;

// The marks carry this text as their caption, and a click hands it back to SetStrVal, so it must
// stay readable there as a number.
QString LimitCaption(int decimals, double limit) {
  return QString::fromStdString(FormatDisplayNumber(decimals, limit));
}

}  // namespace

// The press is not passed on to QRadioButton, so a mark never toggles and stays checked as the
// constructor left it. Ctrl must be the only modifier for a lift: Ctrl+Shift with the right button
// does nothing.
void TLimitMark::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    emit Jump();
  } else if (event->button() == Qt::RightButton && event->modifiers() == Qt::ControlModifier) {
    emit Lift();
  }
  // Accepted for any button, so that a press without an effect does not travel on to the dialog.
  event->accept();
}

// Order matters in places: the keys get their font before FitKeys measures them, and the widgets
// exist before the translator and the saved position are attached to the window.
TFormNumerot::TFormNumerot(QWidget* parent) : QDialog(parent) {
  setObjectName("FormNumerot");
  setWindowTitle("Input");
  resize(420, 457);
  QFont key_font = font();
  key_font.setPointSize(16);
  key_font.setBold(true);

  LabelPrompt = new QLabel(this);
  LabelPrompt->setObjectName("LabelPrompt");
  LabelPrompt->setWordWrap(true);
  QFont prompt_font = font();
  prompt_font.setPointSize(12);
  prompt_font.setBold(true);
  LabelPrompt->setFont(prompt_font);

  CounterOrig = new TCounter(this);
  CounterOrig->setObjectName("CounterOrig");
  CounterOrig->SetColor(TCounter::ColorFromNumber(0x00FF00));
  CounterOrig->GetIni()->IniSection = "-";
  CounterOrig->setFixedSize(kOrigWidth, 40);
  QFont orig_font = font();
  orig_font.setPointSize(14);
  CounterOrig->setFont(orig_font);
  CounterOrig->setCursor(Qt::PointingHandCursor);
  CounterOrig->OnClick = [this](TCounter*) { Act([](TKeypadCalculator& c) { c.InitOrig(); }); };
  LabelTo = new QLabel("=>", this);
  LabelTo->setObjectName("LabelTo");
  // A QLabel has no click signal, so eventFilter catches the mouse release and does the same as a
  // click on CounterOrig.
  LabelTo->installEventFilter(this);
  EditLuku = new QLineEdit(this);
  EditLuku->setObjectName("EditLuku");
  EditLuku->setReadOnly(true);
  // Without focus here or on the buttons, typed keys reach keyPressEvent of the dialog instead of
  // a child widget.
  EditLuku->setFocusPolicy(Qt::NoFocus);
  EditLuku->setAlignment(Qt::AlignRight);
  QFont entry_font = font();
  entry_font.setPointSize(kEntryPointSize);
  entry_font.setBold(true);
  EditLuku->setFont(entry_font);
  EditLuku->setMinimumHeight(48);

  auto* spin_up = new QToolButton(this);
  spin_up->setArrowType(Qt::UpArrow);
  auto* spin_down = new QToolButton(this);
  spin_down->setArrowType(Qt::DownArrow);
  for (QToolButton* spin : {spin_up, spin_down}) {
    spin->setFocusPolicy(Qt::NoFocus);
    spin->setFixedSize(32, 24);
  }
  spin_up->setObjectName("SpinButtonLukuUp");
  spin_down->setObjectName("SpinButtonLukuDown");
  connect(spin_up, &QToolButton::clicked, this, [this] { Act([](TKeypadCalculator& c) { c.Spin(1); }); });
  connect(spin_down, &QToolButton::clicked, this, [this] { Act([](TKeypadCalculator& c) { c.Spin(-1); }); });

  ErrorOver = new TLimitMark("Over", this);
  ErrorOver->setObjectName("ErrorOver");
  ErrorUnder = new TLimitMark("Under", this);
  ErrorUnder->setObjectName("ErrorUnder");
  for (TLimitMark* mark : {ErrorOver, ErrorUnder}) {
    mark->setFocusPolicy(Qt::NoFocus);
    mark->setChecked(true);
    // Radio buttons under one parent uncheck each other by default. With this off, both marks can
    // stay checked.
    mark->setAutoExclusive(false);
    mark->setStyleSheet("QRadioButton { color: #c00000; font-weight: bold; font-size: 12pt; }");
    mark->setMinimumHeight(22);
    // The row keeps its layout when a mark comes and goes.
    QSizePolicy policy = mark->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    mark->setSizePolicy(policy);
    mark->setCursor(Qt::PointingHandCursor);
  }
  // The caption is read at the moment of the click, so the jump goes to the limit of the question
  // open then.
  connect(ErrorOver, &TLimitMark::Jump, this,
          [this] { Act([text = ErrorOver->text().toStdString()](TKeypadCalculator& c) { c.SetStrVal(text); }); });
  connect(ErrorUnder, &TLimitMark::Jump, this,
          [this] { Act([text = ErrorUnder->text().toStdString()](TKeypadCalculator& c) { c.SetStrVal(text); }); });
  // A lifted limit lives in the calculator, and Ask builds a new one, so the next question has its
  // limits back.
  connect(ErrorOver, &TLimitMark::Lift, this, [this] { Act([](TKeypadCalculator& c) { c.DropHigh(); }); });
  connect(ErrorUnder, &TLimitMark::Lift, this, [this] { Act([](TKeypadCalculator& c) { c.DropLow(); }); });

  // Why "OK" is not there, while it is not.
  LabelWhy = new QLabel(this);
  LabelWhy->setObjectName("LabelWhy");
  LabelWhy->setWordWrap(true);
  LabelWhy->setAlignment(Qt::AlignCenter);
  LabelWhy->setStyleSheet("QLabel { color: #c00000; }");
  QSizePolicy why_policy = LabelWhy->sizePolicy();
  // The hidden label keeps its room, so the keys do not move under the finger when the reason
  // appears.
  why_policy.setRetainSizeWhenHidden(true);
  LabelWhy->setSizePolicy(why_policy);

  auto* spins = new QVBoxLayout;
  spins->setSpacing(0);
  spins->addWidget(spin_up);
  spins->addWidget(spin_down);
  auto* input_row = new QHBoxLayout;
  input_row->addWidget(CounterOrig);
  input_row->addWidget(LabelTo);
  input_row->addWidget(EditLuku, 1);
  input_row->addLayout(spins);
  // The limits below the entry, the lowest on the left: the entry keeps the width.
  auto* marks = new QHBoxLayout;
  marks->addWidget(ErrorUnder);
  marks->addStretch(1);
  marks->addWidget(ErrorOver);

  auto* keys = new QGridLayout;
  keys->setSpacing(6);
  // Laid out row by row from the top: i = 4 is the digit 5, placed in row 1, column 1.
  const char* digits = "789456123";
  for (int i = 0; i < 9; ++i) {
    const int digit = digits[i] - '0';
    keys->addWidget(AddKey(QString::number(digit), [this, digit] { Act([digit](auto& c) { c.Number(digit); }); }),
                    i / 3, i % 3);
  }
  keys->addWidget(AddKey("0", [this] { Act([](auto& c) { c.Number(0); }); }), 3, 0);
  keys->addWidget(AddKey("+/-", [this] { Act([](auto& c) { c.ChangeSign(); }); }), 3, 1);
  // The caption follows the number locale, while the keyboard takes both point and comma.
  keys->addWidget(AddKey(QString(NumberLocale().DecimalSeparator), [this] { Act([](auto& c) { c.Decimal(); }); }), 3,
                  2);
  // One operator per row in column 3, from "/" at the top to "+" at the bottom. The caption
  // character is also what Oper receives.
  const char* operators = "/x-+";
  for (int i = 0; i < 4; ++i) {
    const char op = operators[i];
    keys->addWidget(AddKey(QString(op), [this, op] { Act([op](auto& c) { c.Oper(op); }); }), i, 3);
  }
  ButtonCancel = AddKey("Cancel", [this] { reject(); });
  ButtonCancel->setObjectName("ButtonCancel");
  keys->addWidget(ButtonCancel, 0, 4);
  keys->addWidget(AddKey("<=", [this] { Act([](auto& c) { c.BS(); }); }), 1, 4);
  keys->addWidget(AddKey("=", [this] { Act([](auto& c) { c.CalcResult(); }); }), 2, 4);
  ButtonOK = AddKey("OK", [this] {
    if (Calculator && Calculator->Outcome().InRange()) accept();
  });
  ButtonOK->setObjectName("ButtonOK");
  ButtonOK->setStyleSheet("QPushButton { background: #2e7d32; color: white; }");
  keys->addWidget(ButtonOK, 3, 4);
  // Only QPushButton is matched, so the spin arrows, which are QToolButton, keep their own font.
  for (QPushButton* button : findChildren<QPushButton*>()) button->setFont(key_font);
  FitKeys();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(LabelPrompt);
  layout->addLayout(input_row);
  layout->addLayout(marks);
  layout->addWidget(LabelWhy);
  layout->addLayout(keys, 1);

  new TSavePos(this);
  WindowLoaded(this);
  // The question is the caller's, translated as it is asked; the entry is data.
  new TvTranslator(this, {"LabelPrompt"}, [this] { FitKeys(); });
  // A new width changes how much text fits, so eventFilter refits the entry on each resize.
  EditLuku->installEventFilter(this);
}

QPushButton* TFormNumerot::AddKey(const QString& caption, const std::function<void()>& action) {
  auto* button = new QPushButton(caption, this);
  button->setFocusPolicy(Qt::NoFocus);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // Push buttons in a dialog are auto-default unless told otherwise. Enter is left to
  // keyPressEvent, which presses only OK.
  button->setAutoDefault(false);
  connect(button, &QPushButton::clicked, this, action);
  return button;
}

// Computed afresh each time, so a column can also shrink after a change of language. A caption 100
// pixels wide gives a minimum of 120; one of 30 gives 50, which is raised to 68.
void TFormNumerot::FitKeys() {
  // A key is big enough for a finger, and a longer caption (a translation) widens its
  // column rather than touch the key's edges.
  for (QPushButton* key : findChildren<QPushButton*>())
    key->setMinimumSize(
        std::max(kKeyWidth - 16, key->fontMetrics().horizontalAdvance(key->text()) + 2 * kKeyCaptionMargin),
        kKeyHeight - 8);
}

// Anything that changes the calculator should go through here, otherwise the display falls behind
// it.
void TFormNumerot::Act(const std::function<void(TKeypadCalculator&)>& action) {
  if (!Calculator) return;
  action(*Calculator);
  ShowEntry();
}

void TFormNumerot::ShowEntry() {
  if (!Calculator) return;
  const TKeypadCalculator::TView view = Calculator->View();
  const QString text = QString::fromStdString(view.EditText);
  // One star for each character, sign and decimal separator included: "-12" shows as "***". The
  // text must be set before FitEntry, which measures it, and before the selection, which setText
  // clears.
  EditLuku->setText(Password ? QString(text.size(), '*') : text);
  FitEntry();
  if (view.Selected)
    EditLuku->selectAll();
  else
    EditLuku->deselect();
  ErrorOver->setVisible(view.OverVisible);
  ErrorUnder->setVisible(view.UnderVisible);
  if (view.OverVisible)
    SetTranslatedText(LabelWhy, "Over the highest value: OK takes a value within the limits");
  else if (view.UnderVisible)
    SetTranslatedText(LabelWhy, "Under the lowest value: OK takes a value within the limits");
  LabelWhy->setVisible(!view.OkVisible);
  // This also governs the Enter key, since keyPressEvent looks at whether the button is visible.
  ButtonOK->setVisible(view.OkVisible);
}

// Starts from the largest size on every call, so the font grows back when the text gets shorter.
// If nothing fits, the smallest size stays.
void TFormNumerot::FitEntry() {
  // The whole text, however long: the font gives way, down to a size still read at a glance.
  QFont font = EditLuku->font();
  const int room = EditLuku->contentsRect().width() - 2 * kEntryMargin;
  for (int size = kEntryPointSize; size >= kSmallestEntryPointSize; --size) {
    font.setPointSize(size);
    if (QFontMetrics(font).horizontalAdvance(EditLuku->text()) <= room) break;
  }
  if (font != EditLuku->font()) EditLuku->setFont(font);
}

// Uses the same measure as FitEntry, and the two must stay in step. After a fit it is false only
// when the text is too wide even at the smallest size.
bool TFormNumerot::EntryShownWhole() const {
  return QFontMetrics(EditLuku->font()).horizontalAdvance(EditLuku->text()) <=
         EditLuku->contentsRect().width() - 2 * kEntryMargin;
}

// One question at a time, as the dialog holds a single calculator. On Cancel or Escape the value
// is left untouched and the result is false.
bool TFormNumerot::Ask(const QString& prompt, double& value, int decimals, double low, double high) {
  Calculator.emplace(value, decimals, low, high);
  CounterOrig->SetDesim(decimals);
  CounterOrig->SetValue(value);
  // The caller's value whole, whatever its limits.
  CounterOrig->setFixedWidth(std::max(kOrigWidth, CounterOrig->fontMetrics().horizontalAdvance(
                                                      LimitCaption(decimals, value)) + kOrigMargin));
  ErrorOver->setText(LimitCaption(decimals, high));
  ErrorUnder->setText(LimitCaption(decimals, low));
  LabelPrompt->setText(Translated(prompt) + "\n" +
                       Translated("From %1 to %2").arg(LimitCaption(decimals, low), LimitCaption(decimals, high)));
  ShowEntry();
  bool confirmed = false;
  // Should the dialog be accepted with an outcome out of range, it opens again with the same
  // calculator and nothing typed is lost. A rejection ends the loop.
  while (exec() == QDialog::Accepted) {
    if (Calculator->Outcome().InRange()) {
      value = Calculator->Outcome().CurrentValue();
      confirmed = true;
      break;
    }
  }
  Calculator.reset();
  return confirmed;
}

// Ask has already drawn the entry, but the field gets its real width only when laid out, so the
// font is fitted again here.
void TFormNumerot::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ShowEntry();
}

// The filter only watches: it swallows nothing itself and leaves the result to QDialog.
bool TFormNumerot::eventFilter(QObject* watched, QEvent* event) {
  if (watched == EditLuku && event->type() == QEvent::Resize) FitEntry();
  if (watched == LabelTo && event->type() == QEvent::MouseButtonRelease)
    Act([](TKeypadCalculator& c) { c.InitOrig(); });
  return QDialog::eventFilter(watched, event);
}

void TFormNumerot::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const QString text = event->text();
  // Zero when the key gives no text, such as an arrow, or a character outside Latin-1. Named keys
  // are tested first because Enter and Backspace carry a control character as text too.
  const char c = text.size() == 1 ? text.at(0).toLatin1() : 0;
  if (key == Qt::Key_Escape) {
    reject();
  } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // While OK is hidden, Enter is dropped and the dialog stays open.
    if (ButtonOK->isVisible()) ButtonOK->click();
  } else if (key == Qt::Key_Backspace) {
    Act([](TKeypadCalculator& calc) { calc.BS(); });
  } else if (key == Qt::Key_Delete || c == 127) {
    Act([](TKeypadCalculator& calc) { calc.InitOrig(); });
  } else if (c >= '0' && c <= '9') {
    Act([digit = c - '0'](TKeypadCalculator& calc) { calc.Number(digit); });
  } else if (c == '.' || c == ',') {
    Act([](TKeypadCalculator& calc) { calc.Decimal(); });
  } else if (cDesim::IsOperator(c)) {
    Act([c](TKeypadCalculator& calc) { calc.Oper(c); });
  } else if (c == '=') {
    Act([](TKeypadCalculator& calc) { calc.CalcResult(); });
  }
  // QDialog's own handler is never called, so its treatment of Enter and Escape does not run a
  // second time, and unknown keys stop here.
  event->accept();
}

namespace {

// The one keypad of the application, made at the first question: a number component's
// click knows only its widget.
TFormNumerot& KeypadDialog() {
  // No owner; it goes when the application quits, and its position is saved then.
  static TFormNumerot* dialog = [] {
    auto* made = new TFormNumerot;
    if (QCoreApplication* application = QCoreApplication::instance())
      QObject::connect(application, &QCoreApplication::aboutToQuit, made, &QObject::deleteLater);
    return made;
  }();
  return *dialog;
}

}  // namespace

// To be called from the GUI thread, and it blocks until the dialog closes. The flag is set before
// Ask, which draws the entry at once, and cleared afterwards because the dialog is shared and Ask
// does not touch it.
bool AskNumber(const QString& prompt, double& value, int decimals, double low, double high, bool password) {
  TFormNumerot& dialog = KeypadDialog();
  dialog.SetPassword(password);
  const bool confirmed = dialog.Ask(prompt, value, decimals, low, high);
  dialog.SetPassword(false);
  return confirmed;
}

}  // namespace sheetline
