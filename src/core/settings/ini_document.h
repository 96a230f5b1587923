#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sheetline {

// An ini file's text in memory: sections and keys compare without regard to letter
// case, and the layout and comments of the file are kept when it is written back.
// Where a key stands twice in a section, the first line counts. Values are one line:
// a line break written into one is stored as a blank.
class TIniDocument {
 public:
  TIniDocument();
  ~TIniDocument();
  TIniDocument(TIniDocument&&) noexcept;
  TIniDocument& operator=(TIniDocument&&) noexcept;

  // Any bytes read as an ini file: what is not a section or a key line is ignored.
  bool Parse(std::string_view text, std::string& error);
  // The text parsed is written back whole: it holds no line that is no section, key,
  // comment or blank, and no NUL byte (after which nothing is read).
  bool Whole() const;
  std::string Text() const;

  bool ReadValue(std::string_view section, std::string_view key, std::string& value) const;
  void WriteValue(std::string_view section, std::string_view key, std::string_view value);
  // Every line of the section, in file order, as written (a key may stand twice).
  std::vector<std::pair<std::string, std::string>> SectionLines(std::string_view section) const;

 private:
  struct TImpl;
  std::unique_ptr<TImpl> Impl;
};

// The whole file read as an ini document; a missing or unreadable file reads empty.
TIniDocument ReadIniFile(const std::string& path);

}  // namespace sheetline
