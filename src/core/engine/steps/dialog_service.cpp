/*
 * Keeps one shared service, built on first use, that cancels every question.
 */
#include "core/engine/steps/dialog_service.h"

namespace sheetline {
TDialogService& NobodyAnswers() {
  static TNobodyAnswers nobody;
  return nobody;
}

}  // namespace sheetline
