#include "core/settings/ini_document.h"

// The only file that uses SimpleIni, so it also holds its implementation.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <algorithm>

#include "core/platform/file_io.h"

namespace sheetline {

struct TIniDocument::TImpl {
  // Without multi-line values: a value that starts with "<<<" is then just text, where
  // it would otherwise swallow the lines after it when the file is read again.
  TImpl() : Ini(/*a_bIsUtf8=*/false, /*a_bMultiKey=*/true, /*a_bMultiLine=*/false) { Ini.SetSpaces(false); }
  CSimpleIniA Ini;
  // The comment lines after the file's last section or key: SimpleIni keeps a comment
  // only with the line that follows it, and there is none.
  std::string Tail;
  bool Whole = true;
};

namespace {

bool IsBlankOrComment(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  return first == std::string_view::npos || line[first] == ';' || line[first] == '#';
}

// The text's lines; CR, LF and CR LF each end one (CR LF gives an empty line between,
// which both users below take as blank).
std::vector<std::string_view> TextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// The lines after the last line that is neither blank nor a comment, when any of them
// is a comment and a section or key stands before them; a text with no such line is
// one leading comment, which SimpleIni keeps by itself.
std::string CommentTail(const std::vector<std::string_view>& lines) {
  std::size_t first_tail = lines.size();
  while (first_tail > 0 && IsBlankOrComment(lines[first_tail - 1])) --first_tail;
  if (first_tail == 0) return {};
  while (first_tail < lines.size() && lines[first_tail].find_first_not_of(" \t") == std::string_view::npos)
    ++first_tail;
  std::size_t last_tail = lines.size();
  while (last_tail > first_tail && lines[last_tail - 1].find_first_not_of(" \t") == std::string_view::npos) --last_tail;
  std::string tail;
  for (std::size_t i = first_tail; i < last_tail; ++i) tail.append(lines[i]).append("\n");
  return tail;
}

// A section's header, closed, with nothing but blanks after it: SimpleIni passes a
// header without its "]" by, and drops what follows one.
bool IsSectionHeader(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  const std::size_t close = line.find(']');
  return line[first] == '[' && close != std::string_view::npos &&
         line.find_first_not_of(" \t", close + 1) == std::string_view::npos;
}

// Every line is one that a save writes again: a section, a key, a comment or a blank.
bool KeepsEveryLine(const std::vector<std::string_view>& lines) {
  return std::all_of(lines.begin(), lines.end(), [](std::string_view line) {
    return IsBlankOrComment(line) || IsSectionHeader(line) ||
           (line[line.find_first_not_of(" \t")] != '[' && line.find('=') != std::string_view::npos);
  });
}

}  // namespace

TIniDocument::TIniDocument() : Impl(std::make_unique<TImpl>()) {}
TIniDocument::~TIniDocument() = default;
TIniDocument::TIniDocument(TIniDocument&&) noexcept = default;
TIniDocument& TIniDocument::operator=(TIniDocument&&) noexcept = default;

bool TIniDocument::Parse(std::string_view text, std::string& error) {
  Impl->Ini.Reset();
  if (Impl->Ini.LoadData(text.data(), text.size()) < 0) {
    error = "the text can't be read as an ini file";
    Impl->Ini.Reset();
    Impl->Tail.clear();
    return false;
  }
  // SimpleIni reads no further than a NUL byte.
  const bool cut_short = text.find('\0') != std::string_view::npos;
  const std::vector<std::string_view> lines = TextLines(text);
  Impl->Tail = cut_short ? std::string() : CommentTail(lines);
  Impl->Whole = !cut_short && KeepsEveryLine(lines);
  return true;
}

bool TIniDocument::Whole() const { return Impl->Whole; }

std::string TIniDocument::Text() const {
  std::string text;
  Impl->Ini.Save(text);
  if (!Impl->Tail.empty()) {
    if (!text.empty() && text.back() != '\n') text += '\n';
    text += '\n' + Impl->Tail;
  }
  return text;
}

bool TIniDocument::ReadValue(std::string_view section, std::string_view key, std::string& value) const {
  const char* found = Impl->Ini.GetValue(std::string(section).c_str(), std::string(key).c_str());
  if (!found) return false;
  value = found;
  return true;
}

namespace {

// An ini line can't hold a line break: one would end the value and start a line of
// its own (a key, a section) in the file. Breaks are stored as blanks.
std::string OneLine(std::string_view text) {
  std::string line(text);
  std::replace(line.begin(), line.end(), '\r', ' ');
  std::replace(line.begin(), line.end(), '\n', ' ');
  return line;
}

}  // namespace

void TIniDocument::WriteValue(std::string_view section, std::string_view key, std::string_view value) {
  Impl->Ini.SetValue(OneLine(section).c_str(), OneLine(key).c_str(), OneLine(value).c_str(), nullptr,
                     /*a_bForceReplace=*/true);
}

std::vector<std::pair<std::string, std::string>> TIniDocument::SectionLines(std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> lines;
  const CSimpleIniA::TKeyVal* entries = Impl->Ini.GetSection(std::string(section).c_str());
  if (!entries) return lines;
  std::vector<std::pair<CSimpleIniA::Entry, const char*>> ordered(entries->begin(), entries->end());
  std::sort(ordered.begin(), ordered.end(),
            [](const auto& a, const auto& b) { return CSimpleIniA::Entry::LoadOrder()(a.first, b.first); });
  for (const auto& [key, value] : ordered) lines.emplace_back(key.pItem, value ? value : "");
  return lines;
}

TIniDocument ReadIniFile(const std::string& path) {
  TIniDocument document;
  std::string bytes, error;
  if (ReadWholeFile(path, bytes, error) == TReadResult::Read) document.Parse(bytes, error);
  return document;
}

}  // namespace sheetline
