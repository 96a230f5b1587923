#pragma once

#include <QDialog>

#include "ui/io/bit_properties.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;

namespace sheetline {

// "Bit properties": a bit's name (a standard name or a free one), its normal state,
// its input filter and how the card treats it.
class TFormAskBit : public QDialog {
  Q_OBJECT

 public:
  TFormAskBit(const TBitProperties& properties, const std::string& bit_nr);

  // What the controls hold now.
  TBitProperties Properties() const;

  QComboBox* EditName;
  QLabel* LabelNr;
  QGroupBox* RGState;
  QButtonGroup* StateButtons;
  QGroupBox* GroupBehaviour;
  QCheckBox* CheckBoxInverted;
  QCheckBox* CheckBoxSimulated;
  QCheckBox* CheckBoxHWInterrupt;
  QListWidget* RGFilter;

 private:
  TBitProperties Shown;
};

// Shows the dialog for the bit; on OK its answer goes into the bit, the card and the
// bit's name line. True on OK.
bool EditBitProperties(TIoBits& bits, int bit_nr);

}  // namespace sheetline
