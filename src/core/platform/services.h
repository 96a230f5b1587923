#pragma once

#include "core/platform/user_messages.h"

namespace sheetline {

// The process's message boxes. Until the UI or a tool installs its own, messages go to
// standard error. Passing nullptr restores this default.
TUserMessages& UserMessages();
void SetUserMessages(TUserMessages* messages);

}  // namespace sheetline
