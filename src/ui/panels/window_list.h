#pragma once

#include <string>
#include <vector>

namespace sheetline {

// A window of the station as the window selector sees it.
struct TListedWindow {
  std::string Caption;
  bool Visible = false;
  bool Enabled = true;
  bool IsSelector = false;
  // A dialog made for one question: once closed, nothing is left to bring up.
  bool OneUse = false;
};

// The captions the selector lists, in window order: every enabled window but the
// selector itself, the hidden ones only with `all`, a closed one-use dialog never.
std::vector<std::string> ListedCaptions(const std::vector<TListedWindow>& windows, bool all);
// The first window with exactly that caption, or -1: the list holds captions only.
int FindByCaption(const std::vector<TListedWindow>& windows, const std::string& caption);
// The row to select once the list is filled again after "Cl&ose": the same row while it
// is still in the list, else the last; -1 for an empty list.
int RowAfterClose(int remembered, int count);

}  // namespace sheetline
