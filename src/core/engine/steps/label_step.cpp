/*
 * Edits a label by letting the dialog change the step's Id directly.
 */
#include "core/engine/steps/label_step.h"

#include "core/engine/steps/dialog_service.h"
#include "core/platform/services.h"

namespace sheetline {

bool TStepLabel::Edit() { return Dialogs().AskLabel("Give name for the label", Id, nullptr); }

}  // namespace sheetline
