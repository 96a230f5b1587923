/*
 * Holds the station's metrics as last seen and works out which of them changed. The constructor
 * lays the fixed ones out by position, and Look, SetBit and SetEntry find them again by that
 * position alone. A Timestamp of 0 marks a metric that has not been looked at: the first look
 * stamps it without telling it as a change, since All hands the values over for a birth, and later
 * looks tell only differences. Parameters and programs follow the program lines, so ReadSteps
 * keeps pointers to their steps beside the metrics, under the same index.
 */
#include "core/plant/plant_metrics.h"

#include <cmath>
#include <shared_mutex>
#include <unordered_set>

#include "core/engine/model/all_steps.h"
#include "core/engine/runtime/step_program.h"
#include "core/io/card_driver.h"
#include "core/io/model/machine_model.h"

namespace sheetline {
namespace {

constexpr int kBits = 48;
constexpr int kGates = 6;
// Where the fixed metrics stand: the bits, the counters, their speeds, then these two.
constexpr std::size_t kAlarmsAt = kBits + 2 * TPlantModel::kCounters;
// With 48 bits and 8 counters the alarm count stands at 48 + 2 * 8 = 64 and the entry at 65. The
// constructor must push the metrics in just this order.
constexpr std::size_t kEntryAt = kAlarmsAt + 1;

struct TKindRow {
  TPlantKind Kind;
  // A folder ("Bits/") for a kind of many metrics, the whole name for a kind of one.
  const char* Name;
  const char* Json;
  TSparkplugType Type;
  // Tells ReadPlantMetricName whether Name is a prefix with a key behind it or must match as a
  // whole.
  bool Many;
};

// Every kind of metric; a kind without a JSON topic is Sparkplug's own.
constexpr TKindRow kPlantKinds[] = {
    {TPlantKind::Bit, "Bits/", "bit/", TSparkplugType::Boolean, true},
    {TPlantKind::Counter, "Counters/", "counter/", TSparkplugType::Double, true},
    {TPlantKind::Speed, "Speeds/", "speed/", TSparkplugType::Double, true},
    {TPlantKind::AlarmCount, "Error log/Alarm count", "errorlog/alarms", TSparkplugType::Int32, false},
    {TPlantKind::ErrorEntry, "Error log/Entry", "errorlog/entry", TSparkplugType::String, false},
    {TPlantKind::Parameter, "Parameters/", "param/", TSparkplugType::Double, true},
    {TPlantKind::Program, "Programs/", "program/", TSparkplugType::String, true},
    {TPlantKind::ModelRule, "Model rules/", "rule/", TSparkplugType::Boolean, true},
    {TPlantKind::Rebirth, "Node Control/Rebirth", "", TSparkplugType::Boolean, false},
    {TPlantKind::BirthDeathSeq, "bdSeq", "", TSparkplugType::Int64, false},
};

const TKindRow& RowOf(TPlantKind kind) {
  for (const TKindRow& row : kPlantKinds)
    if (row.Kind == kind) return row;
  // Each kind has its row, so this only gives the function a result on every path; a new kind left
  // out of the table would be named as a bit.
  return kPlantKinds[0];
}

bool SameValue(const TPlantValue& a, const TPlantValue& b) {
  const double* x = std::get_if<double>(&a);
  const double* y = std::get_if<double>(&b);
  // NaN is unequal to itself, so without the second test a NaN reading would count as a change at
  // each look.
  if (x && y) return *x == *y || (std::isnan(*x) && std::isnan(*y));
  return a == b;
}

TPlantMetric Metric(TPlantKind kind, std::string key, TPlantValue value, std::uint64_t now_ms) {
  return {kind, std::move(key), std::move(value), now_ms};
}

}  // namespace

std::string TPlantMetric::Name() const { return RowOf(Kind).Name + Key; }

std::string TPlantMetric::JsonTopic() const {
  // The key is one level, and a topic that is published to holds no wildcard.
  std::string key = Key;
  // Only the key is rewritten, so the slash of the row's own prefix stays: a bit with the key "3
  // In/Out" becomes "bit/3 In_Out".
  for (char& c : key)
    if (c == '+' || c == '#' || c == '/') c = '_';
  return RowOf(Kind).Json + key;
}

TSparkplugType TPlantMetric::Type() const { return RowOf(Kind).Type; }

bool ReadPlantMetricName(const std::string& name, TPlantKind& kind, std::string& key) {
  for (const TKindRow& row : kPlantKinds) {
    const std::string_view folder = row.Name;
    // A folder needs at least one character behind it: "Bits/" alone is no metric, while "Bits/8
    // Knife down" gives Bit with the key "8 Knife down". Without a match, kind and key are left as
    // they were.
    if (row.Many ? (name.size() > folder.size() && name.starts_with(folder)) : name == folder) {
      kind = row.Kind;
      key = row.Many ? name.substr(folder.size()) : std::string();
      return true;
    }
  }
  return false;
}

std::string ProgramStateText(const TStepProgram& program) {
  const TProgramSnapshot state = program.Snapshot();
  // The order of the tests decides when several flags are set: a missing thread outranks the rest,
  // and a program that is single stepping is told as that even while Running is set.
  if (!state.HasThread) return "not started";
  if (state.Finished) return "finished";
  if (state.SingleStepping) return "single step";
  if (state.Running) return "running";
  return state.Stopped ? "stopped" : "paused";
}

TPlantModel::TPlantModel(TSources sources) : Sources(std::move(sources)) {
  // Makes the list exactly 48 long, whatever was handed in; a bit without a name is then called by
  // its number.
  Sources.BitNames.resize(kBits);
  for (int bit = 0; bit < kBits; ++bit) {
    std::string& name = Sources.BitNames[static_cast<std::size_t>(bit)];
    if (name.empty()) name = std::to_string(bit);
    Fixed.push_back(Metric(TPlantKind::Bit, name, Sources.Card.GetBit(bit), 0));
  }
  // All counters come before all speeds, so counter 1 stands at 48 and its speed at 56, as the
  // offsets in Look expect.
  for (TPlantKind kind : {TPlantKind::Counter, TPlantKind::Speed})
    for (int counter = 1; counter <= kCounters; ++counter)
      Fixed.push_back(Metric(kind, std::to_string(counter), 0.0, 0));
  Fixed.push_back(Metric(TPlantKind::AlarmCount, "", std::int64_t{0}, 0));
  Fixed.push_back(Metric(TPlantKind::ErrorEntry, "", std::string(), 0));
  // A model's rules are what it was started with.
  if (Sources.MachineModel)
    for (const TRuleView& rule : Sources.MachineModel->Rules())
      Rules.push_back(Metric(TPlantKind::ModelRule, rule.Name, rule.On, 0));
}

void TPlantModel::Note(TPlantMetric& metric, TPlantValue value, std::uint64_t now_ms,
                       std::vector<TPlantMetric>& changed) {
  // A metric with time 0 passes even when its value is the same, so that it gets its stamp. A
  // counter built as 0.0 and first read as 0.0 is stamped silently; a later 2.5 is added to the
  // changes. An unchanged value keeps its earlier time.
  if (metric.Timestamp != 0 && SameValue(metric.Value, value)) return;
  const bool first = metric.Timestamp == 0;
  metric.Value = std::move(value);
  metric.Timestamp = now_ms;
  if (!first) changed.push_back(metric);
}

bool TPlantModel::Look(std::uint64_t now_ms, bool bits, std::vector<TPlantMetric>& changed) {
  TCardDriver& card = Sources.Card;
  if (bits) {
    for (int gate = 0; gate < kGates; ++gate) {
      const int states = card.GetGate(gate);
      // Each gate carries eight bits, the lowest first: gate 1 with j = 3 is bit 11.
      for (int j = 0; j < 8; ++j) Note(Fixed[static_cast<std::size_t>(gate * 8 + j)], ((states >> j) & 1) != 0, now_ms, changed);
    }
  } else {
    // Here the changes come through SetBit, so the values are left alone and only bits that still
    // have time 0 are stamped.
    for (std::size_t bit = 0; bit < kBits; ++bit)
      if (Fixed[bit].Timestamp == 0) Fixed[bit].Timestamp = now_ms;
  }
  for (int counter = 1; counter <= kCounters; ++counter) {
    Note(Fixed[static_cast<std::size_t>(kBits + counter - 1)], card.ReadCounter(counter), now_ms, changed);
    Note(Fixed[static_cast<std::size_t>(kBits + kCounters + counter - 1)], card.ReadSpeed(counter), now_ms, changed);
  }
  TPlantMetric& alarms = Fixed[kAlarmsAt];
  Note(alarms, std::int64_t{Sources.AlarmCount ? Sources.AlarmCount() : 0}, now_ms, changed);
  TPlantMetric& entry = Fixed[kEntryAt];
  // There is nothing to poll for the entry, as SetEntry brings it; the stamp lets a birth carry a
  // time even before the first entry.
  if (entry.Timestamp == 0) entry.Timestamp = now_ms;
  if (Sources.MachineModel) {
    const std::vector<TRuleView> rules = Sources.MachineModel->Rules();
    // The rules are paired by position with those read in the constructor, and the shorter list
    // ends the loop.
    for (std::size_t i = 0; i < rules.size() && i < Rules.size(); ++i) Note(Rules[i], rules[i].On, now_ms, changed);
  }
  bool structure = false;
  if (Sources.Programs) ReadSteps(now_ms, changed, structure);
  return structure;
}

// With the lines held, so that no step goes while it is read; the steps are found
// again whenever the lines changed.
void TPlantModel::ReadSteps(std::uint64_t now_ms, std::vector<TPlantMetric>& changed, bool& structure) {
  TAllSteps& steps = *Sources.Programs;
  std::shared_lock lines(steps.LinesLock);
  if (steps.Changes() != LinesSeen) {
    LinesSeen = steps.Changes();
    std::vector<TPlantMetric> parameters, programs;
    ParameterSteps.clear();
    ProgramSteps.clear();
    // Holds views of the steps' own Ids, so it must not be used beyond the lock.
    std::unordered_set<std::string_view> named;
    for (int i = 0; i < steps.Count(); ++i) {
      const TStepBasic* step = steps.Line(i).Step.get();
      // The first line of an Id is the parameter the programs compute with.
      if (!step || !IsParameter(*step) || !named.insert(step->Id).second) continue;
      // Pushed together with the metric, so that one index serves both lists in the loops at the
      // end.
      ParameterSteps.push_back(step);
      parameters.push_back(Metric(TPlantKind::Parameter, step->Id, step->GetValue(), now_ms));
    }
    steps.ForEachProgram([&](TStepProgram& program) {
      if (program.Id.empty()) return;
      ProgramSteps.push_back(&program);
      programs.push_back(Metric(TPlantKind::Program, program.Id, ProgramStateText(program), now_ms));
    });
    const auto names = [](const std::vector<TPlantMetric>& metrics) {
      std::vector<std::string> all;
      for (const TPlantMetric& metric : metrics) all.push_back(metric.Key);
      return all;
    };
    // The names are compared in order, so lines that merely swap places also call for a new birth.
    // If the names are equal, the old metrics stay and only the step pointers are new; the loops
    // below then tell a differing value as an ordinary change.
    structure = names(parameters) != names(Parameters) || names(programs) != names(Programs);
    if (structure) {
      Parameters = std::move(parameters);
      Programs = std::move(programs);
      // The new metrics already hold fresh values, which the birth will carry.
      return;
    }
  }
  // Parameters[i] exists for each step here, because equal name lists have equal lengths.
  for (std::size_t i = 0; i < ParameterSteps.size(); ++i)
    Note(Parameters[i], ParameterSteps[i]->GetValue(), now_ms, changed);
  for (std::size_t i = 0; i < ProgramSteps.size(); ++i)
    Note(Programs[i], ProgramStateText(*ProgramSteps[i]), now_ms, changed);
}

// The bit is an index into Fixed, from 0 to 47. There is no comparison with the old value, so on,
// off, on within one interval gives three metrics, and the copy returned keeps its value when the
// next change overwrites the model's.
TPlantMetric TPlantModel::SetBit(int bit, bool state, std::uint64_t when_ms) {
  TPlantMetric& metric = Fixed[static_cast<std::size_t>(bit)];
  metric.Value = state;
  metric.Timestamp = when_ms;
  return metric;
}

TPlantMetric TPlantModel::SetEntry(std::string text, std::uint64_t when_ms) {
  TPlantMetric& metric = Fixed[kEntryAt];
  metric.Value = std::move(text);
  metric.Timestamp = when_ms;
  return metric;
}

std::vector<TPlantMetric> TPlantModel::All() const {
  std::vector<TPlantMetric> all = Fixed;
  all.insert(all.end(), Parameters.begin(), Parameters.end());
  all.insert(all.end(), Programs.begin(), Programs.end());
  all.insert(all.end(), Rules.begin(), Rules.end());
  return all;
}

}  // namespace sheetline
