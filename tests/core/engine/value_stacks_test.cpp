/*
 * Checks the integer and double value stacks through their public fields and methods: how storage
 * grows, what an empty stack gives, how depth is counted and how Rotate moves entries. Depth
 * counts down from the top, with 0 the top entry, while Items and Dump run from the bottom up.
 * Several tests start from StackOf, which pushes its list in order, so the last value is on top.
 */
#include "core/engine/runtime/value_stacks.h"

#include <gtest/gtest.h>

namespace sheetline {
namespace {

TDoubleStack StackOf(std::initializer_list<double> bottom_to_top) {
  TDoubleStack stack;
  for (const double v : bottom_to_top) stack.Push(v);
  return stack;
}

TEST(ValueStacks, GrowthAndStorage) {
  TIntStack stack;
  std::vector<int> capacities;
  for (int i = 0; i < 13; ++i) {
    stack.Push(i);
    if (capacities.empty() || capacities.back() != stack.Capacity) capacities.push_back(stack.Capacity);
  }
  // Room grows by 4 up to 8, then by half: 8 gives 12 and 12 gives 18, so it is the 13th push that
  // reaches 18.
  EXPECT_EQ(capacities, (std::vector<int>{4, 8, 12, 18}));
  stack.Clear();
  EXPECT_TRUE(stack.IsEmpty());
  stack.Push(99);
  EXPECT_EQ(stack.Capacity, 18);  // storage is reused, never shrinks
  EXPECT_EQ(stack.Pop(), 99);

  TDoubleStack grown(18);
  for (int i = 0; i < 19; ++i) grown.Push(i);
  EXPECT_EQ(grown.Capacity, 27);
}

TEST(ValueStacks, PopAndPeekOnEmptyGiveZero) {
  TDoubleStack stack = StackOf({5});
  EXPECT_EQ(stack.Pop(), 5);
  EXPECT_EQ(stack.Pop(), 0);
  EXPECT_EQ(stack.Count, 0);
  EXPECT_EQ(stack.Peek(0), 0);
  stack.Store(0, 1);  // nothing to store into
  EXPECT_TRUE(stack.IsEmpty());
  TIntStack never_used;
  EXPECT_EQ(never_used.Pop(), 0);
}

TEST(ValueStacks, PeekStoreAndDepth) {
  TDoubleStack stack = StackOf({1, 2, 3});
  EXPECT_EQ(stack.Peek(0), 3);
  EXPECT_EQ(stack.Peek(2), 1);
  EXPECT_EQ(stack.Peek(9), 1);  // beyond the bottom: the bottom entry
  stack.Store(1, 7);
  EXPECT_EQ(stack.Dump(","), "1.0000,7.0000,3.0000");
  EXPECT_EQ(stack.IndexOfDepth(0), 2);
}

TEST(ValueStacks, Rotate) {
  struct Case {
    int N;
    const char* After;
    double Top;
  };
  const Case cases[] = {
      {3, "1 4 2 3", 3},   {-3, "1 3 4 2", 2}, {0, "1 2 3 4", 0},  {1, "1 2 3 4", 4},
      {2, "1 2 4 3", 3},   {-2, "1 2 4 3", 3}, {10, "4 1 2 3", 3},  // more than the entries: all of them
      {-10, "2 3 4 1", 1},
  };
  for (const Case& c : cases) {
    TDoubleStack stack = StackOf({1, 2, 3, 4});
    // A count of 3 sinks the top 4 below the next two entries, and -3 lifts the third entry, 2, to
    // the top. The result is the new top, but 0 for a count of 0.
    EXPECT_EQ(stack.Rotate(c.N), c.Top) << c.N;
    std::string after;
    for (int i = 0; i < stack.Count; ++i) after += (i ? " " : "") + std::to_string(int(stack.Items[i]));
    EXPECT_EQ(after, c.After) << c.N;
  }
  TDoubleStack empty;
  EXPECT_EQ(empty.Rotate(3), 0);
  EXPECT_EQ(empty.Count, 0);
}

TEST(ValueStacks, Dump) {
  TIntStack ints;
  EXPECT_EQ(ints.Dump(","), "");
  ints.Push(5);
  ints.Push(7);
  EXPECT_EQ(ints.Dump(","), "5,7");
  EXPECT_EQ(StackOf({-1.5, 1e6}).Dump(" | "), "-1.5000 | 1000000.0000");
}

}  // namespace
}  // namespace sheetline
