#include "core/settings/registry_data.h"

#include "core/util/text_fields.h"

namespace sheetline {
namespace {

// A path with its empty elements dropped: "a\\b\" is the key "a\b".
std::string CleanPath(std::string_view path) {
  std::string clean;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) {
      if (!clean.empty()) clean += '\\';
      clean.append(path.substr(start, end - start));
    }
    start = end + 1;
  }
  return clean;
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendEscaped(std::string& out, char c) {
  const auto byte = static_cast<unsigned char>(c);
  out += '%';
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 15];
}

std::string Escape(std::string_view text, bool is_name) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool breaks_line = c == '%' || c == '\r' || c == '\n';
    const bool breaks_name = is_name && (c == '=' || (i == 0 && (c == '[' || c == ';')));
    if (breaks_line || breaks_name)
      AppendEscaped(out, c);
    else
      out += c;
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool Unescape(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return false;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

}  // namespace

TRegistryData::TKey& TRegistryData::KeyFor(std::string_view path) {
  const std::string clean = CleanPath(path);
  auto [at, added] = Keys.try_emplace(UpperCase(clean));
  if (added) at->second.Path = clean;
  return at->second;
}

bool TRegistryData::KeyExists(std::string_view path) const {
  const std::string folded = UpperCase(CleanPath(path));
  if (folded.empty()) return true;
  if (Keys.contains(folded)) return true;
  // A key also exists when a key below it was written.
  const std::string below = folded + '\\';
  const auto at = Keys.lower_bound(below);
  return at != Keys.end() && at->first.starts_with(below);
}

void TRegistryData::CreateKey(std::string_view path) { KeyFor(path); }

bool TRegistryData::ReadValue(std::string_view path, std::string_view name, std::string& value) const {
  const auto key = Keys.find(UpperCase(CleanPath(path)));
  if (key == Keys.end()) return false;
  const auto at = key->second.Values.find(UpperCase(name));
  if (at == key->second.Values.end()) return false;
  value = at->second.Value;
  return true;
}

void TRegistryData::WriteValue(std::string_view path, std::string_view name, std::string_view value) {
  TKey& key = KeyFor(path);
  auto [at, added] = key.Values.try_emplace(UpperCase(name));
  if (added) at->second.Name = name;
  at->second.Value = value;
}

std::string TRegistryData::Text() const {
  std::string text;
  for (const auto& [folded, key] : Keys) {
    if (!text.empty()) text += '\n';
    text += '[' + Escape(key.Path, false) + "]\n";
    for (const auto& [folded_name, value] : key.Values)
      text += Escape(value.Name, true) + '=' + Escape(value.Value, false) + '\n';
  }
  return text;
}

bool TRegistryData::Parse(std::string_view text, std::string& error) {
  Keys.clear();
  TKey* key = nullptr;
  int line_number = 0;
  std::string path, name, value;
  auto fail = [&](const char* why) {
    error = "line " + std::to_string(line_number) + ": " + why;
    Keys.clear();
    return false;
  };
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      if (line.back() != ']' || line.size() < 2) return fail("a key line must end with \"]\"");
      if (!Unescape(line.substr(1, line.size() - 2), path)) return fail("a \"%\" must be followed by two hex digits");
      key = &KeyFor(path);
      continue;
    }
    if (!key) return fail("a value stands before the first key line");
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return fail("a value line needs \"=\"");
    if (!Unescape(line.substr(0, equals), name) || !Unescape(line.substr(equals + 1), value))
      return fail("a \"%\" must be followed by two hex digits");
    auto [at, added] = key->Values.try_emplace(UpperCase(name));
    if (added) at->second.Name = name;
    at->second.Value = value;
  }
  return true;
}

}  // namespace sheetline
