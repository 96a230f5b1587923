/*
 * Runs a button's click in a fixed order: OnClick first, then the saving, restoring or closing
 * that ModalResult asks for. ModalResult is read after the handler, which may therefore still
 * change it.
 */
#include "ui/components/painted/option_button.h"

#include <QDialog>

#include "core/platform/services.h"
#include "ui/components/painted/check_legal.h"
#include "ui/components/persistence/ini_save.h"

namespace sheetline {

TOptionButton::TOptionButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
  connect(this, &QPushButton::clicked, this, &TOptionButton::Clicked);
}

void TOptionButton::Clicked() {
  if (OnClick) OnClick();
  QWidget* const owner = window();
  switch (ModalResult) {
    case TModalResult::Cancel:
      RestoreAllIniSaves(owner);
      Finish();
      break;
    case TModalResult::No:
      RestoreAllIniSaves(owner);
      break;
    case TModalResult::Yes:
      if (CheckWindow()) SaveAllIniSaves(owner);
      break;
    case TModalResult::OK:
      if (!CheckWindow()) break;
      SaveAllIniSaves(owner);
      Finish();
      break;
    case TModalResult::None:
      break;
    // Abort, Retry and Ignore close the window without a check and neither save nor restore.
    default:
      Finish();
      break;
  }
}

// A failing control keeps the window open, takes the focus and, with ShowReason, says why.
bool TOptionButton::CheckWindow() {
  QString reasons;
  QWidget* failing = FindIllegal(window(), !CheckAll, reasons);
  if (!failing) return true;
  failing->setFocus();
  if (ShowReason) UserMessages().ShowMessage(reasons.toStdString());
  return false;
}

void TOptionButton::Finish() {
  // For a dialog the number becomes the result that exec returns; another kind of window is closed
  // and passes no answer on.
  if (auto* dialog = qobject_cast<QDialog*>(window()))
    dialog->done(static_cast<int>(ModalResult));
  else
    window()->close();
}

}  // namespace sheetline
