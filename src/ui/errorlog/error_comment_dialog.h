#pragma once

#include <QDialog>

#include "core/errorlog/comment_list.h"

class QComboBox;

namespace sheetline {

// "Comment": the operator writes a comment for the log, or takes one of the earlier
// ones of "Comments.txt"; "&Delete" drops the chosen one from the list.
class TFormErrorComment : public QDialog {
  Q_OBJECT

 public:
  explicit TFormErrorComment(QWidget* parent = nullptr);

  // The text to file after OK.
  QString Comment() const;
  // Files the accepted comment through "co" and keeps a new one in the file.
  bool FileComment(TCommError& category);

 private:
  void Delete();
  void Fill(int selected);

  TCommentList List;
  QComboBox* CBComment;
};

// Asks for a comment and files it in the error log's "co" category; false when
// cancelled, empty, or when there is no error log.
bool AskErrorComment();

}  // namespace sheetline
