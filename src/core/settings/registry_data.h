#pragma once

#include <map>
#include <string>
#include <string_view>

namespace sheetline {

// The keys of one registry root: key paths ("software\Vemla\sheetline\Pos") holding
// named string values. Paths and names compare without regard to letter case and keep
// the spelling they were first written with, as registry keys do.
//
// The store file is ini-like so that a maintainer can read it:
//   [software\Vemla\sheetline\Pos]
//   FormProg=10,10,640,480
// with "%" followed by two hex digits standing for a byte that would break the line
// format: "%" itself, CR and LF everywhere, "=" in a name, and a name's leading "[" or ";".
class TRegistryData {
 public:
  bool KeyExists(std::string_view path) const;
  // Creates the key and the keys above it.
  void CreateKey(std::string_view path);
  bool ReadValue(std::string_view path, std::string_view name, std::string& value) const;
  void WriteValue(std::string_view path, std::string_view name, std::string_view value);

  std::string Text() const;
  // Reads a store file's text; on the first bad line says which and why and leaves
  // the data empty.
  bool Parse(std::string_view text, std::string& error);
  // A store that parses keeps every line: a bad one refuses the whole text.
  bool Whole() const { return true; }

 private:
  struct TValue {
    std::string Name;
    std::string Value;
  };
  struct TKey {
    std::string Path;
    std::map<std::string, TValue> Values;  // by upper-case name
  };
  TKey& KeyFor(std::string_view path);

  std::map<std::string, TKey> Keys;  // by upper-case path
};

}  // namespace sheetline
