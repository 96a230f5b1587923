#pragma once

#include "core/engine/steps/dialog_service.h"
#include "core/platform/services.h"

namespace sheetline {

// The windows' answers to the core's questions: the step dialogs, the keypad for
// numbers, message boxes. The messages are the process's for the life of the object;
// the dialogs answer the program list they are set on. On the GUI thread.
class TWindowDialogs : public TDialogService, public TUserMessages {
 public:
  TWindowDialogs();
  ~TWindowDialogs() override;
  TWindowDialogs(const TWindowDialogs&) = delete;
  TWindowDialogs& operator=(const TWindowDialogs&) = delete;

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

  // A message from another thread is shown on the GUI thread without waiting for it;
  // a question from another thread is shown there and answered Cancel at once, since a
  // program thread never waits for the operator.
  void ShowMessage(const std::string& text) override;
  bool AskYesToAll(const std::string& text) override;
  bool Confirm(const std::string& text, const std::string& caption, TButtons buttons) override;
};

}  // namespace sheetline
