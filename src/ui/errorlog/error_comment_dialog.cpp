/*
 * Asks for a comment and files it under an error category, offering earlier comments for choice.
 * The combo box mirrors the stored list with one empty row in front, so row r shows comment r - 1.
 * Fill restores that match after each change to the list.
 */
#include "ui/errorlog/error_comment_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/errorlog/error_log.h"
#include "ui/components/persistence/save_pos.h"

namespace sheetline {

TFormErrorComment::TFormErrorComment(QWidget* parent) : QDialog(parent) {
  setObjectName("FormErrorComment");
  setWindowTitle("Comment");
  new TSavePos(this);
  auto* label = new QLabel("Give the comment to log", this);
  CBComment = new QComboBox(this);
  CBComment->setObjectName("CBComment");
  CBComment->setEditable(true);
  // Enter must not add the typed text as a row, or the rows would no longer match the stored
  // comments.
  CBComment->setInsertPolicy(QComboBox::NoInsert);
  CBComment->setMinimumWidth(360);
  auto* buttons = new QDialogButtonBox(this);
  auto* ok = buttons->addButton(QDialogButtonBox::Ok);
  ok->setObjectName("ButtonOK");
  auto* cancel = buttons->addButton(QDialogButtonBox::Cancel);
  cancel->setObjectName("ButtonCancel");
  // The action role leaves the dialog open, so several comments can be deleted in turn.
  auto* remove = buttons->addButton("&Delete", QDialogButtonBox::ActionRole);
  remove->setObjectName("ButtonDelete");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(remove, &QPushButton::clicked, this, &TFormErrorComment::Delete);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(CBComment);
  layout->addWidget(buttons);
  List.Load();
  Fill(0);
  WindowLoaded(this);
}

QString TFormErrorComment::Comment() const { return CBComment->currentText(); }

bool TFormErrorComment::FileComment(TCommError& category) {
  return List.FileComment(Comment().toStdString(), category);
}

// The list starts with an empty text for a new comment, then the earlier ones.
void TFormErrorComment::Fill(int selected) {
  CBComment->clear();
  CBComment->addItem(QString());
  for (const std::string& comment : List.Comments) CBComment->addItem(QString::fromStdString(comment));
  CBComment->setCurrentIndex(selected);
}

void TFormErrorComment::Delete() {
  const int index = CBComment->currentIndex() - 1;
  // The empty row gives -1 and has nothing to delete.
  if (index < 0) return;
  const int now = List.Delete(index);
  // A returned index of 2 selects row 3; a negative one selects the empty row.
  Fill(now < 0 ? 0 : now + 1);
}

// Without a log or its "co" category no dialog appears, and a cancelled dialog files nothing.
bool AskErrorComment() {
  TErrorLog* log = ErrorLog();
  TCommError* category = log ? log->FindCategory("co") : nullptr;
  if (!category) return false;
  TFormErrorComment dialog;
  return dialog.exec() == QDialog::Accepted && dialog.FileComment(*category);
}

}  // namespace sheetline
