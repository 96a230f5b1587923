/*
 * Lets the operator edit two texts, a comment and an Id, in a modal dialog. AskCommentAndId fills
 * the fields from its arguments, runs the dialog and copies both texts back on acceptance. The
 * constructor only builds and lays out the controls and then loads the stored window position.
 */
#include "ui/dialogs/comment_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/components/painted/place_dialog.h"
#include "ui/components/persistence/save_pos.h"
#include "ui/dialogs/dialog_buttons.h"

namespace sheetline {

TFormAskComment::TFormAskComment(QWidget* parent) : QDialog(parent) {
  setObjectName("FormAskComment");
  setWindowTitle("Give the comment and Id");
  auto* save_pos = new TSavePos(this);
  save_pos->setObjectName("SavePos1");
  Edit = new QLineEdit(this);
  Edit->setObjectName("Edit");
  Edit->setToolTip("Give any comment to describe the current step");
  Edit->setMinimumWidth(360);
  auto* label = new QLabel("Id:", this);
  label->setObjectName("Label1");
  EditId = new QLineEdit(this);
  EditId->setObjectName("EditId");
  EditId->setToolTip("Give the id for the step.  If ? at the end. then step is a parameter");
  label->setBuddy(EditId);
  const TOkCancel buttons = MakeOkCancel(this, "&OK", "&Cancel");
  auto* layout = new QGridLayout(this);
  layout->addWidget(Edit, 0, 0, 1, 4);
  layout->addWidget(label, 1, 0);
  layout->addWidget(EditId, 1, 1);
  layout->addWidget(buttons.Ok, 1, 2);
  layout->addWidget(buttons.Cancel, 1, 3);
  // The dialog's name and its TSavePos are in place by now; the load needs both, as the position
  // is kept under that name.
  WindowLoaded(this);
}

bool AskCommentAndId(const std::string& prompt, std::string& comment, std::string& id) {
  TFormAskComment dialog;
  dialog.setWindowTitle(QString::fromStdString(prompt));
  dialog.Edit->setText(QString::fromStdString(comment));
  dialog.EditId->setText(QString::fromStdString(id));
  // "ButtonOK" is the object name that MakeOkCancel gives the accepting button.
  PlaceDialogAtMouse(&dialog, "ButtonOK");
  // Leaves before either text is copied, so a cancelled dialog changes neither. After acceptance
  // the texts are taken as they are, empty ones included.
  if (dialog.exec() != QDialog::Accepted) return false;
  comment = dialog.Edit->text().toStdString();
  id = dialog.EditId->text().toStdString();
  return true;
}

}  // namespace sheetline
