#include "core/station/breakpoint_store.h"

#include <filesystem>

#include "core/settings/ini_read_order.h"
#include "core/util/number_text.h"

namespace sheetline {
namespace {

constexpr const char* kSection = "Breakpoints";

// A path may hold what an ini line reads as the end of a key or a section.
std::string KeyFor(const std::string& program_file) {
  std::string key = std::filesystem::absolute(program_file).lexically_normal().string();
  for (char& c : key)
    if (c == '=' || c == ';' || c == '[' || c == ']' || static_cast<unsigned char>(c) < 32) c = '_';
  return key;
}

}  // namespace

std::vector<int> ReadBreakpoints(const std::string& program_file) {
  std::string text = ReadSetting("", kSection, KeyFor(program_file), "");
  std::vector<int> lines;
  while (!text.empty()) {
    const int line = NextInt(text, ",", -1);
    if (line >= 0) lines.push_back(line);
  }
  return lines;
}

void WriteBreakpoints(const std::string& program_file, const std::vector<int>& lines) {
  std::string text;
  for (const int line : lines) text += (text.empty() ? "" : ",") + std::to_string(line);
  WriteSetting("", kSection, KeyFor(program_file), text);
}

}  // namespace sheetline
