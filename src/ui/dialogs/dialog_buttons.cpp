/*
 * Makes the parts that small dialogs share and runs such a dialog under the mouse. The dialog is
 * the parent of each control and so owns it, but placing them in a layout is left to the caller.
 * MakeOkCancel and RunAtMouse are tied by the name "ButtonOK", so a change in one needs the same
 * in the other.
 */
#include "ui/dialogs/dialog_buttons.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <vector>

#include "ui/components/painted/place_dialog.h"
#include "ui/components/painted/vparam.h"
#include "ui/components/windows/named_controls.h"

namespace sheetline {

TOkCancel MakeOkCancel(QDialog* dialog, const QString& ok_caption, const QString& cancel_caption) {
  auto* ok = new QPushButton(ok_caption, dialog);
  ok->setObjectName("ButtonOK");
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  auto* cancel = new QPushButton(cancel_caption, dialog);
  cancel->setObjectName("ButtonCancel");
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return {ok, cancel};
}

QComboBox* MakeSortedCombo(QDialog* dialog, const char* name, const std::vector<std::string>& items,
                           const std::string& current) {
  auto* combo = new QComboBox(dialog);
  combo->setObjectName(name);
  combo->setEditable(true);
  // Text typed by the operator is not added to the list when Enter is pressed.
  combo->setInsertPolicy(QComboBox::NoInsert);
  QStringList texts;
  for (const std::string& item : items) texts.append(QString::fromStdString(item));
  texts.sort();
  // Only exact repeats go: "Tip" and "tip" both stay.
  texts.removeDuplicates();
  combo->addItems(texts);
  // Has to follow addItems, which makes the first item current in an empty list. The text need not
  // be one of the items.
  combo->setEditText(QString::fromStdString(current));
  return combo;
}

TvParam* MakeNumberEntry(QDialog* dialog, const char* name, const char* caption, double value, double lowest,
                         double highest, int decimals) {
  auto* entry = NamedNumber<TvParam>(dialog, name, caption);
  entry->GetIni()->IniName = "-";  // not kept in the settings
  entry->SetLabelWidth(60);
  entry->SetDesim(decimals);
  entry->MinValue = lowest;
  entry->MaxValue = highest;
  // Set after the decimals and limits, so that they already apply to the entry when it gets its
  // value.
  entry->SetValue(value);
  entry->setMinimumSize(150, 24);
  return entry;
}

QLabel* MakeLabel(QDialog* dialog, const char* name, const char* text) {
  auto* label = new QLabel(text, dialog);
  label->setObjectName(name);
  return label;
}

bool RunAtMouse(QDialog& dialog) {
  PlaceDialogAtMouse(&dialog, "ButtonOK");
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace sheetline
