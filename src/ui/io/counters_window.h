#pragma once

#include <QFrame>
#include <QWidget>
#include <array>

class QTimer;

namespace sheetline {

class TCardDriver;
class TCounter;
class TCounters;
class TOptionButton;
class TSavePos;
class TvCheckBox;
class TvParam;

// One counter row: which card counter, whether it counts, its multiplier, whether it
// counts the other way, its value (the operator may overwrite it) and its speed. The
// entries show the station's setup of the row (TCounters'), which keeps them with the
// station's settings; a change goes there and to the card. The row's number is its Tag.
class TFrameCounter : public QFrame {
  Q_OBJECT

 public:
  TFrameCounter(QWidget* parent, int tag, TCounters& counters);

  int Tag() const { return RowTag; }
  bool IsEnabled() const;

  TvParam* ParamIndex;
  TvCheckBox* CBEnabled;
  TvParam* ParamMult;
  TvCheckBox* CBSwap;
  TvParam* Counter;
  TCounter* CounterSpeed;

 private:
  const int RowTag;
  TCounters& CounterRows;
};

// "Counters": the four counter rows, polled every 300 ms while shown.
class TFormCounters : public QWidget {
  Q_OBJECT

 public:
  // The rows of `counters`, on `card`; both outlive the window.
  TFormCounters(TCounters& counters, TCardDriver& card, QWidget* owner);

  TFrameCounter* Row(int tag) const { return Rows[static_cast<std::size_t>(tag)]; }
  // The rows' values show 0; the card is not told.
  void ClearValues();
  // The values and speeds as the card counts them now.
  void Timer1Timer();

  std::array<TFrameCounter*, 4> Rows{};
  TOptionButton* ButtonClose;
  QTimer* Timer1;
  TSavePos* SavePos1;

 private:
  TCounters& CounterRows;
  TCardDriver& Card;
};

}  // namespace sheetline
