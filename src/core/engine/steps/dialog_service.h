#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sheetline {

class TAllSteps;
struct TPostMsg;

// A calculation or condition as its dialog shows it.
struct TFormulaQuestion {
  enum class TKind { Parameter, Component, Stack };
  TKind Kind = TKind::Parameter;
  std::string Prompt;
  // The operators to choose from, in table order; for the stack, how many values each
  // pops and whether it uses the operand.
  std::vector<std::string> Operators;
  std::vector<int> Takes;
  std::vector<bool> UsesOperand;
  // The list the formula's line lives in, for the names to offer.
  const TAllSteps* Steps = nullptr;
  std::string FormName;
  std::string Name;
  int OpIndex = 0;
  double Value = 0;
  bool FromStack = false;
};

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
  virtual bool AskProgram(const std::string& caption, const TAllSteps* steps, std::string& name, std::string& start_id,
                          double& interval) = 0;
  virtual bool AskTarget(const std::string& caption, const TAllSteps* steps, std::string& target,
                         std::string& program_name) = 0;
  virtual bool AskPost(const std::vector<TPostMsg>& messages, int& message_id, std::uint16_t& w, std::int32_t& l) = 0;
  virtual bool AskFormula(TFormulaQuestion& formula) = 0;
  // The bit choice: one name line per bit, `index` the line chosen.
  virtual bool AskBit(const std::string& caption, const std::vector<std::string>& name_lines, int& index) = 0;
};

// Every question counts as cancelled: the answers of a list without windows, and the
// base of a service that answers only some questions.
class TNobodyAnswers : public TDialogService {
 public:
  bool AskNumber(const std::string&, double&, int, double, double) override { return false; }
  bool AskLabel(const std::string&, std::string&, int*) override { return false; }
  bool AskCommentAndId(const std::string&, std::string&, std::string&) override { return false; }
  bool AskProgram(const std::string&, const TAllSteps*, std::string&, std::string&, double&) override { return false; }
  bool AskTarget(const std::string&, const TAllSteps*, std::string&, std::string&) override { return false; }
  bool AskPost(const std::vector<TPostMsg>&, int&, std::uint16_t&, std::int32_t&) override { return false; }
  bool AskFormula(TFormulaQuestion&) override { return false; }
  bool AskBit(const std::string&, const std::vector<std::string>&, int&) override { return false; }
};

TDialogService& NobodyAnswers();

}  // namespace sheetline
