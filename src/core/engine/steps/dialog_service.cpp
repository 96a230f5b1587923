#include "core/engine/steps/dialog_service.h"

namespace sheetline {
namespace {

class TNobodyAnswers final : public TDialogService {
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

}  // namespace

TDialogService& NobodyAnswers() {
  static TNobodyAnswers nobody;
  return nobody;
}

}  // namespace sheetline
