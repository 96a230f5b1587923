#pragma once

#include <atomic>

namespace sheetline {

// A real that one program thread may write while another, or the GUI, reads it:
// program parameters are shared by every program of the file.
class TSharedReal {
 public:
  TSharedReal(double value = 0) : Value(value) {}
  TSharedReal(const TSharedReal& other) : Value(other.load()) {}
  TSharedReal& operator=(const TSharedReal& other) { return *this = other.load(); }
  TSharedReal& operator=(double value) {
    Value.store(value, std::memory_order_relaxed);
    return *this;
  }
  operator double() const { return load(); }
  double load() const { return Value.load(std::memory_order_relaxed); }

 private:
  std::atomic<double> Value;
};

}  // namespace sheetline
