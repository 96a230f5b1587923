/*
 * Edits comment steps and turns them into parameter text and back, with a block comment's level
 * carried behind a bar.
 */
#include "core/engine/steps/comment_steps.h"

#include "core/engine/steps/dialog_service.h"
#include "core/platform/services.h"
#include "core/util/number_text.h"
#include "core/util/text_fields.h"

namespace sheetline {
namespace {

// Must equal the level SetParams assumes when the text has no bar, since AppendParams leaves this
// one out.
constexpr int kUsualBlockLevel = 2;

}  // namespace

bool TStepComment::Edit() { return Dialogs().AskLabel(EditPrompt(), Text, nullptr); }

bool TStepBlockComment::Edit() { return Dialogs().AskLabel(EditPrompt(), Text, &Level); }

std::string TStepComment::GetParams() const {
  std::string params;
  AppendParams(params);
  return params;
}

void TStepBlockComment::AppendParams(std::string& out) const {
  out += Text;
  if (Level == kUsualBlockLevel) return;
  out += "   |   ";
  out += std::to_string(Level);
}

void TStepBlockComment::SetParams(const std::string& text) {
  const std::size_t bar = text.find('|');
  // "Motors   |   3" gives the text "Motors" and leaves "   3" for the level; without a bar the
  // whole text is taken.
  Text = Trim(std::string_view(text).substr(0, bar));
  Level = kUsualBlockLevel;
  if (bar == std::string::npos) return;
  // Only the part up to a second "|" counts; Level stays as it is when that is no number.
  const std::string_view rest = std::string_view(text).substr(bar + 1);
  ReadWholeNumber(rest.substr(0, rest.find('|')), Level);
}

}  // namespace sheetline
