#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/engine/model/all_steps.h"
#include "core/engine/steps/dialog_service.h"
#include "core/platform/services.h"

namespace sheetline::test {

// Answers the step dialogs from a script and records what was asked. An empty
// answer (std::nullopt) cancels. Installed for the life of the object.
class TScriptedDialogs : public TDialogService {
 public:
  struct TAnswer {
    std::optional<double> Number;
    std::optional<std::string> Text;
    std::optional<int> Level;
    std::optional<std::string> Id;
    // Program name, jump target's program, formula's window.
    std::optional<std::string> Name;
    std::optional<int> OpIndex;
    std::optional<bool> FromStack;
    bool Cancel = false;
  };

  // Answers the questions of the steps of `steps` while it lives.
  explicit TScriptedDialogs(TAllSteps& steps) : Steps(steps) { Steps.SetDialogs(this); }
  ~TScriptedDialogs() override { Steps.SetDialogs(nullptr); }
  TScriptedDialogs(const TScriptedDialogs&) = delete;
  TScriptedDialogs& operator=(const TScriptedDialogs&) = delete;

  bool AskNumber(const std::string& prompt, double& value, int decimals, double lowest, double highest) override;
  bool AskLabel(const std::string& caption, std::string& text, int* level) override;
  bool AskCommentAndId(const std::string& prompt, std::string& comment, std::string& id) override;
  bool AskProgram(const std::string& caption, const TAllSteps* steps, std::string& name, std::string& start_id,
                  double& interval) override;
  bool AskTarget(const std::string& caption, const TAllSteps* steps, std::string& target,
                 std::string& program_name) override;
  bool AskPost(const std::vector<TPostMsg>& messages, int& message_id, std::uint16_t& w, std::int32_t& l) override;
  bool AskFormula(TFormulaQuestion& formula) override;
  bool AskBit(const std::string& caption, const std::vector<std::string>& name_lines, int& index) override;

  std::deque<TAnswer> Answers;
  // Captions and prompts asked so far, with the decimals for number questions.
  std::vector<std::string> Asked;

 private:
  TAnswer Next();

  TAllSteps& Steps;
};

// Collects the messages the core shows, instead of printing them.
class TCollectedMessages : public TUserMessages {
 public:
  TCollectedMessages() { SetUserMessages(this); }
  ~TCollectedMessages() override { SetUserMessages(nullptr); }
  void ShowMessage(const std::string& text) override { Messages.push_back(text); }
  // Questions are answered from `Answers` in turn, Cancel when it runs out.
  bool AskYesToAll(const std::string& text) override { return Answer(text); }
  bool Confirm(const std::string& text, const std::string& caption, TButtons) override {
    return Answer(caption + ": " + text);
  }

  std::vector<std::string> Messages;
  std::deque<bool> Answers;

 private:
  bool Answer(const std::string& question) {
    Messages.push_back(question);
    if (Answers.empty()) return false;
    const bool answer = Answers.front();
    Answers.pop_front();
    return answer;
  }
};

}  // namespace sheetline::test
