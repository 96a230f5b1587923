#pragma once

#include <string>

namespace sheetline {

// The station's own texts in the operator's language. The windows' side installs the
// translation of the chosen language; without one, and for a text it does not know,
// every text stays as written. Callable from any thread.
using TTextTranslation = std::string (*)(const std::string& text);

std::string TranslateText(const std::string& text);
// Passing nullptr restores the texts as written.
void SetTextTranslation(TTextTranslation translation);

}  // namespace sheetline
