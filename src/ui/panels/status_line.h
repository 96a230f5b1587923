#pragma once

#include <QFrame>
#include <map>

#include "ui/panels/station_status.h"

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTimer;

namespace sheetline {

// The main window's status line: what the station is doing, always in sight, read
// from the station every quarter second while the window is shown. Its fields are
// labels named for what they tell; "Rel&ease" beside the held programs starts them.
class TStatusLine : public QFrame {
  Q_OBJECT

 public:
  TStatusLine(TStationStatus& status, QWidget* parent);

  // Reads the station and shows it; the poll's work.
  void Refresh();

  QPushButton* ButtonRelease;

 private:
  QLabel* Field(const TStatusField& field);
  void showEvent(QShowEvent* event) override;

  TStationStatus& Status;
  QTimer* Poll;
  std::vector<QHBoxLayout*> Rows;
  std::map<std::string, QLabel*> Labels;
};

}  // namespace sheetline
