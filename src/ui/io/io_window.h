#pragma once

#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "core/io/io_bits.h"
#include "core/plant/plant_status.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;

namespace sheetline {

class TCounter;
class TCounters;
class TFormCounters;
class TMachineModel;
class TSavePos;
class TvIoBit;
class TvRndLed;

// "Input/Output": the card's 48 bits as check boxes, the encoder counter's value and
// speed, the counters' zeroing, the simulation of all bits and the Counters window.
class TFormIO : public QWidget {
  Q_OBJECT

 public:
  // Shows `bits` and `counters`, which outlive the window, and edits the bits' names;
  // opens the station's `trace` window (none: the station does not record); shows the
  // state of the station's link to the `plant` while there is one; opens the `machine`
  // window and marks the bits the `model` drives (none: no model runs).
  TFormIO(TIoBits& bits, TCounters& counters, QWidget* owner = nullptr, QWidget* trace = nullptr,
          const TPlantStatus* plant = nullptr, const TMachineModel* model = nullptr, QWidget* machine = nullptr);
  // The name file is the station's to write as it ends (or "&Close"'s).
  ~TFormIO() override;

  const std::vector<std::string>& NameLines() const { return Bits.OrigNames; }
  // A name that is not found gives bit 0.
  int BitIndexOf(const std::string& text) const { return Bits.IndexOfName(text, false); }
  TIoBits& IoBits() { return Bits; }
  TvIoBit* BitBox(int bit) const { return Boxes[static_cast<std::size_t>(bit)]; }

  double EncoderMultiplier() const;
  // The poll: the boxes and their states from the card, the encoder's value and speed.
  void Timer1Timer();
  // After the window's texts were translated: the bits' standard names too.
  void TranslatorAfterTranslate();
  // Of every card bit; the button offers the opposite.
  void SetAllSimulated(bool simulated);

  QPushButton* ButtonClose;
  TCounter* Counter1;
  TCounter* Counter1Speed;
  QPushButton* ButtonClear;
  QPushButton* ButtonClearSimu;
  QPushButton* ButtonCounters;
  QPushButton* ButtonTrace;
  QPushButton* ButtonMachine;
  QScrollArea* PanelBits;
  QTimer* Timer1;
  TSavePos* SavePos1;
  TFormCounters* Counters;
  QWidget* PanelLink;
  TvRndLed* LedLink;
  QWidget* PanelPlant;
  TvRndLed* LedPlant;
  QLabel* LabelLink;

 private:
  void ButtonClearClick();

  TIoBits& Bits;
  TCounters& CounterRows;
  const TPlantStatus* Plant;
  const TMachineModel* Model;
  std::array<TvIoBit*, TIoBits::kBits> Boxes{};
};

}  // namespace sheetline
