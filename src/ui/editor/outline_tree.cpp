/*
 * Holds the outline twice: as a tree in which each parent owns its items, and as the flat list
 * Nodes in depth-first order, where item n sits at n - 1. Add and DeleteItem change both together,
 * which keeps numbers and lines in step. An item's number and its row among its siblings are only
 * cached hints, checked against the lists on use and recomputed when they no longer match.
 * Expanded flags are kept so that an open item has only open ancestors, and texts may be made on
 * first request.
 */
#include "ui/editor/outline_tree.h"

#include <algorithm>

namespace sheetline {

TOutlineTree::TOutlineTree() : RootNode(std::make_unique<TNode>()) {
  RootNode->Expanded = true;
  RootNode->Number = 0;
}

void TOutlineTree::Rebuild(const std::vector<int>& levels, const std::vector<std::string>& texts) {
  RootNode->Items.clear();
  Nodes.clear();
  Nodes.reserve(levels.size());
  // d is the depth wanted for the next line. A line's level is taken off before it is placed and
  // put back after, so it moves the line out but leaves the following ones deeper: levels 1, 0, 0,
  // 1, 0 give depths 1, 2, 2, 1, 2.
  int d = 1;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const int level = levels[i];
    const std::string* text = i < texts.size() ? &texts[i] : nullptr;
    d -= level;
    if (d > 0 && i > 0) {
      // d is at least 1 here, so the climb stops at a top-level item at the latest and
      // node->Parent exists. When d is greater than the depth reached, the line goes just one
      // level below the previous one: levels 2, 0, 0 give depths 1, 2, 3.
      TNode* node = Nodes[i - 1];
      while (d < node->Level) node = node->Parent;
      TNode& parent = node->Level < d ? *node : *node->Parent;
      Add(parent, i, parent.Items.size(), text);
    } else {
      // The first line, or one whose level takes d to 0 or below, goes to the top, and d restarts
      // at 1 so that an excess doesn't carry over.
      Add(*RootNode, i, RootNode->Items.size(), text);
      d = 1;
    }
    d += level;
  }
}

const TOutlineTree::TNode& TOutlineTree::Item(int number) const { return Mutable(number); }

TOutlineTree::TNode& TOutlineTree::Mutable(int number) const {
  if (number == 0) return *RootNode;
  if (number < 0 || number > ItemCount()) throw EVOutlineError("No item " + std::to_string(number) + " in the outline");
  return *Nodes[static_cast<std::size_t>(number - 1)];
}

// Numbers are cached in the items; an insertion or deletion makes those after it stale,
// and the first look-up after it renumbers them all at once.
int TOutlineTree::NumberOf(const TNode& node) const {
  if (&node == RootNode.get()) return 0;
  const auto cached = static_cast<std::size_t>(node.Number - 1);
  // A number counts only if Nodes holds this very node there. After an insertion before item 3,
  // the old item 3 still says 3 but finds the new node in that place, so all are renumbered.
  if (node.Number >= 1 && cached < Nodes.size() && Nodes[cached] == &node) return node.Number;
  for (std::size_t i = 0; i < Nodes.size(); ++i) Nodes[i]->Number = static_cast<int>(i) + 1;
  return node.Number;
}

std::size_t TOutlineTree::PlaceAmongSiblings(const TNode& node) const {
  // Needs a node with a parent, so the root can't be asked for. A new node has Row -1, which
  // forces its siblings to be numbered on the first look-up.
  const auto& siblings = node.Parent->Items;
  const auto cached = static_cast<std::size_t>(node.Row);
  if (node.Row >= 0 && cached < siblings.size() && siblings[cached].get() == &node) return cached;
  for (std::size_t i = 0; i < siblings.size(); ++i) siblings[i]->Row = static_cast<int>(i);
  return static_cast<std::size_t>(node.Row);
}

TOutlineTree::TNode* TOutlineTree::Add(TNode& parent, std::size_t at_line, std::size_t at_item,
                                       const std::string* text) {
  // The root is level 0, so the deepest item allowed is at level 256. Checking before anything is
  // linked leaves the tree unchanged when the item is refused.
  if (parent.Level >= kDeepest) throw EVOutlineError("The outline can't go deeper than 256 levels");
  auto made = std::make_unique<TNode>();
  TNode* node = made.get();
  node->Parent = &parent;
  node->Level = parent.Level + 1;
  if (text)
    node->Text = *text;
  else
    node->TextKnown = false;
  node->Number = static_cast<int>(at_line) + 1;
  parent.Items.insert(parent.Items.begin() + static_cast<std::ptrdiff_t>(at_item), std::move(made));
  Nodes.insert(Nodes.begin() + static_cast<std::ptrdiff_t>(at_line), node);
  return node;
}

