#pragma once

#include <QCheckBox>
#include <QColor>
#include <functional>
#include <string>

#include "core/io/io_bits.h"

namespace sheetline {

// One of the card's bits as a check box, "12 Motor on": checked while the bit is on.
// A click switches the bit on the card; a right click opens its properties. The box
// turns yellow while an awaited state is missing and red while a required one is broken.
class TvIoBit : public QCheckBox {
  Q_OBJECT

 public:
  TvIoBit(QWidget* parent, TIoBits& bits, int bit_nr);

  TIoBit& Bit() { return Bits.Bit(BitNr); }
  // The name and hint afresh, as the bit holds them (after a translation, after an edit).
  void TrBitCaption();
  // The box as the card shows it, without switching the bit back.
  void SetFromCard(bool on);
  // The colour of the state; the number of a broken required state goes into `report`.
  TeMust ShowState(std::string& report);
  // Yellow, red, or none (the window's own) for the state shown last.
  QColor StateColor() const;
  // A bit the machine model drives is shown in italics, one forced from here in bold
  // italics as well: a click on it forces it until the "Machine" window releases it.
  enum class TModelMark { None, Driven, Forced };
  void ShowModel(TModelMark mark);
  TModelMark ModelMark() const { return Mark; }
  // "Bit properties"; true when the operator confirmed.
  bool EditProperties();

  const int BitNr;
  bool Updating = false;

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  TIoBits& Bits;
  void Describe();

  TeMust Shown = mustDoC;
  TModelMark Mark = TModelMark::None;
};

}  // namespace sheetline
