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
};

TIniDocument::TIniDocument() : Impl(std::make_unique<TImpl>()) {}
TIniDocument::~TIniDocument() = default;
TIniDocument::TIniDocument(TIniDocument&&) noexcept = default;
TIniDocument& TIniDocument::operator=(TIniDocument&&) noexcept = default;

bool TIniDocument::Parse(std::string_view text, std::string& error) {
  Impl->Ini.Reset();
  if (Impl->Ini.LoadData(text.data(), text.size()) < 0) {
    error = "the text can't be read as an ini file";
    Impl->Ini.Reset();
    return false;
  }
  return true;
}

std::string TIniDocument::Text() const {
  std::string text;
  Impl->Ini.Save(text);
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
