#pragma once

#include <string>

namespace sheetline {

// Message boxes: the windows show them, tools print them.
class TUserMessages {
 public:
  virtual ~TUserMessages() = default;

  virtual void ShowMessage(const std::string& text) = 0;
  // An error with the buttons "Yes to All" and "Cancel": true for "Yes to All". Where
  // nobody can answer, the message is shown and the answer is Cancel.
  virtual bool AskYesToAll(const std::string& text) {
    ShowMessage(text);
    return false;
  }
  // A question with the buttons OK and Cancel, or Yes and No: true for OK or Yes. Where
  // nobody can answer, the question is shown and the answer is Cancel (No).
  enum class TButtons { OkCancel, YesNo };
  virtual bool Confirm(const std::string& text, const std::string& caption, TButtons buttons) {
    (void)caption;
    (void)buttons;
    ShowMessage(text);
    return false;
  }
};

}  // namespace sheetline
