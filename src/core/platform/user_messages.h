#pragma once

#include <string>

namespace sheetline {

// Message boxes: the windows show them, tools print them.
class TUserMessages {
 public:
  virtual ~TUserMessages() = default;

  virtual void ShowMessage(const std::string& text) = 0;
};

}  // namespace sheetline
