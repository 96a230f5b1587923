#pragma once

#include <QDialog>
#include <vector>

#include "ui/components/painted/led_color_choice.h"

class QLineEdit;

namespace sheetline {

class TvRndLed;

// "Led Color": the three colours and the blink rate of a lamp, chosen from a palette
// or the colour chooser, with a preview that blinks as the lamp will.
class TFormRndLedColor : public QDialog {
  Q_OBJECT

 public:
  explicit TFormRndLedColor(QWidget* parent = nullptr);

  // Shows the dialog for the lamp; OK gives it the chosen rate and colours.
  void EditLed(TvRndLed& target);
  // Before it is shown: the choice starts from the lamp.
  void Prepare(const TvRndLed& target);
  // OK: the lamp takes the rate, then the colours (each one that changes is saved).
  void Apply(TvRndLed& target) const;

  const TLedColorChoice& Choice() const { return *Chosen; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildPalette();
  void Select(TvRndLed* led);
  void PickPalette(TvRndLed* led);
  void ChooseColor(TvRndLed* sample);
  void ShowChoice();

  std::unique_ptr<TLedColorChoice> Chosen;
  TvRndLed* vRndLedOn;
  TvRndLed* vRndLedOff;
  TvRndLed* vRndLedNeg;
  TvRndLed* vRndLedBlink;
  QLineEdit* EditRate;
  std::vector<TvRndLed*> Palette;
};

}  // namespace sheetline
