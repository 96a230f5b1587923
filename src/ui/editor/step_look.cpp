/*
 * Picks a line's colours and font style from a fixed table by its step's keyword.
 */
#include "ui/editor/step_look.h"

#include <string_view>

#include "core/engine/steps/step_basic.h"

namespace sheetline {
namespace {

struct TCommandLook {
  std::string_view Keyword;
  TStepLook Look;
};

constexpr TCommandLook kLooks[] = {
    {"---", {0xFFFF80, 0, fsItalic}}, {"--", {0, 0, fsItalic}},           {"-", {0, 0, fsItalic}},
    {"Label", {0xDFDFDF, 0, fsBold}}, {"Program", {0x00FFFF, 0, fsBold}},
};

}  // namespace

TStepLook LookOf(const TStepBasic& step) {
  const std::string keyword = step.GetKeyword();
  for (const TCommandLook& command : kLooks)
    if (command.Keyword == keyword) return command.Look;
  return {};
}

}  // namespace sheetline
