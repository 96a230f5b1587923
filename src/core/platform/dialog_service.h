#pragma once

#include <string>

namespace sheetline {

// The questions a step asks when it is edited. The windows answer them with real
// dialogs; tools and tests with scripted answers. Each returns true when the user
// confirmed, and changes its in-out arguments only then.
class TDialogService {
 public:
  virtual ~TDialogService() = default;

  virtual bool AskNumber(const std::string& prompt, double& value, int decimals, double lowest, double highest) = 0;
  // The label dialog; `level` is given only for a block comment.
  virtual bool AskLabel(const std::string& caption, std::string& text, int* level) = 0;
  virtual bool AskCommentAndId(const std::string& prompt, std::string& comment, std::string& id) = 0;
};

}  // namespace sheetline
