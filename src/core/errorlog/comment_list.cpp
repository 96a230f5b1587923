/*
 * Keeps a list of comments in memory and mirrors it to a text file, one comment a line. Load fills
 * the list and notes whether the file could be read, and that note decides whether FileComment may
 * write it later. Delete changes only the list in memory; the file follows when the next new
 * comment is saved.
 */
#include "core/errorlog/comment_list.h"

#include <algorithm>

#include "core/errorlog/error_log.h"
#include "core/platform/file_io.h"
#include "core/platform/services.h"
#include "core/util/text_fields.h"

namespace sheetline {

void TCommentList::Load(const std::string& file_name) {
  FileName = file_name;
  Comments.clear();
  std::string bytes, error;
  const TReadResult read = ReadWholeFile(FileName, bytes, error);
  Unreadable = read == TReadResult::Failed;
  if (read != TReadResult::Read) return;
  std::size_t start = 0;
  // Takes lines ending in LF or CRLF, and a last line without an ending. A line break at the very
  // end adds no empty entry.
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Comments.push_back(std::move(line));
    start = end + 1;
  }
}

bool TCommentList::FileComment(const std::string& comment, TCommError& category) {
  if (comment.empty()) return false;
  // A known comment keeps its place in the list and causes no write, but is still reported below.
  const bool known = std::any_of(Comments.begin(), Comments.end(),
                                 [&](const std::string& old) { return SameTextIgnoringCase(old, comment); });
  if (!known) {
    Comments.insert(Comments.begin(), comment);
    std::string text, error;
    for (const std::string& line : Comments) text += line + "\r\n";
    if (Unreadable) {
      // Written over, the comments it holds would be lost.
      if (!UnreadableTold)
        UserMessages().ShowMessage("Comments file " + FileName +
                                   " could not be read at the start and is kept as it is; new comments stay out of it");
      UnreadableTold = true;
    } else if (!WriteFileAtomically(FileName, text, error)) {
      UserMessages().ShowMessage("Comments file " + FileName + " can't be saved: " + error);
    }
  }
  category.Report(comment);
  return true;
}

int TCommentList::Delete(int index) {
  if (index < 0 || index >= static_cast<int>(Comments.size())) return -1;
  Comments.erase(Comments.begin() + index);
  // Selects the entry that moved up, or the new last one: deleting index 2 of three gives 1, and
  // deleting the only entry gives min(0, -1) = -1.
  return std::min(index, static_cast<int>(Comments.size()) - 1);
}

}  // namespace sheetline
