#pragma once

#include <string>
#include <string_view>

namespace sheetline {

// One store in a search order: a registry key or an ini file.
class TSettingsSource {
 public:
  virtual ~TSettingsSource() = default;

  // The text stored under the key in the section, or the default when there is none.
  virtual std::string ReadString(std::string_view section, std::string_view key, std::string_view default_value) = 0;
  // Takes the value into memory, `Flush` puts it on disk; false when the source drops
  // it (read-only, or a registry key that can't be created).
  virtual bool WriteString(std::string_view section, std::string_view key, std::string_view value) = 0;
  // On failure `error` is the message for the operator; what the file held is kept.
  virtual bool Flush(std::string& error) = 0;
};

}  // namespace sheetline
