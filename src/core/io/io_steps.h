#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/steps/step_cond.h"

namespace sheetline {

class TIoBits;

// The bits' names the steps find their bits by; none until the station reads them.
void SetIoBits(TIoBits* bits);
TIoBits* IoBits();
// Makes `bits` the names the steps find their bits by, for its own life.
class TIoBitsInUse {
 public:
  explicit TIoBitsInUse(TIoBits& bits) { SetIoBits(&bits); }
  ~TIoBitsInUse() { SetIoBits(nullptr); }
  TIoBitsInUse(const TIoBitsInUse&) = delete;
  TIoBitsInUse& operator=(const TIoBitsInUse&) = delete;
};
// One name line per bit ("0".."47" without the window).
std::vector<std::string> NameLines();
// The bit a step's text names: by name, then by its leading number, else bit 0.
int BitIndexOf(std::string_view text);
// Told of every output a step switches, on the program's thread; set before programs start.
void SetStepOutputObserver(std::function<void(int bit, bool on)> observer);

// A step on one card bit; its text is the bit's name line, so the file shows the bit
// as it is named when saved, and the step keeps the bit when it is renamed.
class TStepIOCond : public TStepCond {
 public:
  bool Edit() override;
  std::string GetParams() const override;
  // A name the name file lacks keeps its text through every save (the name file may be
  // what is wrong) and is noted as the bit it is taken as.
  void SetParams(const std::string& text) override;
  bool CanWaitInDriver() const override { return true; }

  int BitIndex = 0;

 private:
  std::string KeptText;
};

class TStepCondAInpOn : public TStepIOCond {
 public:
  std::unique_ptr<TStepBasic> NewInstance() const override { return std::make_unique<TStepCondAInpOn>(); }
  std::string GetKeyword() const override { return "CondAInpOn"; }
  std::string GetExplanation() const override { return "True when selected input is on  (state)."; }
  bool Test(TStepValue& context) override;
  bool WaitInDriver(TStepValue& context, int event_fd, int timeout_ms) override;
};

class TStepCondAInpOff : public TStepIOCond {
 public:
  std::unique_ptr<TStepBasic> NewInstance() const override { return std::make_unique<TStepCondAInpOff>(); }
  std::string GetKeyword() const override { return "CondAInpOff"; }
  std::string GetExplanation() const override { return "True when selected input is off (state)."; }
  bool Test(TStepValue& context) override;
  bool WaitInDriver(TStepValue& context, int event_fd, int timeout_ms) override;
};

// Switches its output on and goes on; the flag of the last condition is left alone.
class TStepDoAOutOn : public TStepIOCond {
 public:
  std::unique_ptr<TStepBasic> NewInstance() const override { return std::make_unique<TStepDoAOutOn>(); }
  std::string GetKeyword() const override { return "DoAOutOn"; }
  std::string GetExplanation() const override { return "Set selected output on (perm)."; }
  int Execute(TStepValue& context) override;
  bool IsCondition() const override { return false; }

 protected:
  virtual bool SwitchesOn() const { return true; }
};

class TStepDoAOutOff : public TStepDoAOutOn {
 public:
  std::unique_ptr<TStepBasic> NewInstance() const override { return std::make_unique<TStepDoAOutOff>(); }
  std::string GetKeyword() const override { return "DoAOutOff"; }
  std::string GetExplanation() const override { return "Set selected output off (perm)."; }

 protected:
  bool SwitchesOn() const override { return false; }
};

// The encoder measure 1 against the step's number.
class TStepCondMeasureGT : public TStepCond {
 public:
  std::unique_ptr<TStepBasic> NewInstance() const override { return std::make_unique<TStepCondMeasureGT>(); }
  std::string GetKeyword() const override { return "CondMeas>"; }
  std::string GetExplanation() const override { return "True when measure is > chosen value"; }
  int GetDecimals() const override { return 1; }
  bool Test(TStepValue& context) override;

  const int MeasureIndex = 1;
};

class TStepCondMeasureLT : public TStepCondMeasureGT {
 public:
  std::unique_ptr<TStepBasic> NewInstance() const override { return std::make_unique<TStepCondMeasureLT>(); }
  std::string GetKeyword() const override { return "CondMeas<"; }
  std::string GetExplanation() const override { return "True when measure is < chosen value"; }
  bool Test(TStepValue& context) override;
};

// How far card counter 1 has gone since the program arrived at the step: more than
// the number forward, or (a negative number) more than its size backward.
class TStepCondMove : public TStepCond {
 public:
  std::unique_ptr<TStepBasic> NewInstance() const override { return std::make_unique<TStepCondMove>(); }
  std::string GetKeyword() const override { return "CondMove"; }
  std::string GetExplanation() const override { return "True when line has gone this much forward(+) or backward(-)"; }
  void Prepare(TStepValue& context) override;
  int GetDecimals() const override { return 1; }
  bool Test(TStepValue& context) override;
};

}  // namespace sheetline
