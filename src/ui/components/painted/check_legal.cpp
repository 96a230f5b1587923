/*
 * Judges controls through their OnCheck callback and marks the failing ones. Validate acts on the
 * change between good and bad: what it saves on the way to bad it puts back on the way to good.
 * FindIllegal runs it over a window's child widgets that offer a "Check".
 */
#include "ui/components/painted/check_legal.h"

#include "ui/components/persistence/property_access.h"

namespace sheetline {

TCheckLegal::TCheckLegal(QWidget* control) : QObject(control), Control(control) {}

bool TCheckLegal::Validate() {
  if (!Control) return true;
  const bool was_ok = OK;
  const QString old_reason = Reason;
  if (OnCheck) OnCheck(*this);
  if (WarningColor.isValid()) {
    // Only the first failure saves the palette; saving at a repeated one would keep the warning
    // colour as the original.
    if (was_ok && !OK) {
      SavedPalette = Control->palette();
      SavedParentColor = !Control->testAttribute(Qt::WA_SetPalette);
      QPalette warning = Control->palette();
      warning.setColor(QPalette::Base, WarningColor);
      warning.setColor(QPalette::Window, WarningColor);
      warning.setColor(QPalette::Button, WarningColor);
      Control->setPalette(warning);
      Control->setAutoFillBackground(true);
    } else if (!was_ok && OK) {
      // Back to the parent's colour when it had that, else to its own.
      Control->setPalette(SavedParentColor ? QPalette() : SavedPalette);
    }
  }
  if (ShowHint) {
    if (was_ok && !OK) SavedHint = Control->toolTip();
    // Built from the saved hint, so a new reason replaces the earlier one instead of piling up
    // behind it.
    if (!OK && Reason != old_reason) Control->setToolTip(SavedHint.isEmpty() ? Reason : SavedHint + " " + Reason);
    if (!was_ok && OK) Control->setToolTip(SavedHint);
  }
  return OK;
}

QWidget* FindIllegal(QWidget* window, bool stop_at_first, QString& reasons) {
  reasons.clear();
  QWidget* first = nullptr;
  if (!window) return first;
  for (QWidget* control : window->findChildren<QWidget*>()) {
    auto* check = qobject_cast<TCheckLegal*>(ReadObjectProperty(control, "Check"));
    if (!check || check->Validate()) continue;
    if (!first) first = check->Control;
    if (!reasons.isEmpty()) reasons += "\r\n";
    reasons += check->Reason;
    // Controls after this one are not validated, so their marks stay as they were.
    if (stop_at_first) break;
  }
  return first;
}

}  // namespace sheetline
