#pragma once

#include <string>

namespace sheetline {

// Reads a secret (a password) from a file that only its owner may read: a regular
// file of the user the process runs as, with no right for its group or others. The
// secret is the file's first line, without its line end. False with the reason
// otherwise; the reason never holds the secret.
bool ReadSecretFile(const std::string& path, std::string& secret, std::string& error);

// The host's name, "" when it has none.
std::string HostName();

}  // namespace sheetline
