#pragma once

#include <optional>
#include <string>

#include "core/io/driver_functions.h"

namespace sheetline {

struct TDriverTrial;

// Refused, with the reason in `error`: a path that is not absolute, a file that is
// missing, a library or a folder on its path, or on the path a link leads to, that
// anyone may write to (anyone could then put code into the station; a sticky folder
// such as /tmp is safe).
bool CheckDriverPath(const std::string& path, std::string& error);

// Opens a card driver library whose path passes the check and resolves its 28
// functions; a library that lacks one is refused. The library stays loaded for the
// life of the process.
std::optional<TDriverFunctions> LoadDriverLibrary(const std::string& path, std::string& error);

// The driver named by the setting (empty: the simulated card), loaded only after it
// passed its trial. A refused library is reported through the user-message service;
// none then, and the caller's simulated card runs instead.
std::optional<TDriverFunctions> UseDriverLibrary(const std::string& path, const TDriverTrial& trial);

}  // namespace sheetline
