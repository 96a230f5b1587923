/*
 * Lets the operator edit one bit's properties in a dialog that works on a copy. EditBitProperties
 * reads the bit into a struct, the constructor fills the controls from it, and only after OK does
 * Properties turn the controls back into a struct for ApplyBitProperties. Cancelling therefore
 * leaves the bit as it was. List positions serve directly as values for the normal state and the
 * filter.
 */
#include "ui/io/bit_properties_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/components/language/translator.h"
#include "ui/components/persistence/save_pos.h"
#include "ui/dialogs/dialog_buttons.h"

namespace sheetline {

TFormAskBit::TFormAskBit(const TBitProperties& properties, const std::string& bit_nr) : Shown(properties) {
  setObjectName("FormAskBit");
  setWindowTitle("Bit properties");
  auto* save_pos = new TSavePos(this);
  save_pos->setObjectName("SavePos1");

  LabelNr = MakeLabel(this, "LabelNr", bit_nr.c_str());
  EditName = new QComboBox(this);
  EditName->setObjectName("EditName");
  EditName->setEditable(true);
  EditName->setMinimumWidth(220);
  for (const std::string& name : properties.StandardNames) EditName->addItem(QString::fromStdString(name));
  // Needed for -1 too: an empty combo box makes its first added item current, and -1 undoes that.
  // The free name is then put into the edit field, as it has no list entry.
  EditName->setCurrentIndex(properties.PosIndex);
  if (properties.PosIndex < 0) EditName->setEditText(QString::fromStdString(properties.Name));

  RGState = new QGroupBox("Normal State", this);
  RGState->setObjectName("RGState");
  RGState->setToolTip("State where the IObit should normally be.  If wait on/off, does not stop process, just waits.");
  StateButtons = new QButtonGroup(this);
  auto* states = new QVBoxLayout(RGState);
  for (std::size_t i = 0; i < MustLabels().size(); ++i) {
    auto* button = new QRadioButton(QString::fromStdString(MustLabels()[i]), RGState);
    button->setObjectName(QString("RGState%1").arg(i));
    // The id is the label's position, which is also the TeMust value; Properties casts it straight
    // back.
    StateButtons->addButton(button, static_cast<int>(i));
    states->addWidget(button);
  }
  // The state must have a label, since button() gives null for an unknown id.
  StateButtons->button(properties.MustBeOn)->setChecked(true);

  GroupBehaviour = new QGroupBox("Behaviour", this);
  GroupBehaviour->setObjectName("GroupBehaviour");
  GroupBehaviour->setToolTip("How bit is behaving");
  auto* behaviour = new QVBoxLayout(GroupBehaviour);
  const auto add_check = [&](const char* name, const char* caption, const char* hint, bool checked) {
    auto* box = new QCheckBox(caption, GroupBehaviour);
    box->setObjectName(name);
    box->setToolTip(hint);
    box->setChecked(checked);
    behaviour->addWidget(box);
    return box;
  };
  CheckBoxInverted = add_check("CheckBoxInverted", "&Inverted", "Is bit inverted or not", properties.Inverted);
  CheckBoxSimulated = add_check("CheckBoxSimulated", "&Simulated", "Is bit just simulated, not read form real hardware",
                                properties.Simulated);
  CheckBoxHWInterrupt =
      add_check("CheckBoxHWInterrupt", "&HW Interrupt", "Use hardware interrupt", properties.HWInterrupt);
  // Only the operator's access is blocked. The box keeps its check mark, so Properties returns the
  // stored setting unchanged.
  CheckBoxHWInterrupt->setEnabled(properties.HWInterruptPossible);

  auto* filter_label = MakeLabel(this, "LabelFilter", "Filter time");
  RGFilter = new QListWidget(this);
  RGFilter->setObjectName("RGFilter");
  RGFilter->setToolTip("How long filter is used before change is accepted");
  // The list's entries are the dialog's own texts ("0= no filter"), not data.
  for (const std::string& label : FilterLabels()) RGFilter->addItem(Translated(QString::fromStdString(label)));
  // A filter number without an entry leaves no row selected; Properties then falls back on the
  // number the dialog was opened with.
  RGFilter->setCurrentRow(properties.Filter);
  RGFilter->setMinimumWidth(110);

  const TOkCancel buttons = MakeOkCancel(this);
  auto* layout = new QGridLayout(this);
  layout->addWidget(LabelNr, 0, 0);
  layout->addWidget(EditName, 0, 1, 1, 3);
  // Spans two rows, so that the filter's label and list fit beside it.
  layout->addWidget(RGState, 1, 0, 2, 2);
  layout->addWidget(filter_label, 1, 2, 1, 2);
  layout->addWidget(RGFilter, 2, 2, 2, 2);
  layout->addWidget(GroupBehaviour, 3, 0, 1, 2);
  layout->addWidget(buttons.Ok, 4, 2);
  layout->addWidget(buttons.Cancel, 4, 3);
  WindowLoaded(this);
}

TBitProperties TFormAskBit::Properties() const {
  // Starting from the copy carries over what no control edits: the standard names and whether an
  // interrupt is possible.
  TBitProperties properties = Shown;
  const QString text = EditName->currentText();
  // A standard name is one chosen from the list; anything typed is a free name.
  properties.PosIndex = EditName->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
  // The text alone decides the index above: a typed name equal to an entry, case included, counts
  // as standard, while "motor" against an entry "Motor" gives -1. Where entries repeat, the first
  // match wins.
  properties.Name = text.toStdString();
  properties.Inverted = CheckBoxInverted->isChecked();
  properties.MustBeOn = static_cast<TeMust>(StateButtons->checkedId());
  properties.Simulated = CheckBoxSimulated->isChecked();
  properties.Filter = RGFilter->currentRow() < 0 ? Shown.Filter : RGFilter->currentRow();
  properties.HWInterrupt = CheckBoxHWInterrupt->isChecked();
  return properties;
}

bool EditBitProperties(TIoBits& bits, int bit_nr) {
  TFormAskBit dialog(ReadBitProperties(bits, bit_nr), bits.Bit(bit_nr).GetNrText());
  if (!RunAtMouse(dialog)) return false;
  // Every property is written back, not just the edited ones, so a change made to the bit
  // elsewhere while the dialog was open is overwritten.
  ApplyBitProperties(bits, bit_nr, dialog.Properties());
  return true;
}

}  // namespace sheetline
