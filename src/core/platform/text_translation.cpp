/*
 * Passes texts through an installed function held in an atomic pointer.
 */
#include "core/platform/text_translation.h"

#include <atomic>

namespace sheetline {
namespace {

std::atomic<TTextTranslation> installed{nullptr};

}  // namespace

std::string TranslateText(const std::string& text) {
  // Loaded once, so a reset between test and call can't yield a null call.
  const TTextTranslation translation = installed.load();
  return translation ? translation(text) : text;
}

void SetTextTranslation(TTextTranslation translation) { installed.store(translation); }

}  // namespace sheetline
