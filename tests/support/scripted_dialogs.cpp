/*
 * Plays the user's part in the step dialogs. Each question first records its caption or prompt in
 * Asked, then takes one answer from the front of Answers through Next, so a script must list its
 * answers in the order the questions come. A cancelled answer returns false before any output is
 * written; otherwise a field the script left unset keeps the value the caller passed in.
 */
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace sheetline::test {

TScriptedDialogs::TAnswer TScriptedDialogs::Next() {
  if (Answers.empty()) {
    ADD_FAILURE() << "a dialog was asked that the test did not script";
    // The test is already marked as failed here; cancelling lets the step carry on without a
    // made-up value.
    return {.Cancel = true};
  }
  TAnswer answer = Answers.front();
  Answers.pop_front();
  return answer;
}

bool TScriptedDialogs::AskNumber(const std::string& prompt, double& value, int decimals, double lowest,
                                 double highest) {
  // The limits are cut to whole numbers for the record, so a lowest of 0.5 is written as 0.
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
  // The level is optional: a null pointer means that the dialog has none, and the record then
  // lacks the "[level]" mark.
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

bool TScriptedDialogs::AskProgram(const std::string& caption, const TAllSteps*, std::string& name,
                                  std::string& start_id, double& interval) {
  Asked.push_back(caption);
  const TAnswer answer = Next();
  if (answer.Cancel) return false;
  name = answer.Name.value_or(name);
  // Text carries the start id here, since Name is taken by the program's name.
  start_id = answer.Text.value_or(start_id);
  interval = answer.Number.value_or(interval);
  return true;
}

bool TScriptedDialogs::AskTarget(const std::string& caption, const TAllSteps*, std::string& target,
                                 std::string& program_name) {
  Asked.push_back(caption);
  const TAnswer answer = Next();
  if (answer.Cancel) return false;
  target = answer.Text.value_or(target);
  program_name = answer.Name.value_or(program_name);
  return true;
}

bool TScriptedDialogs::AskPost(const std::vector<TPostMsg>&, int& message_id, std::uint16_t& w, std::int32_t& l) {
  Asked.push_back("Select message to post");
  const TAnswer answer = Next();
  if (answer.Cancel) return false;
  message_id = answer.Level.value_or(message_id);
  // One Number fills both w and l: a script with 7 sets both to 7, and one without it leaves both
  // as they were.
  w = static_cast<std::uint16_t>(answer.Number.value_or(w));
  l = static_cast<std::int32_t>(answer.Number.value_or(l));
  return true;
}

bool TScriptedDialogs::AskFormula(TFormulaQuestion& formula) {
  Asked.push_back(formula.Prompt);
  const TAnswer answer = Next();
  if (answer.Cancel) return false;
  // Name goes to the form and Text to the formula's own name, so a script that swaps them fills
  // the wrong fields.
  formula.FormName = answer.Name.value_or(formula.FormName);
  formula.Name = answer.Text.value_or(formula.Name);
  formula.OpIndex = answer.OpIndex.value_or(formula.OpIndex);
  formula.Value = answer.Number.value_or(formula.Value);
  formula.FromStack = answer.FromStack.value_or(formula.FromStack);
  return true;
}

bool TScriptedDialogs::AskBit(const std::string& caption, const std::vector<std::string>&, int& index) {
  Asked.push_back(caption);
  const TAnswer answer = Next();
  if (answer.Cancel) return false;
  // Level serves as the index and is passed on as it stands, without a look at the list of names.
  index = answer.Level.value_or(index);
  return true;
}

}  // namespace sheetline::test
