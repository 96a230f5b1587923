/*
 * Keeps a tree of items beside the list of steps, one item for each line, with item number = line
 * index + 1. A change that leaves the nesting alone touches a single item; otherwise the whole
 * tree is rebuilt from the lines' levels. The observer is told before and after the tree changes,
 * and the selection is set again once the tree is complete.
 */
#include "ui/editor/prog_outline.h"

#include <algorithm>

#include "core/engine/model/all_steps.h"
#include "core/engine/model/lines_edit.h"
#include "core/util/text_fields.h"

namespace sheetline {
void TProgOutline::SetSteps(TAllSteps* steps) {
  StepList = steps;
  Rebuild();
}

int TProgOutline::LevelAt(int position) const {
  const TStepBasic* step = StepList->Line(position).Step.get();
  return step ? step->GetLevel() : 0;
}

std::string TProgOutline::TextAt(int position) const {
  return std::string(Trim(StepList->Line(position).GetDisplayText()));
}

void TProgOutline::Rebuild(const std::function<int(int line)>& moved) {
  std::vector<int> unfolded;
  if (moved)
    for (int number = 1; number <= Items.ItemCount(); ++number)
      if (Items.Item(number).Expanded)
        if (const int line = moved(number - 1); line >= 0) unfolded.push_back(line + 1);
  Observer->BeforeReset();
  const int count = StepList ? StepList->Count() : 0;
  // The texts are made as the view shows them.
  Items.Rebuild(StepList ? StepList->Levels() : std::vector<int>(), {});
  // From the top down, so that an item's parents are unfolded before it.
  std::sort(unfolded.begin(), unfolded.end());
  for (const int number : unfolded) {
    // A line may have lost its nested lines, and an item below a folded parent is left folded.
    if (number > Items.ItemCount() || !Items.Item(number).HasItems()) continue;
    bool shown = true;
    for (const TOutlineTree::TNode* up = Items.Item(number).Parent; up; up = up->Parent) shown = shown && up->Expanded;
    if (shown) Items.SetExpanded(number, true);
  }
  // The old number may lie beyond the new items, so it is dropped before the observer looks at the
  // tree again.
  Selected = 0;
  Observer->AfterReset();
  if (count > 0) SelectIndex(count - 1);
}

int TProgOutline::SelectedItem() const {
  if (Items.ItemCount() == 0) return 0;
  const int selected = std::clamp(Selected, 1, Items.ItemCount());
  return Items.VisibleItem(selected);
}

void TProgOutline::SetSelectedItem(int number) {
  if (number == 0 && Items.ItemCount() > 0) number = 1;
  if (number < 1) throw EVOutlineError("No item " + std::to_string(number) + " to select");
  Items.Item(number);
  Items.Reveal(number);
  // Set last, so that an exception on the way leaves the former selection in place.
  Selected = number;
}

// With 5 items, position 9 becomes 4, item 5. Position -1 gives item 0, which SetSelectedItem
// turns into 1.
void TProgOutline::SelectIndex(int position) {
  if (position >= Items.ItemCount()) position = Items.ItemCount() - 1;
  SetSelectedItem(position + 1);
}

void TProgOutline::InsertStep(TLinesEdit& edit, int command_index) {
  InsertStep(edit, std::make_unique<TOneProgStep>(command_index, StepList));
}

void TProgOutline::InsertStep(TLinesEdit& edit, std::unique_ptr<TOneProgStep> line) {
  const int position = std::max(SelectedIndex(), 0);
  const int old_level = LevelAt(position);
  edit.InsertLine(position, std::move(line));
  // A new line on the level of the line it pushes down becomes its sibling, so one item is enough.
  // Another level can change the parents of the lines below.
  if (LevelAt(position) == old_level) {
    // The tree still holds the old item under this number; its parent and row are the ones the new
    // item takes.
    Observer->BeforeInsert(Items.ParentOf(position + 1), Items.Row(position + 1));
    Items.InsertItem(position + 1, TextAt(position));
    Observer->AfterInsert();
  } else {
    Rebuild();
  }
  // The first call reveals the new item, the second returns to the line selected before, now one
  // further down.
  SelectIndex(position);
  SelectIndex(position + 1);
  StepList->SetModified();
}

bool TProgOutline::DeleteStepAt(TLinesEdit& edit, int position) {
  if (!StepList || position < 0 || position >= StepList->Count() || StepList->Line(position).IsEnd()) return false;
  const int level = LevelAt(position);
  const bool has_items = Items.Item(position + 1).HasItems();
  if (!edit.DeleteLine(position)) return false;
  // Level and nested items were read while the line still existed. Only a childless line on level
  // 0 is taken out alone.
  if (level != 0 || has_items) {
    Rebuild();
  } else {
    Observer->BeforeDelete(Items.ParentOf(position + 1), Items.Row(position + 1));
    Items.DeleteItem(position + 1);
    Observer->AfterDelete();
  }
  SelectIndex(position);
  StepList->SetModified();
  return true;
}

bool TProgOutline::EditSelected() {
  const int position = SelectedIndex();
  if (!StepList || position < 0 || position >= StepList->Count()) return false;
  const int old_level = LevelAt(position);
  // The level is taken before the dialog, because the confirmed answer may change it and Refresh
  // compares the two.
  return TLinesEdit::EditLine(*StepList, position, TLinesEdit::TDialog::Edit, [&](TLinesEdit&) {
    StepList->SetHalted(true);
    Refresh(position, old_level);
  });
}

void TProgOutline::ChangeCommand(TLinesEdit& edit, int position, int command_index) {
  const int old_level = LevelAt(position);
  edit.SetCommand(position, command_index);
  Refresh(position, old_level);
  StepList->SetModified();
}

// The rebuild gets no line mapping, so it does not carry over what was unfolded; selecting the
// line reveals it again.
void TProgOutline::Refresh(int position, int old_level) {
  if (LevelAt(position) == old_level) {
    Items.SetText(position + 1, TextAt(position));
    Observer->TextChanged(position + 1);
    return;
  }
  Rebuild();
  SelectIndex(position);
}

bool TProgOutline::SetItemText(int position, const std::string& text) {
  if (position < 0 || position >= Items.ItemCount()) return false;
  Items.SetText(position + 1, std::string(Trim(text)));
  Observer->TextChanged(position + 1);
  return true;
}

TStepLook TProgOutline::ItemColors(int number, bool selected) const {
  if (selected || !StepList || number < 1 || number > StepList->Count()) return {};
  const TStepBasic* step = StepList->Line(number - 1).Step.get();
  return step ? LookOf(*step) : TStepLook{};
}

}  // namespace sheetline
