#include "ui/dialogs/dialog_buttons.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <vector>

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
  combo->setInsertPolicy(QComboBox::NoInsert);
  QStringList texts;
  for (const std::string& item : items) texts.append(QString::fromStdString(item));
  texts.sort();
  texts.removeDuplicates();
  combo->addItems(texts);
  combo->setEditText(QString::fromStdString(current));
  return combo;
}

}  // namespace sheetline
