#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/util/object_pool.h"

namespace sheetline {

// A misuse of item numbers, expanding an item inside a folded one, or nesting deeper
// than 256 levels.
class EVOutlineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The lines of a program file as an outline: program comments and program headers at
// the top level, a program's steps below its header, everything after a block comment
// one level deeper. Items are numbered from 1 in depth-first order, so that item i + 1
// always shows line i; the invisible root is item 0.
class TOutlineTree {
 public:
  static constexpr int kDeepest = 256;

  // A long file's outline is 100 000 of them, made afresh at every rebuild: they come
  // from the pool, not from the general allocator.
  struct TNode : TPooled {
    TNode* Parent = nullptr;
    std::vector<std::unique_ptr<TNode>> Items;
    int Level = 0;
    bool Expanded = false;
    // Made when first asked for (TextOf) after a rebuild without texts.
    mutable std::string Text;
    mutable bool TextKnown = true;
    // The item's number when Nodes still holds it there; renumbered when not. The same
    // for its place among its parent's items.
    mutable int Number = -1;
    mutable int Row = -1;
    bool HasItems() const { return !Items.empty(); }
  };

  TOutlineTree();

  // The items made afresh from the lines' levels (the steps' GetLevel) and texts; items
  // beyond the texts given have theirs made by the text maker when first asked for.
  void Rebuild(const std::vector<int>& levels, const std::vector<std::string>& texts);
  // Makes the text of item `number` from its line; a view asks only for those shown, so
  // a rebuild of a long file makes a screenful.
  void SetTextMaker(std::function<std::string(int number)> maker) { TextMaker = std::move(maker); }
  const std::string& TextOf(int number) const;

  int ItemCount() const { return static_cast<int>(Nodes.size()); }
  // 1 .. ItemCount; 0 is the root.
  const TNode& Item(int number) const;
  int NumberOf(const TNode& node) const;
  // The item's place among its parent's items, from 0, and its parent's number.
  int Row(int number) const { return static_cast<int>(PlaceAmongSiblings(Item(number))); }
  int ParentOf(int number) const { return NumberOf(*Item(number).Parent); }
  const TNode& Root() const { return *RootNode; }

  // A new item before item `number`, under the same parent (0: appended at the top).
  int InsertItem(int number, const std::string& text);
  // Removes the item; its sub-items go with it.
  void DeleteItem(int number);
  void SetText(int number, const std::string& text);

  // Expanding needs every ancestor expanded; collapsing folds everything below too.
  void SetExpanded(int number, bool expanded);
  void ExpandAll(int number);
  bool IsVisible(int number) const;
  // The item itself when visible, else its nearest visible ancestor.
  int VisibleItem(int number) const;
  // Unfolds the ancestors of the item, from the top down.
  void Reveal(int number);

  // The previous or next sibling, or 0 at the first or last one.
  int PreviousSibling(int number) const;
  int NextSibling(int number) const;

 private:
  TNode& Mutable(int number) const;
  // A null text is made when first asked for.
  TNode* Add(TNode& parent, std::size_t at_line, std::size_t at_item, const std::string* text);
  std::size_t PlaceAmongSiblings(const TNode& node) const;

  std::unique_ptr<TNode> RootNode;
  // Depth-first order: item number - 1.
  std::vector<TNode*> Nodes;
  std::function<std::string(int number)> TextMaker;
};

}  // namespace sheetline
