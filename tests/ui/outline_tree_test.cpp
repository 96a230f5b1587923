#include "ui/editor/outline_tree.h"

#include <gtest/gtest.h>

namespace sheetline {
namespace {

// The levels of the lines: a program comment and a program 1, a block comment its
// own, the end marker 2000, every other step 0.
constexpr int kProgram = 1;
constexpr int kStep = 0;
constexpr int kEnd = 2000;

// Each item's level, in item order: what the view shows.
std::vector<int> Levels(const TOutlineTree& tree) {
  std::vector<int> levels;
  for (int i = 1; i <= tree.ItemCount(); ++i) levels.push_back(tree.Item(i).Level);
  return levels;
}

std::vector<std::string> Texts(int count) {
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) texts.push_back("line " + std::to_string(i));
  return texts;
}

TEST(OutlineTree, BuiltFromTheLinesLevels) {
  struct Case {
    std::vector<int> Lines;
    std::vector<int> Items;
  } cases[] = {
      // "--", "Program", two steps and "Repeat", the end marker.
      {{kProgram, kProgram, kStep, kStep, kStep, kEnd}, {1, 1, 2, 2, 2, 1}},
      // Steps before any program stand at the top.
      {{kStep, kStep, kProgram, kStep, kEnd}, {1, 1, 1, 2, 1}},
      // A block comment (level 2) stands at the top; the step after it holds the
      // steps that follow, up to the next one.
      {{kProgram, kStep, 2, kStep, kStep, kStep, 2, kStep, kEnd}, {1, 2, 1, 2, 3, 3, 1, 2, 1}},
      {{kEnd}, {1}},
  };
  TOutlineTree tree;
  for (const Case& c : cases) {
    tree.Rebuild(c.Lines, Texts(static_cast<int>(c.Lines.size())));
    EXPECT_EQ(Levels(tree), c.Items);
    for (int i = 1; i <= tree.ItemCount(); ++i) {
      EXPECT_EQ(tree.Item(i).Text, "line " + std::to_string(i - 1)) << "item i + 1 shows line i";
      EXPECT_EQ(tree.NumberOf(tree.Item(i)), i);
    }
  }
  tree.Rebuild({kProgram, kProgram, kStep, kStep, kStep, kEnd}, Texts(6));
  EXPECT_EQ(tree.Root().Items.size(), 3u);
  EXPECT_EQ(tree.Item(2).Items.size(), 3u);
}

TEST(OutlineTree, InsertAndDeleteKeepOneItemPerLine) {
  TOutlineTree tree;
  tree.Rebuild({kProgram, kStep, kStep, kEnd}, Texts(4));
  EXPECT_EQ(tree.InsertItem(3, "new"), 3);  // before the second step, in the same program
  EXPECT_EQ(Levels(tree), (std::vector<int>{1, 2, 2, 2, 1}));
  EXPECT_EQ(tree.Item(3).Text, "new");
  EXPECT_EQ(tree.Item(4).Text, "line 2");
  EXPECT_EQ(tree.NumberOf(tree.Item(4)), 4);
  tree.DeleteItem(1);  // the program with its steps
  EXPECT_EQ(tree.ItemCount(), 1);
  EXPECT_EQ(tree.Item(1).Text, "line 3");
  EXPECT_EQ(tree.InsertItem(0, "last"), 2);
  for (const int bad : {-1, 3}) EXPECT_THROW(tree.Item(bad), EVOutlineError) << bad;
  EXPECT_THROW(tree.DeleteItem(0), EVOutlineError);
}

// Folding a program and selecting one of its lines unfolds it; while folded, the line
// reads as the program's header.
TEST(OutlineTree, FoldingAndRevealing) {
  TOutlineTree tree;
  tree.Rebuild({kProgram, 2, kStep, kStep, kEnd}, Texts(5));  // items 3 and 4 below 2
  tree.ExpandAll(2);
  EXPECT_TRUE(tree.IsVisible(4));
  tree.SetExpanded(2, false);  // folds everything below it too
  EXPECT_FALSE(tree.Item(3).Expanded);
  EXPECT_FALSE(tree.IsVisible(4));
  EXPECT_EQ(tree.VisibleItem(4), 2);
  EXPECT_THROW(tree.SetExpanded(3, true), EVOutlineError);
  tree.Reveal(4);
  EXPECT_TRUE(tree.IsVisible(4));
  EXPECT_EQ(tree.VisibleItem(4), 4);
}

// Ctrl+Up and Ctrl+Down go between siblings; 0 at the first or last one (a beep).
TEST(OutlineTree, Siblings) {
  TOutlineTree tree;
  tree.Rebuild({kProgram, kStep, kStep, kProgram, kStep, kEnd}, Texts(6));
  EXPECT_EQ(tree.NextSibling(2), 3);
  EXPECT_EQ(tree.NextSibling(3), 0);
  EXPECT_EQ(tree.PreviousSibling(2), 0);
  EXPECT_EQ(tree.NextSibling(1), 4);
  EXPECT_EQ(tree.PreviousSibling(6), 4);
}

TEST(OutlineTree, NoDeeperThan256Levels) {
  TOutlineTree tree;
  // After a block comment of level 300, each step goes one deeper than the one before.
  std::vector<int> levels(300, kStep);
  levels[0] = 300;
  EXPECT_THROW(tree.Rebuild(levels, {}), EVOutlineError);
}

}  // namespace
}  // namespace sheetline
