#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/plant/sparkplug_payload.h"

namespace sheetline {

class TAllSteps;
class TCardDriver;
class TMachineModel;
class TStepBasic;
class TStepProgram;

// What the plant sees of the station, one kind of metric a row of kPlantKinds
// (plant_metrics.cpp), which also names them in Sparkplug and in the JSON topics.
enum class TPlantKind {
  Bit,
  Counter,
  Speed,
  AlarmCount,
  ErrorEntry,
  Parameter,
  Program,
  ModelRule,
  Rebirth,
  BirthDeathSeq
};

struct TPlantMetric {
  TPlantKind Kind = TPlantKind::Bit;
  // What the kind's folder holds it by: the bit's number and name, the counter's
  // number, the parameter's or program's Id; empty for a kind of one metric.
  std::string Key;
  TPlantValue Value;
  // Milliseconds since 1970-01-01 UTC, when the value was seen.
  std::uint64_t Timestamp = 0;

  // "Bits/8 Knife down", "Parameters/Speed?", "Error log/Alarm count".
  std::string Name() const;
  // Below the edge node's JSON topic: "bit/8 Knife down"; the characters a topic must
  // not hold are written "_".
  std::string JsonTopic() const;
  TSparkplugType Type() const;
};

// The kind a Sparkplug metric's name is of, and its key; false for a name of none.
bool ReadPlantMetricName(const std::string& name, TPlantKind& kind, std::string& key);

// A program's run state as the plant reads it: "not started", "running", "paused",
// "stopped", "single step", "finished".
std::string ProgramStateText(const TStepProgram& program);

// The station's metrics with their values as last looked at: the 48 bits, the card's
// counters and their speeds, the error log's alarm count and its last entry, every
// program parameter, every program's run state and, while a machine model runs,
// whether each of its rules is switched on. Used by the plant link's thread alone.
class TPlantModel {
 public:
  struct TSources {
    TCardDriver& Card;
    // The bits' number and name, one a bit, as the metrics name them.
    std::vector<std::string> BitNames;
    std::shared_ptr<TAllSteps> Programs;
    std::function<int()> AlarmCount;
    const TMachineModel* MachineModel = nullptr;
  };
  static constexpr int kCounters = 8;

  explicit TPlantModel(TSources sources);

  // Reads what is looked at (the bits too with `bits`: a card that does not tell its
  // changes) and adds each metric whose value changed to `changed`. True when the set
  // of metrics changed (a parameter or program came or went): a new birth is due.
  bool Look(std::uint64_t now_ms, bool bits, std::vector<TPlantMetric>& changed);
  // A bit's change as the card told it; the metric as it is to be sent.
  TPlantMetric SetBit(int bit, bool state, std::uint64_t when_ms);
  TPlantMetric SetEntry(std::string text, std::uint64_t when_ms);
  // Every metric, in the order of a birth.
  std::vector<TPlantMetric> All() const;

 private:
  void ReadSteps(std::uint64_t now_ms, std::vector<TPlantMetric>& changed, bool& structure);
  static void Note(TPlantMetric& metric, TPlantValue value, std::uint64_t now_ms, std::vector<TPlantMetric>& changed);

  TSources Sources;
  // Bits, counters, speeds, the alarm count and the last entry, then the parameters
  // and programs, which follow the lines.
  std::vector<TPlantMetric> Fixed;
  std::vector<TPlantMetric> Parameters;
  std::vector<TPlantMetric> Programs;
  std::vector<TPlantMetric> Rules;
  std::uint64_t LinesSeen = ~std::uint64_t{0};
  std::vector<const TStepBasic*> ParameterSteps;
  std::vector<TStepProgram*> ProgramSteps;
};

}  // namespace sheetline
