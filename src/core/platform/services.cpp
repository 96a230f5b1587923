#include "core/platform/services.h"

#include <atomic>
#include <cstdio>

#include "core/platform/component_access.h"

namespace sheetline {
namespace {

class TStandardErrorMessages final : public TUserMessages {
 public:
  void ShowMessage(const std::string& text) override {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
  }
};

TStandardErrorMessages standard_error_messages;
std::atomic<TUserMessages*> user_messages{&standard_error_messages};
std::atomic<TComponentAccess*> component_access{nullptr};

}  // namespace

TUserMessages& UserMessages() { return *user_messages.load(); }
void SetUserMessages(TUserMessages* messages) { user_messages.store(messages ? messages : &standard_error_messages); }

TComponentAccess* ComponentAccess() { return component_access.load(); }
void SetComponentAccess(TComponentAccess* access) { component_access.store(access); }

}  // namespace sheetline
