/*
 * Edits a lamp's colours and blink rate on a working copy. Prepare fills the copy from the lamp,
 * clicks and typing change it through TLedColorChoice, and ShowChoice then repaints the samples
 * and the preview from it. The lamp itself is touched in Apply, which EditLed calls after OK, so
 * Cancel has nothing to undo. Each lamp's Tag tells the click handlers which sample or palette
 * place was meant.
 */
#include "ui/components/painted/led_color_dialog.h"

#include <QColorDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "ui/components/painted/counter.h"
#include "ui/components/painted/rnd_led.h"

namespace sheetline {
namespace {

// Where the samples stand; the palette's two rows are above them.
constexpr int kLedLeft = 60;
constexpr int kOnTop = 60;
constexpr int kRowStep = 24;
constexpr int kPreviewLeft = 100;
constexpr int kPaletteStep = TvRndLed::kSize + 4;

// Red goes into the lowest byte, the reverse of QRgb: pure red gives 0x0000FF and pure blue
// 0xFF0000.
unsigned ColorNumber(const QColor& color) {
  return static_cast<unsigned>(color.red()) | static_cast<unsigned>(color.green()) << 8 |
         static_cast<unsigned>(color.blue()) << 16;
}

TvRndLed* DialogLed(QWidget* dialog, const char* name, int tag, int top) {
  auto* led = new TvRndLed(dialog);
  led->setObjectName(name);
  led->IniName = "-";
  // Without this a right click on a lamp of the dialog would open another colour dialog.
  led->AllowEdit = false;
  led->Tag = tag;
  // The QStringLiteral makes this a comparison of text; two plain char pointers would be compared
  // by address.
  led->move(name == QStringLiteral("vRndLedBlink") ? kPreviewLeft : kLedLeft, top);
  return led;
}

QLabel* Label(QWidget* dialog, const QString& text, int top) {
  auto* label = new QLabel(text, dialog);
  label->setGeometry(10, top - 1, 48, 17);
  return label;
}

}  // namespace

// Chosen starts with default colours so that it is never null: the handlers and ShowChoice use it
// without a check, even before Prepare.
TFormRndLedColor::TFormRndLedColor(QWidget* parent) : QDialog(parent), Chosen(new TLedColorChoice({})) {
  setObjectName("FormRndLedColor");
  setWindowTitle("Led Color");
  Label(this, "on", kOnTop);
  Label(this, "off", kOnTop + kRowStep);
  Label(this, "neg", kOnTop + 2 * kRowStep);
  vRndLedOn = DialogLed(this, "vRndLedOn", TLedColorChoice::kOn, kOnTop);
  vRndLedOff = DialogLed(this, "vRndLedOff", TLedColorChoice::kOff, kOnTop + kRowStep);
  vRndLedNeg = DialogLed(this, "vRndLedNeg", TLedColorChoice::kNeg, kOnTop + 2 * kRowStep);
  vRndLedBlink = DialogLed(this, "vRndLedBlink", TLedColorChoice::kPreview, kOnTop + kRowStep / 2);
  for (TvRndLed* led : {vRndLedOn, vRndLedOff, vRndLedNeg, vRndLedBlink}) {
    led->OnClick = [this](TvRndLed* clicked) { Select(clicked); };
    // The preview stands for three colours at once, so it has no single one to offer the chooser.
    if (led != vRndLedBlink) led->OnDblClick = [this](TvRndLed* sample) { ChooseColor(sample); };
    led->SetValue(1);
  }
  auto* rate_label = new QLabel("&Blinkrate", this);
  rate_label->setGeometry(10, kOnTop + 3 * kRowStep + 4, 60, 20);
  EditRate = new QLineEdit("1000", this);
  EditRate->setObjectName("EditRate");
  EditRate->setGeometry(74, kOnTop + 3 * kRowStep + 2, 70, 24);
  rate_label->setBuddy(EditRate);
  // Connected after the field got its first text, so the handler runs for later changes only. Each
  // keystroke goes to the preview at once.
  connect(EditRate, &QLineEdit::textChanged, this, [this](const QString& text) {
    Chosen->SetRateText(text.toStdString());
    ShowChoice();
  });
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("ButtonOK");
  ok->setDefault(true);
  ok->setGeometry(160, kOnTop, 75, 26);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("ButtonCancel");
  cancel->setGeometry(160, kOnTop + 32, 75, 26);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  setFixedSize(250, kOnTop + 4 * kRowStep + 16);
}

void TFormRndLedColor::Prepare(const TvRndLed& target) {
  TLedColors colors;
  colors.IntBlinkRate = target.GetIntBlinkRate();
  colors.On = target.GetLedOnRealColor();
  colors.Off = target.GetLedOffRealColor();
  colors.Neg = target.GetLedNegRealColor();
  // The new choice must be in place before setText: a changed text fires textChanged, which writes
  // the rate into Chosen. An unchanged text fires nothing, hence the separate ShowChoice below.
  Chosen = std::make_unique<TLedColorChoice>(colors);
  EditRate->setText(QString::number(colors.IntBlinkRate));
  ShowChoice();
}

void TFormRndLedColor::EditLed(TvRndLed& target) {
  Prepare(target);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  move(screen.center() - rect().center());
  if (exec() == QDialog::Accepted) Apply(target);
}

void TFormRndLedColor::Apply(TvRndLed& target) const {
  const TLedColors& chosen = Chosen->Preview;
  // The rate goes first because a colour setter that writes the settings entry writes the lamp's
  // current rate along with it.
  target.SetIntBlinkRate(chosen.IntBlinkRate);
  target.SetLedOnRealColor(chosen.On);
  target.SetLedOffRealColor(chosen.Off);
  target.SetLedNegRealColor(chosen.Neg);
}

// Each showing starts with the preview selected. The palette is built at the first showing and
// kept; the empty check prevents a second set of lamps on top of it.
void TFormRndLedColor::showEvent(QShowEvent* event) {
  Select(vRndLedBlink);
  if (Palette.empty()) BuildPalette();
  QDialog::showEvent(event);
}

// Row 0 shows the eight on colours, row 1 the eight off colours.
void TFormRndLedColor::BuildPalette() {
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < static_cast<int>(kLedOnPalette.size()); ++i) {
      auto* led = new TvRndLed(this);
      led->setObjectName(QString("vRndLedPalette%1").arg(i + 100 * row));
      led->IniName = "-";
      led->AllowEdit = false;
      led->AutoSelectColor = false;
      led->SetLedOnColor(i);
      led->SetLedOffColor(i);
      led->SetLedOn(row == 0);
      // Index and row share one number: place 3 of the off row is 103, which PickPalette splits
      // with % 100 and / 100.
      led->Tag = i + 100 * row;
      led->move(10 + i * kPaletteStep, 8 + row * kPaletteStep);
      led->OnClick = [this](TvRndLed* clicked) { PickPalette(clicked); };
      // Qt does not show children added to a window that is already visible, and the palette is
      // built from showEvent.
      led->show();
      Palette.push_back(led);
    }
}

