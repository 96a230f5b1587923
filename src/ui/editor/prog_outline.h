#pragma once

#include <memory>
#include <functional>
#include <string>

#include "core/engine/steps/step_basic.h"
#include "ui/editor/outline_tree.h"
#include "ui/editor/step_look.h"

namespace sheetline {

class TAllSteps;
class TLinesEdit;
class TOneProgStep;

// Told of each change of the outline's items, before and after, as a view's model
// must be. Item numbers as the tree counts them; `row` among the parent's items.
class TOutlineObserver {
 public:
  virtual ~TOutlineObserver() = default;
  virtual void BeforeReset() {}
  virtual void AfterReset() {}
  virtual void BeforeInsert(int /*parent*/, int /*row*/) {}
  virtual void AfterInsert() {}
  virtual void BeforeDelete(int /*parent*/, int /*row*/) {}
  virtual void AfterDelete() {}
  virtual void TextChanged(int /*number*/) {}
};

// What the editor and the debugger show of a list of steps: its lines as an outline,
// with the selected line. Lines and items change together; the lines only through
// the edit guard the caller holds.
class TProgOutline {
 public:
  explicit TProgOutline(TAllSteps* steps = nullptr) : StepList(steps) {
    Items.SetTextMaker([this](int number) { return TextAt(number - 1); });
  }
  TProgOutline(const TProgOutline&) = delete;
  TProgOutline& operator=(const TProgOutline&) = delete;

  void SetSteps(TAllSteps* steps);
  TAllSteps* Steps() const { return StepList; }
  const TOutlineTree& Tree() const { return Items; }
  TOutlineTree& Tree() { return Items; }
  // None: nobody is told.
  void SetObserver(TOutlineObserver* observer) { Observer = observer ? observer : &Quiet; }

  // The items afresh from the lines; the end marker is selected. With `moved` (where a
  // line before the rebuild is now, -1 for one gone) what was unfolded stays unfolded.
  void Rebuild(const std::function<int(int line)>& moved = {});
  // The selected item: where the selection is hidden by folding, its nearest shown
  // ancestor (the header of a folded program). 0 without items.
  int SelectedItem() const;
  // 0 with items present means 1; a hidden item is revealed first.
  void SetSelectedItem(int number);
  int SelectedIndex() const { return SelectedItem() - 1; }
  // A position at or beyond the items becomes the last one.
  void SelectIndex(int position);

  // A new line of that command before the selected line; the selection stays on the
  // line that was selected.
  void InsertStep(TLinesEdit& edit, int command_index);
  // The same for a line made for the list beforehand.
  void InsertStep(TLinesEdit& edit, std::unique_ptr<TOneProgStep> line);
  // False for the end marker and for positions outside the lines.
  bool DeleteStepAt(TLinesEdit& edit, int position);
  // The selected line's edit dialog, with the programs running on; a confirmed answer
  // holds every program and goes into the line. False when cancelled or outside the lines.
  bool EditSelected();
  void ChangeCommand(TLinesEdit& edit, int position, int command_index);
  // The item's text, trimmed; false outside the items.
  bool SetItemText(int position, const std::string& text);

  // How an item is drawn: its step's colours and style, none while it is selected.
  TStepLook ItemColors(int number, bool selected) const;

 private:
  int LevelAt(int position) const;
  std::string TextAt(int position) const;
  // The text of line `position` shown again, or the whole tree rebuilt when the
  // line's level is no longer `old_level`.
  void Refresh(int position, int old_level);

  TAllSteps* StepList;
  TOutlineTree Items;
  TOutlineObserver Quiet;
  TOutlineObserver* Observer = &Quiet;
  int Selected = 0;
};

}  // namespace sheetline
