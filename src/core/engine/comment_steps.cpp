/*
 * Lets the user edit comment steps through the dialog service, and keeps a block comment's text
 * and level in one parameter string.
 */
#include "engine/comment_steps.h"

#include "platform/services.h"
#include "util/number_text.h"
#include "util/text_fields.h"

namespace sheetline {
namespace {

constexpr int kUsualBlockLevel = 2;

}  // namespace

bool TStepComment::Edit() { return DialogService().AskLabel(EditPrompt(), Text, nullptr); }

bool TStepBlockComment::Edit() { return DialogService().AskLabel(EditPrompt(), Text, &Level); }

// Level 2 is left out because SetParams falls back to it; level 3 appends "   |   3" to the text.
std::string TStepBlockComment::GetParams() const {
  return Level == kUsualBlockLevel ? Text : Text + "   |   " + std::to_string(Level);
}

void TStepBlockComment::SetParams(const std::string& text) {
  std::string rest = text;
  Text = std::string(Trim(NextField(rest, "|")));
  Level = NextInt(rest, "|", kUsualBlockLevel);
}

}  // namespace sheetline
