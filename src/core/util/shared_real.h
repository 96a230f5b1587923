#pragma once

#include <atomic>

namespace sheetline {

// GCC passes a relaxed atomic double through an integer register on x86-64. A loop of
// calculations then waits, round after round, for the moves between the integer and
// the floating-point registers and for a store forwarded across them. An aligned
// 8-byte movsd is as atomic as the integer move, so it is used instead. The thread
// sanitizer, which does not see into asm, gets the plain atomic to check.
#if defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
#define SHEETLINE_MOVSD_REAL 1
#endif

// A real that one program thread may write while another, or the GUI, reads it:
// program parameters are shared by every program of the file.
class TSharedReal {
 public:
  TSharedReal(double value = 0) : Value(value) {}
  TSharedReal(const TSharedReal& other) : Value(other.load()) {}
  TSharedReal& operator=(const TSharedReal& other) { return *this = other.load(); }
  TSharedReal& operator=(double value) {
#ifdef SHEETLINE_MOVSD_REAL
    asm volatile("movsd %1, %0" : "=m"(Value) : "x"(value));
#else
    Value.store(value, std::memory_order_relaxed);
#endif
    return *this;
  }
  operator double() const { return load(); }
  double load() const {
#ifdef SHEETLINE_MOVSD_REAL
    double value;
    asm volatile("movsd %1, %0" : "=x"(value) : "m"(Value));
    return value;
#else
    return Value.load(std::memory_order_relaxed);
#endif
  }

 private:
  std::atomic<double> Value;
};

}  // namespace sheetline
