#pragma once

#include <QStringList>
#include <QWidget>
#include <memory>

class QCheckBox;
class QPlainTextEdit;

namespace sheetline {

class TErrorLog;
class TFormErrorOpt;
class TQueuedReceiver;
class TvParam;

// "Errors": the error log's list, its options, marks and comments. While it exists it
// is where the log's entries go: it takes them on the GUI thread, adds them to the list
// and appends them to the log file.
class TErrors : public QWidget {
  Q_OBJECT

 public:
  // The list keeps this many of the newest entries; the file keeps them all.
  static constexpr int kMostListLines = 10000;
  static constexpr int kLinesPerTurn = 500;

  explicit TErrors(TErrorLog& log, QWidget* parent = nullptr);
  ~TErrors() override;

  TFormErrorOpt& Options() const { return *OptionsWindow; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void AddWaitingLines();

  TErrorLog& Log;
  std::shared_ptr<TQueuedReceiver> Receiver;
  QPlainTextEdit* ErrorScreen;
  QCheckBox* CheckBoxErr;
  TvParam* ParamErrorLimit;
  TFormErrorOpt* OptionsWindow;
  // Entries taken from the log, not yet in the list.
  QStringList NewLines;
  bool MoreScheduled = false;
};

}  // namespace sheetline
