/*
 * Keeps one process-wide pointer to the receiver of user messages, swapped atomically.
 */
#include "core/platform/services.h"

#include <atomic>
#include <cstdio>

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

}  // namespace

// The pointer is not owned: an installed object must outlive its use by any thread that got this
// reference.
TUserMessages& UserMessages() { return *user_messages.load(); }
void SetUserMessages(TUserMessages* messages) { user_messages.store(messages ? messages : &standard_error_messages); }

}  // namespace sheetline
