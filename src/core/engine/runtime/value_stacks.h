#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sheetline {

// A last-in-first-out stack whose storage grows 4, 8, 12, 18, 27, ... and never shrinks.
// Depth counts from the top: depth 0 is the top entry.
class TaStack {
 public:
  // A stack holds at most this many entries: far more than any real program needs, so
  // a program that calls or pushes without end is stopped long before memory runs out.
  static constexpr int kMostEntries = 1 << 20;

  explicit TaStack(int capacity) : Capacity(capacity) {}
  virtual ~TaStack() = default;

  virtual std::string ItemText(int) const { return {}; }
  bool CountUp() {
    ++Count;
    return true;
  }
  // False, and nothing changes, on an empty stack.
  bool CountDown();
  void Grow();
  bool IsEmpty() const { return Count == 0; }
  void Clear() { Count = 0; }
  // Bottom to top, the separator between entries.
  std::string Dump(std::string_view separator) const;
  // The bottom entry's index for a depth at or beyond Count.
  int IndexOfDepth(int depth) const { return depth >= Count ? 0 : Count - depth - 1; }

  int Count = 0;
  int Capacity;
};

template <class T>
class TTypedStack : public TaStack {
 public:
  explicit TTypedStack(int capacity) : TaStack(capacity), Items(static_cast<std::size_t>(capacity)) {}

  // False, and nothing changes, on a full stack.
  bool Push(T value) {
    if (Count >= kMostEntries) return false;
    if (Count >= Capacity) {
      Grow();
      Items.resize(static_cast<std::size_t>(Capacity));
    }
    Items[static_cast<std::size_t>(Count)] = value;
    CountUp();
    return true;
  }
  // 0 for an empty stack, which stays empty.
  T Pop() { return CountDown() ? Items[static_cast<std::size_t>(Count)] : T{}; }

  std::vector<T> Items;
};

// The return positions of Call steps.
class TIntStack : public TTypedStack<std::int32_t> {
 public:
  explicit TIntStack(int capacity = 0) : TTypedStack(capacity) {}
  std::string ItemText(int index) const override;
};

// The real numbers of Pop, Push and the stack steps.
class TDoubleStack : public TTypedStack<double> {
 public:
  explicit TDoubleStack(int capacity = 0) : TTypedStack(capacity) {}
  std::string ItemText(int index) const override;

  // Depth places below the top; 0 for an empty stack.
  double Peek(int depth) const;
  void Store(int depth, double value);
  // n >= 0 moves the top down to depth n - 1; n < 0 brings the entry at depth |n| - 1
  // to the top. Returns the new top, 0 when nothing moves on an empty stack.
  double Rotate(int n);
};

}  // namespace sheetline
