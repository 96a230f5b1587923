/*
 * Ties a check box to one card bit in both directions: the poll writes the card's value into the
 * box through SetFromCard, and a click goes out through the toggled handler. The Updating flag
 * tells the two apart. ShowState and ShowModel remember what they last showed and restyle on a
 * change, and Describe joins both into one text for screen readers.
 */
#include "ui/io/io_bit_box.h"

#include <QMouseEvent>

#include "ui/components/language/translator.h"
#include "ui/io/bit_properties.h"
#include "ui/io/bit_properties_dialog.h"

namespace sheetline {
namespace {

const char* StateDescription(TeMust state) {
  switch (state) {
    case mustOff:
      return "must be off";
    case mustOn:
      return "must be on";
    case mustWaitOff:
      return "waited for to go off";
    case mustWaitOn:
      return "waited for to go on";
    default:
      return "";
  }
}

}  // namespace

TvIoBit::TvIoBit(QWidget* parent, TIoBits& bits, int bit_nr) : QCheckBox(parent), BitNr(bit_nr), Bits(bits) {
  setObjectName(QString("IoBit%1").arg(bit_nr));
  TrBitCaption();
  connect(this, &QCheckBox::toggled, this, [this](bool on) {
    if (!Updating) Bit().SetValue(on);
  });
}

void TvIoBit::TrBitCaption() {
  Bit().TrBitCaption();
  setText(QString::fromStdString(Bit().GetDisplayName()));
  setToolTip(QString::fromStdString(BitHint(Bit())));
}

void TvIoBit::SetFromCard(bool on) {
  // setChecked emits toggled before it returns, so the flag has to be set around it; otherwise a
  // poll that changes the box would write the bit to the card.
  Updating = true;
  setChecked(on);
  Updating = false;
}

TeMust TvIoBit::ShowState(std::string& report) {
  const TeMust state = Bit().CheckState(isChecked());
  // Comes before the early return, so a broken bit's number is reported at each call, also while
  // its colour stays the same.
  if (state == mustOff || state == mustOn) report += Bit().GetNrText() + " ";
  if (state == Shown) return state;
  Shown = state;
  const QColor color = StateColor();
  setStyleSheet(color.isValid() ? QString("QCheckBox { background-color: %1; }").arg(color.name()) : QString());
  Describe();
  return state;
}

void TvIoBit::ShowModel(TModelMark mark) {
  if (mark == Mark) return;
  Mark = mark;
  QFont shown = font();
  shown.setItalic(mark != TModelMark::None);
  shown.setBold(mark == TModelMark::Forced);
  setFont(shown);
  Describe();
}

// Said to screen readers beside the box's own checked state.
void TvIoBit::Describe() {
  QString description = StateDescription(Shown);
  const char* model = Mark == TModelMark::Forced   ? "forced, the machine model waits"
                      : Mark == TModelMark::Driven ? "driven by the machine model"
                                                   : "";
  if (*model) description += (description.isEmpty() ? "" : ", ") + Translated(model);
  setAccessibleDescription(description);
}

QColor TvIoBit::StateColor() const {
  switch (Shown) {
    case mustWaitOff:
    case mustWaitOn:
      return QColor(255, 255, 0);
    case mustOff:
    case mustOn:
      return QColor(255, 0, 0);
    default:
      return {};
  }
}

bool TvIoBit::EditProperties() {
  if (!EditBitProperties(Bits, BitNr)) return false;
  TrBitCaption();
  // The edit may have changed the required state, so the box is recoloured at once; this report is
  // dropped.
  std::string report;
  ShowState(report);
  return true;
}

void TvIoBit::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    EditProperties();
    return;
  }
  QCheckBox::mousePressEvent(event);
}

}  // namespace sheetline
