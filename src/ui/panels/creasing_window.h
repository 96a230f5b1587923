#pragma once

#include <QWidget>
#include <array>
#include <memory>

class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;

namespace sheetline {

class TIoBits;
class TProgramStarts;
class TPostMsgs;
class TQueuedReceiver;
class TSavePos;
class TvCheckBox;
class TvParam;
class TvRndLed;
class TvSpeedButton;
struct TCreasingReply;

// "Creasing": the operator panel of the creasing station. Its logic programs do the
// work; the panel starts them by name, answers the three messages they post, lights the
// lamps from the card's inputs and tells the operator when creasing is due.
class TFormCreasing : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kLineButtonCount = 3;

  // Reads the card's inputs by their names in `bits` and starts its programs through
  // `starts`; both outlive the panel.
  TFormCreasing(const TIoBits& bits, TProgramStarts& starts, TPostMsgs& posts, QWidget* owner = nullptr);
  ~TFormCreasing() override;

  // Every 500 ms from the creation until the window is closed.
  void TimerCreasingTimer();
  void ReleaseOtherButtons(int line);
  void SetLineButton(int line, bool down);
  // "Creasing0", unless the crease level is low.
  bool StartCreasing();
  void ParamNrOfLinesAfterChange(double value);
  // The card's input "i creasing low 1".
  bool CreaseLevelLow() const;
  // Asked before a cut: the counter is beyond the limit. The panel comes up when
  // creasing is due or the crease level is low.
  bool CheckDue();

  // The line of the last message.
  int ActiveLine = 0;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // The controls, each named as the station names it.
  // Line number = index = the button's tag.
  std::array<TvSpeedButton*, kLineButtonCount> LineButtons{};
  QTabWidget* PageControl;
  QWidget* TabCreasing;
  QWidget* TabParameters;
  QWidget* PanelDoCreasing;
  QWidget* PanelLow;
  TvRndLed* LedLow;
  TvSpeedButton* ButtonDoCreasing;
  QLabel* PanelLowLevel;
  QWidget* PanelLine1;
  TvRndLed* Led1;
  TvSpeedButton* ButtonLine1;
  QLabel* PanelLine1TimeOut;
  QLabel* PanelLine1OK;
  QWidget* PanelLine2;
  TvRndLed* Led2;
  TvSpeedButton* ButtonLine2;
  QLabel* PanelLine2TimeOut;
  QLabel* PanelLine2OK;
  QPushButton* ButtonOK;
  QLabel* PanelMustDo;
  QWidget* GBGeneral;
  TvParam* ParamCreasingLimit;
  TvParam* ParamCreasingCounter;
  TvParam* ParamCreasings;
  TvParam* ParamNrOfLines;
  TvCheckBox* CBAutoClose;
  QWidget* GBLine1;
  TvParam* ParamLine1TimeOut;
  TvParam* ParamLine1TimeOuts;
  TvParam* ParamLine1Done;
  QWidget* GBLine2;
  TvParam* ParamLine2TimeOut;
  TvParam* ParamLine2TimeOuts;
  TvParam* ParamLine2Done;
  QLabel* StatusBar1;
  QTimer* TimerCreasing;
  TSavePos* SavePos1;

  void ButtonMouseDown(int tag);
  void ButtonClick(int tag);
  void Answer(const TCreasingReply& reply, int line);

  const TIoBits& Bits;
  TProgramStarts& Starts;
  std::shared_ptr<TQueuedReceiver> Receiver;
};

}  // namespace sheetline
