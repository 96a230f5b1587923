/*
 * Decides from plain values which captions to list, which window one belongs to and which row to
 * select.
 */
#include "ui/panels/window_list.h"

namespace sheetline {

std::vector<std::string> ListedCaptions(const std::vector<TListedWindow>& windows, bool all) {
  std::vector<std::string> captions;
  for (const TListedWindow& window : windows)
    if (!window.IsSelector && window.Enabled && (window.Visible || (all && !window.OneUse)))
      captions.push_back(window.Caption);
  return captions;
}

int FindByCaption(const std::vector<TListedWindow>& windows, const std::string& caption) {
  for (std::size_t i = 0; i < windows.size(); ++i)
    if (windows[i].Caption == caption) return static_cast<int>(i);
  return -1;
}

// With three rows left, a remembered 1 stays 1, while 3 or -1 gives 2; with no rows left, count -
// 1 is -1.
int RowAfterClose(int remembered, int count) { return remembered >= 0 && remembered < count ? remembered : count - 1; }

}  // namespace sheetline
