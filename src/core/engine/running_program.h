#pragma once

namespace sheetline {

// What a step may ask of the program that is running it.
class TRunningProgram {
 public:
  virtual ~TRunningProgram() = default;

  virtual double PopValue() = 0;
  virtual void ResetEvent() = 0;
};

}  // namespace sheetline
