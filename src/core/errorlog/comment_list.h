#pragma once

#include <string>
#include <vector>

namespace sheetline {

class TCommError;

// The operator's earlier comments, newest first, kept one a line in "Comments.txt" of
// the working folder, for the comment dialog's list.
class TCommentList {
 public:
  // A missing or unreadable file gives an empty list; one that could not be read is
  // never written.
  void Load(const std::string& file_name = "Comments.txt");

  // Files the comment through the category, after putting it at the top of the list
  // and saving the list when it is new (compared without regard to letter case). An
  // empty comment files nothing. A list that can't be saved is reported; the comment
  // is filed all the same.
  bool FileComment(const std::string& comment, TCommError& category);

  // Removes the entry; returns the index to select now (-1 when the list is empty).
  int Delete(int index);

  std::vector<std::string> Comments;

 private:
  std::string FileName = "Comments.txt";
  bool Unreadable = false;
  bool UnreadableTold = false;
};

}  // namespace sheetline
