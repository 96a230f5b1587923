#pragma once

#include <QDialog>
#include <string>

class QLineEdit;

namespace sheetline {

// "Give the comment and Id": a step's comment and its Id ("?" in it makes the step a
// program parameter).
class TFormAskComment : public QDialog {
  Q_OBJECT

 public:
  explicit TFormAskComment(QWidget* parent = nullptr);

  QLineEdit* Edit;
  QLineEdit* EditId;
};

// The dialog with the prompt as its caption; only "&OK" changes comment and id.
bool AskCommentAndId(const std::string& prompt, std::string& comment, std::string& id);

}  // namespace sheetline