void TFormRndLedColor::Select(TvRndLed* led) {
  Chosen->Select(led->Tag);
  // The preview stands beside the selected sample; selected itself, between on and off.
  const int top = led == vRndLedBlink ? kOnTop + kRowStep / 2 : led->y();
  vRndLedBlink->move(kPreviewLeft, top);
  ShowChoice();
}

void TFormRndLedColor::PickPalette(TvRndLed* led) {
  Chosen->PickPalette(led->Tag % 100, led->Tag / 100);
  ShowChoice();
}

// The sample is selected first because SetSelectedColor writes to whichever sample is selected. A
// cancelled chooser returns an invalid colour, which leaves the colours alone but keeps the new
// selection.
void TFormRndLedColor::ChooseColor(TvRndLed* sample) {
  Select(sample);
  const QColor chosen = QColorDialog::getColor(TCounter::ColorFromNumber(Chosen->SampleColor(sample->Tag)), this,
                                               "Led Color", QColorDialog::DontUseNativeDialog);
  if (!chosen.isValid()) return;
  Chosen->SetSelectedColor(ColorNumber(chosen));
  ShowChoice();
}

// Samples are lit in the colour they stand for; the preview shows all three as chosen.
void TFormRndLedColor::ShowChoice() {
  for (TvRndLed* sample : {vRndLedOn, vRndLedOff, vRndLedNeg}) {
    // LightColor takes Neg for values of 0 and below and On above that, so setting both shows the
    // sample's colour in either case.
    sample->SetLedOnRealColor(Chosen->SampleColor(sample->Tag));
    sample->SetLedNegRealColor(Chosen->SampleColor(sample->Tag));
  }
  const TLedColors& preview = Chosen->Preview;
  vRndLedBlink->SetLedOnRealColor(preview.On);
  vRndLedBlink->SetLedOffRealColor(preview.Off);
  vRndLedBlink->SetLedNegRealColor(preview.Neg);
  // An unchanged rate returns early in the lamp, so picking a colour does not restart the
  // preview's blinking.
  vRndLedBlink->SetIntBlinkRate(preview.IntBlinkRate);
  vRndLedBlink->SetValue(Chosen->PreviewValue);
}

}  // namespace sheetline
