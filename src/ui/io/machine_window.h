#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QTimer;

namespace sheetline {

class TIoBits;
class TMachineModel;
class TSavePos;

// "Machine": the machine model the simulated card runs on, its file, each rule with its
// kind and state and a switch that turns it off (a fault) and on again, and the bits
// forced from outside the model, which it gives back.
class TFormMachine : public QWidget {
  Q_OBJECT

 public:
  // `model` and `bits` outlive the window.
  TFormMachine(TMachineModel& model, const TIoBits& bits, QWidget* owner = nullptr);

  // The poll: the rules' states and the forced bits.
  void Timer1Timer();

  QLabel* LabelFile;
  QTableWidget* GridRules;
  QLabel* LabelForced;
  QPushButton* ButtonRelease;
  QPushButton* ButtonClose;
  QTimer* Timer1;
  TSavePos* SavePos1;

 private:
  void ShowHeaders();
  void SwitchChanged(QTableWidgetItem* item);

  TMachineModel& Model;
  const TIoBits& Bits;
  bool Filling = false;
};

}  // namespace sheetline