int TOutlineTree::InsertItem(int number, const std::string& text) {
  if (number == 0) {
    Add(*RootNode, Nodes.size(), RootNode->Items.size(), &text);
    return ItemCount();
  }
  TNode& before = Mutable(number);
  // The new item takes the given number, and the old one moves down by one with everything after
  // it.
  Add(*before.Parent, static_cast<std::size_t>(number - 1), PlaceAmongSiblings(before), &text);
  return number;
}

void TOutlineTree::DeleteItem(int number) {
  if (number < 1) throw EVOutlineError("No item " + std::to_string(number) + " in the outline");
  TNode& node = Mutable(number);
  int last = number;
  // Following the last child down finds the end of the subtree, which is contiguous in depth-first
  // order. If item 2 holds items 3 and 4, last becomes 4 and positions 1 to 3 of Nodes are erased.
  for (const TNode* below = &node; below->HasItems(); below = below->Items.back().get())
    last = NumberOf(*below->Items.back());
  Nodes.erase(Nodes.begin() + (number - 1), Nodes.begin() + last);
  auto& siblings = node.Parent->Items;
  // This frees the node and all below it, so it comes last: the node is still needed to find its
  // own place.
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(PlaceAmongSiblings(node)));
}

void TOutlineTree::SetText(int number, const std::string& text) {
  TNode& node = Mutable(number);
  node.Text = text;
  node.TextKnown = true;
}

const std::string& TOutlineTree::TextOf(int number) const {
  const TNode& node = Mutable(number);
  // Without a maker the text stays unknown and reads as empty, so a maker set later can still
  // supply it.
  if (!node.TextKnown && TextMaker) {
    node.Text = TextMaker(number);
    node.TextKnown = true;
  }
  return node.Text;
}

void TOutlineTree::SetExpanded(int number, bool expanded) {
  TNode& node = Mutable(number);
  if (expanded) {
    for (const TNode* up = node.Parent; up; up = up->Parent)
      if (!up->Expanded) throw EVOutlineError("An item inside a folded one can't be unfolded");
    node.Expanded = true;
    return;
  }
  const auto fold = [](auto& self, TNode& n) -> void {
    n.Expanded = false;
    for (const auto& item : n.Items) self(self, *item);
  };
  fold(fold, node);
}

void TOutlineTree::ExpandAll(int number) {
  Reveal(number);
  const auto unfold = [](auto& self, TNode& n) -> void {
    n.Expanded = true;
    for (const auto& item : n.Items) self(self, *item);
  };
  unfold(unfold, Mutable(number));
}

bool TOutlineTree::IsVisible(int number) const {
  for (const TNode* up = Item(number).Parent; up; up = up->Parent)
    if (!up->Expanded) return false;
  return true;
}

int TOutlineTree::VisibleItem(int number) const {
  // The walk doesn't stop at the first folded ancestor: the last one found is the outermost, with
  // everything above it open. If items 1 and 3 are both folded around item 4, the answer is 1.
  const TNode* shown = &Item(number);
  for (const TNode* up = shown->Parent; up; up = up->Parent)
    if (!up->Expanded) shown = up;
  return NumberOf(*shown);
}

void TOutlineTree::Reveal(int number) {
  std::vector<TNode*> folded;
  for (TNode* up = Mutable(number).Parent; up; up = up->Parent) folded.push_back(up);
  for (auto it = folded.rbegin(); it != folded.rend(); ++it) (*it)->Expanded = true;
}

int TOutlineTree::PreviousSibling(int number) const {
  const TNode& node = Item(number);
  const std::size_t at = PlaceAmongSiblings(node);
  return at == 0 ? 0 : NumberOf(*node.Parent->Items[at - 1]);
}

int TOutlineTree::NextSibling(int number) const {
  const TNode& node = Item(number);
  const std::size_t at = PlaceAmongSiblings(node);
  return at + 1 == node.Parent->Items.size() ? 0 : NumberOf(*node.Parent->Items[at + 1]);
}

}  // namespace sheetline
