#pragma once

#include "core/platform/dialog_service.h"
#include "core/platform/user_messages.h"

namespace sheetline {

// The process's dialog service and message boxes. Until the UI or a tool installs
// its own, nobody answers questions (every one counts as cancelled) and messages go
// to standard error. Passing nullptr restores these defaults.
TDialogService& DialogService();
void SetDialogService(TDialogService* service);

TUserMessages& UserMessages();
void SetUserMessages(TUserMessages* messages);

}  // namespace sheetline
