#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace sheetline::test {

TScriptedDialogs::TAnswer TScriptedDialogs::Next() {
  if (Answers.empty()) {
    ADD_FAILURE() << "a dialog was asked that the test did not script";
    return {.Cancel = true};
  }
  TAnswer answer = Answers.front();
  Answers.pop_front();
  return answer;
}

bool TScriptedDialogs::AskNumber(const std::string& prompt, double& value, int decimals, double lowest,
                                 double highest) {
  Asked.push_back(prompt + " [" + std::to_string(decimals) + " decimals, " + std::to_string(int(lowest)) + " .. " +
                  std::to_string(int(highest)) + "]");
  const TAnswer answer = Next();
  if (answer.Cancel) return false;
  value = answer.Number.value_or(value);
  return true;
}

bool TScriptedDialogs::AskLabel(const std::string& caption, std::string& text, int* level) {
  Asked.push_back(caption + (level ? " [level]" : ""));
  const TAnswer answer = Next();
  if (answer.Cancel) return false;
  text = answer.Text.value_or(text);
  if (level) *level = answer.Level.value_or(*level);
  return true;
}

bool TScriptedDialogs::AskCommentAndId(const std::string& prompt, std::string& comment, std::string& id) {
  Asked.push_back(prompt);
  const TAnswer answer = Next();
  if (answer.Cancel) return false;
  comment = answer.Text.value_or(comment);
  id = answer.Id.value_or(id);
  return true;
}

}  // namespace sheetline::test
