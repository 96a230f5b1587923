#pragma once

#include <QWidget>

namespace sheetline {

class TCommError;
class TErrorLog;
class TvErrCheckBox;

// "Error options": a row per category with its "show in the list" and "log to file"
// switches, which persist.
class TFormErrorOpt : public QWidget {
  Q_OBJECT

 public:
  // With a row for each category the log has.
  explicit TFormErrorOpt(TErrorLog& log, QWidget* parent = nullptr);
  ~TFormErrorOpt() override;

  // A row for a category; it loads its stored switches at once. Categories registered
  // while the window exists get theirs by themselves.
  void AddCategoryRow(TCommError& category);

  TvErrCheckBox* ShowBox(const QString& code) const;
  TvErrCheckBox* LogBox(const QString& code) const;

 private:
  // A component name of the options that is free: the name, or the name with 1, 2, ...
  QString FreeName(const QString& name) const;

  TErrorLog& Log;
  QWidget* Rows;
  int NextTop = 0;
};

}  // namespace sheetline
