#include "core/platform/services.h"

#include <atomic>
#include <cstdio>

#include "core/platform/component_access.h"

namespace sheetline {
namespace {

class TNobodyAnswers final : public TDialogService {
 public:
  bool AskNumber(const std::string&, double&, int, double, double) override { return false; }
  bool AskLabel(const std::string&, std::string&, int*) override { return false; }
  bool AskCommentAndId(const std::string&, std::string&, std::string&) override { return false; }
  bool AskProgram(const std::string&, const TAllSteps*, std::string&, std::string&, double&) override { return false; }
  bool AskTarget(const std::string&, const TAllSteps*, std::string&, std::string&) override { return false; }
  bool AskPost(int&, std::uint16_t&, std::int32_t&) override { return false; }
  bool AskFormula(TFormulaQuestion&) override { return false; }
  bool AskBit(const std::string&, const std::vector<std::string>&, int&) override { return false; }
};

class TStandardErrorMessages final : public TUserMessages {
 public:
  void ShowMessage(const std::string& text) override {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
  }
};

TNobodyAnswers nobody_answers;
TStandardErrorMessages standard_error_messages;
std::atomic<TDialogService*> dialog_service{&nobody_answers};
std::atomic<TUserMessages*> user_messages{&standard_error_messages};
std::atomic<TComponentAccess*> component_access{nullptr};

}  // namespace

TDialogService& DialogService() { return *dialog_service.load(); }
void SetDialogService(TDialogService* service) { dialog_service.store(service ? service : &nobody_answers); }

TUserMessages& UserMessages() { return *user_messages.load(); }
void SetUserMessages(TUserMessages* messages) { user_messages.store(messages ? messages : &standard_error_messages); }

TComponentAccess* ComponentAccess() { return component_access.load(); }
void SetComponentAccess(TComponentAccess* access) { component_access.store(access); }

}  // namespace sheetline
