#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/steps/step_cond.h"

namespace sheetline {

class TIoBits;
class TCardDriver;
class TCounters;

// What the I/O steps of one station work on: its card, its counters and the names the
// steps find their bits by (none until the station reads them).
class TStationIo {
 public:
  TStationIo(TCardDriver& card, TCounters& counters) : Card(card), Counters(counters) {}
  TStationIo(const TStationIo&) = delete;
  TStationIo& operator=(const TStationIo&) = delete;

  void SetBits(TIoBits* bits) { NamedBits = bits; }
  TIoBits* Bits() const { return NamedBits.load(); }
  // One line per bit as Input/Output shows it ("0".."47" without names), then the
  // name file's lines beyond the bits.
  std::vector<std::string> NameLines() const;

  TCardDriver& Card;
  TCounters& Counters;
  // Told of every output a step switches, on the program's thread; set before programs start.
  std::function<void(int bit, bool on)> OutputObserver;

 private:
  std::atomic<TIoBits*> NamedBits{nullptr};
};

// A step on one card bit; its text is the bit's name line, so the file shows the bit
// as it is named when saved, and the step keeps the bit when it is renamed.
class TStepIOCond : public TStepCond {
 public:
  explicit TStepIOCond(TStationIo& io) : Io(io) {}
  bool Edit() override;
  std::string GetParams() const override;
  // The bit is found by its name, else by the text's leading number. A text that names
  // no bit by its name keeps its text through every save and is noted as the bit it is
  // taken as; one that names no bit at all (a number past 47, an unknown name without
  // a number) acts on none.
  void SetParams(const std::string& text) override;
  bool CanWaitInDriver() const override { return true; }

  static bool IsBit(int index);

  // The card's bit, or -1 when the text names none.
  int BitIndex = 0;

 protected:
  static bool WaitForNoBit(int event_fd, int timeout_ms);

  TStationIo& Io;

 private:
  std::string KeptText;
};

class TStepCondAInpOn : public TStepIOCond {
 public:
  using TStepIOCond::TStepIOCond;
  std::unique_ptr<TStepBasic> MakeFresh() const override { return std::make_unique<TStepCondAInpOn>(Io); }
  bool Test(TStepValue& context) override;
  bool WaitInDriver(TStepValue& context, int event_fd, int timeout_ms) override;
};

class TStepCondAInpOff : public TStepIOCond {
 public:
  using TStepIOCond::TStepIOCond;
  std::unique_ptr<TStepBasic> MakeFresh() const override { return std::make_unique<TStepCondAInpOff>(Io); }
  bool Test(TStepValue& context) override;
  bool WaitInDriver(TStepValue& context, int event_fd, int timeout_ms) override;
};

// Switches its output on and goes on; the flag of the last condition is left alone.
class TStepDoAOutOn : public TStepIOCond {
 public:
  using TStepIOCond::TStepIOCond;
  std::unique_ptr<TStepBasic> MakeFresh() const override { return std::make_unique<TStepDoAOutOn>(Io); }
  int Execute(TStepValue& context) override;
  bool IsCondition() const override { return false; }

 protected:
  virtual bool SwitchesOn() const { return true; }
};

class TStepDoAOutOff : public TStepDoAOutOn {
 public:
  using TStepDoAOutOn::TStepDoAOutOn;
  std::unique_ptr<TStepBasic> MakeFresh() const override { return std::make_unique<TStepDoAOutOff>(Io); }

 protected:
  bool SwitchesOn() const override { return false; }
};

// The encoder measure 1 against the step's number.
class TStepCondMeasureGT : public TStepCond {
 public:
  explicit TStepCondMeasureGT(TStationIo& io) : Io(io) {}
  std::unique_ptr<TStepBasic> MakeFresh() const override { return std::make_unique<TStepCondMeasureGT>(Io); }
  int GetDecimals() const override { return 1; }
  bool Test(TStepValue& context) override;

  const int MeasureIndex = 1;

 protected:
  TStationIo& Io;
};

class TStepCondMeasureLT : public TStepCondMeasureGT {
 public:
  using TStepCondMeasureGT::TStepCondMeasureGT;
  std::unique_ptr<TStepBasic> MakeFresh() const override { return std::make_unique<TStepCondMeasureLT>(Io); }
  bool Test(TStepValue& context) override;
};

// How far card counter 1 has gone since the program arrived at the step: more than
// the number forward, or (a negative number) more than its size backward.
class TStepCondMove : public TStepCond {
 public:
  explicit TStepCondMove(TStationIo& io) : Io(io) {}
  std::unique_ptr<TStepBasic> MakeFresh() const override { return std::make_unique<TStepCondMove>(Io); }
  void Prepare(TStepValue& context) override;
  int GetDecimals() const override { return 1; }
  bool Test(TStepValue& context) override;

 private:
  TStationIo& Io;
};

}  // namespace sheetline
