#pragma once

#include <QDialog>
#include <vector>

#include "ui/panels/window_list.h"

class QCheckBox;
class QListWidget;
class QPushButton;

namespace sheetline {

class TSavePos;

// "Select Window": the station's windows by caption, to bring one to the front or to
// close it. The list finds each window again by its caption.
class TFormSelWind : public QDialog {
  Q_OBJECT

 public:
  // Over the main window `owner`, which it never closes.
  explicit TFormSelWind(QWidget* owner = nullptr);

  // Fills the list afresh from the station's windows.
  void FillList();
  void ListBoxWindowsClick();
  void ButtonOKClick();
  void ButtonShowClick();
  void ButtonCloseClick();

  QListWidget* ListBoxWindows;
  QPushButton* ButtonClose;
  QCheckBox* CheckBoxAll;
  QPushButton* ButtonCancel;
  QPushButton* ButtonShow;
  QCheckBox* CheckBoxShow;
  QPushButton* ButtonOK;
  TSavePos* SavePos1;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowSelected();
  void ShowSelectedKeepFocus();
};

// The station's window with exactly that caption, first in window order, or none.
QWidget* FindFormByCaption(const QString& caption);
// Shown at its normal size, in front, with the focus.
void ShowFormByCaption(const QString& caption);
// Closed, unless it is `kept` (the main window).
void CloseFormByCaption(const QString& caption, const QWidget* kept);

}  // namespace sheetline
