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
// counts the other way, its value (the operator may overwrite it) and its speed. What
// the entries do to the card is TCounters'; the row's number is its Tag.
class TFrameCounter : public QFrame {
  Q_OBJECT

 public:
  TFrameCounter(QWidget* parent, int tag, TCounters& counters);

  int Tag() const { return RowTag; }
  bool IsEnabled() const;
  void SetCounterEnabled(bool enabled);
  void SetDirectionSwap(bool swapped);
  void ApplyEnabled() { SetCounterEnabled(IsEnabled()); }
  // The row has been read: an enable or swap state that never reached the card goes there as on.
  void Loaded();

  TvParam* ParamIndex;
  TvCheckBox* CBEnabled;
  TvParam* ParamMult;
  TvCheckBox* CBSwap;
  TvParam* Counter;
  TCounter* CounterSpeed;

  bool EnabledApplied = false;
  bool SwapApplied = false;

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
  // Every row's number, multiplier (a 0 as 0) and enable state to the card; not the swaps.
  void ApplyAll();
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
