/*
 * Lists the application's windows by caption and shows or closes the one chosen. The list holds
 * only texts: each action looks its window up again through FindFormByCaption, so one that has
 * gone meanwhile is not found and nothing happens. FillList runs whenever the dialog is shown,
 * when CheckBoxAll is switched and after a close. Which captions are listed and which row follows
 * a close is decided by the functions of the window list, fed with plain records from
 * StationWindows.
 */
#include "ui/panels/sel_wind.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/components/persistence/ini_save.h"
#include "ui/components/persistence/save_pos.h"
#include "ui/components/windows/app_windows.h"
#include "ui/components/windows/named_controls.h"

namespace sheetline {
namespace {

// Gives one record for each window, in the order of `all`; FindFormByCaption needs this, as it
// uses the index found here on the window list itself. With no `selector`, no record is marked as
// the selector.
std::vector<TListedWindow> StationWindows(const std::vector<QWidget*>& all, const QWidget* selector = nullptr) {
  const std::vector<QWidget*> station = AppWindows();
  std::vector<TListedWindow> windows;
  for (QWidget* window : all)
    windows.push_back({.Caption = window->windowTitle().toStdString(),
                       .Visible = window->isVisible(),
                       .Enabled = window->isEnabled(),
                       .IsSelector = window == selector,
                       // A dialog that is none of the station's windows answers one question.
                       .OneUse = qobject_cast<QDialog*>(window) &&
                                 std::find(station.begin(), station.end(), window) == station.end()});
  return windows;
}

}  // namespace

QWidget* FindFormByCaption(const QString& caption) {
  const std::vector<QWidget*> all = AllWindows();
  const int found = FindByCaption(StationWindows(all), caption.toStdString());
  return found < 0 ? nullptr : all[static_cast<std::size_t>(found)];
}

void ShowFormByCaption(const QString& caption) {
  QWidget* window = FindFormByCaption(caption);
  if (!window) return;
  window->showNormal();
  window->raise();
  window->activateWindow();
}

// Compares the windows themselves, not their captions. close() is only a request: a window's
// closeEvent can refuse it, and the window then stays.
void CloseFormByCaption(const QString& caption, const QWidget* kept) {
  QWidget* window = FindFormByCaption(caption);
  if (window && window != kept) window->close();
}

TFormSelWind::TFormSelWind(QWidget* owner) : QDialog(owner) {
  setObjectName("FormSelWind");
  setWindowTitle("Select Window");
  // This replaces the whole set of flags, so the title bar offers no minimize or maximize button.
  // Qt hides a visible window when its flags change, so it belongs here, before the first show.
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  SavePos1 = new TSavePos(this);
  SavePos1->setObjectName("SavePos1");
  ListBoxWindows = new QListWidget(this);
  ListBoxWindows->setObjectName("ListBoxWindows");
  ButtonClose = NamedButton(this, "ButtonClose", "Cl&ose");
  CheckBoxAll = NamedCheckBox(this, "CheckBoxAll", "&All", "Shows all open forms on application");
  ButtonCancel = NamedButton(this, "ButtonCancel", "Cancel");
  ButtonShow = NamedButton(this, "ButtonShow", "S&how");
  CheckBoxShow = NamedCheckBox(this, "CheckBoxShow", "&Show", "Shows the form when clicked");
  ButtonOK = NamedButton(this, "ButtonOK", "OK");
  // Enter in the list is "OK", whichever button was pressed last.
  for (QPushButton* button : {ButtonClose, ButtonCancel, ButtonShow, ButtonOK}) button->setAutoDefault(false);
  ButtonOK->setDefault(true);
  auto* bottom = new QHBoxLayout;
  // The element type is spelled out because the buttons and the check box have different pointer
  // types, from which none could be deduced.
  for (QWidget* left : std::initializer_list<QWidget*>{ButtonClose, CheckBoxAll, ButtonCancel}) bottom->addWidget(left);
  bottom->addStretch();
  for (QWidget* right : std::initializer_list<QWidget*>{ButtonShow, CheckBoxShow, ButtonOK}) bottom->addWidget(right);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ListBoxWindows, 1);
  layout->addLayout(bottom);
  resize(460, 300);

  // The item clicked is not passed on; the handlers read the list's current item. A double click
  // sends itemClicked first, so with CheckBoxShow on the window is shown once before ButtonOKClick
  // shows it again.
  connect(ListBoxWindows, &QListWidget::itemClicked, this, &TFormSelWind::ListBoxWindowsClick);
  connect(ListBoxWindows, &QListWidget::itemDoubleClicked, this, &TFormSelWind::ButtonOKClick);
  connect(ButtonClose, &QPushButton::clicked, this, &TFormSelWind::ButtonCloseClick);
  // However it is switched: a click, the keyboard, an assistive technology's toggle.
  connect(CheckBoxAll, &QCheckBox::toggled, this, &TFormSelWind::FillList);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ButtonShow, &QPushButton::clicked, this, &TFormSelWind::ButtonShowClick);
  // Switching the box on shows the current row's window at once; switching it off does nothing.
  connect(CheckBoxShow, &QCheckBox::clicked, this, &TFormSelWind::ListBoxWindowsClick);
  connect(ButtonOK, &QPushButton::clicked, this, &TFormSelWind::ButtonOKClick);
  WindowLoaded(this);
  AddAppWindow(this);
}

void TFormSelWind::showEvent(QShowEvent* event) {
  FillList();
  ListBoxWindows->setFocus();
  QDialog::showEvent(event);
}

// Clearing deletes the items and loses the current row, so a caller that wants to keep its place
// must note the row first.
void TFormSelWind::FillList() {
  ListBoxWindows->clear();
  for (const std::string& caption : ListedCaptions(StationWindows(AllWindows(), this), CheckBoxAll->isChecked()))
    ListBoxWindows->addItem(QString::fromStdString(caption));
}

void TFormSelWind::ShowSelected() {
  if (const QListWidgetItem* item = ListBoxWindows->currentItem()) ShowFormByCaption(item->text());
}

// Showing a window takes the activation away, so the dialog takes it back and the arrow keys go on
// working in the list.
void TFormSelWind::ShowSelectedKeepFocus() {
  ShowSelected();
  activateWindow();
  ListBoxWindows->setFocus();
}

// The dialog closes even when no row is current.
void TFormSelWind::ButtonOKClick() {
  ShowSelected();
  accept();
}

void TFormSelWind::ListBoxWindowsClick() {
  if (CheckBoxShow->isChecked()) ShowSelectedKeepFocus();
}

void TFormSelWind::ButtonShowClick() { ShowSelectedKeepFocus(); }

void TFormSelWind::ButtonCloseClick() {
  const QListWidgetItem* item = ListBoxWindows->currentItem();
  if (!item) return;
  // The parent is the main window and is kept open; without a parent nothing is kept.
  CloseFormByCaption(item->text(), parentWidget());
  ListBoxWindows->setFocus();
  // Noted before FillList empties the list. `item` must not be used after that call either, since
  // it is deleted there. A window that refused to close may be listed again.
  const int remembered = ListBoxWindows->currentRow();
  FillList();
  ListBoxWindows->setCurrentRow(RowAfterClose(remembered, ListBoxWindows->count()));
}

}  // namespace sheetline
