#include "core/engine/steps/number_notes.h"

#include <utility>

#include "core/util/number_text.h"

namespace sheetline {
namespace {

thread_local TNumberNotes* innermost = nullptr;

}  // namespace

TNumberNotes::TNumberNotes() : Outer(innermost) { innermost = this; }

TNumberNotes::~TNumberNotes() { innermost = Outer; }

std::vector<std::string> TNumberNotes::Take() { return std::exchange(Notes, {}); }

void TNumberNotes::Note(std::string_view written, const std::string& taken) {
  if (innermost) innermost->Notes.push_back("\"" + std::string(written) + "\" is taken as " + taken);
}

double ReadStepNumber(std::string_view text) {
  // Most are written plain, and read so they are what the general reading makes of
  // them: read once, without its copy.
  if (double exact = 0; ReadPlainNumber(text, exact)) return exact;
  const double taken = ParseSettingsNumber(text, 0);
  if (!text.empty()) TNumberNotes::Note(text, FormatSettingsNumber(-1, taken));
  return taken;
}

}  // namespace sheetline
