/*
 * Turns one metric of a plant command into an action on the running programs and a line of text
 * for the log. The metric's name gives a kind and a key; the kind and the Commands setting decide
 * whether the plant may act, and the key finds the parameter or program. The lookup comes before
 * the permission test, so a refusal can still tell the old value or state. Both changing functions
 * hold the program lines shared from the lookup to the change.
 */
#include "core/plant/plant_commands.h"

#include <cmath>
#include <shared_mutex>

#include "core/engine/model/all_steps.h"
#include "core/engine/runtime/step_program.h"
#include "core/engine/steps/step_double.h"
#include "core/plant/plant_metrics.h"
#include "core/util/number_text.h"
#include "core/util/text_fields.h"

namespace sheetline {
namespace {

// What the plant may ask at least for each kind of metric; a kind not here is never set.
bool Allows(TPlantCommands allowed, TPlantKind kind) {
  // The levels build on each other: Programs also lets parameters be set, so that case tests only
  // for Off. A rebirth passes even with Off, as it sets no value in the station.
  switch (kind) {
    case TPlantKind::Rebirth:
      return true;
    case TPlantKind::Parameter:
      return allowed != TPlantCommands::Off;
    case TPlantKind::Program:
      return allowed == TPlantCommands::Programs;
    default:
      return false;
  }
}

const char* CommandsSetting(TPlantCommands allowed) {
  switch (allowed) {
    case TPlantCommands::Off:
      return "off";
    case TPlantCommands::Parameters:
      return "parameters";
    case TPlantCommands::Programs:
      return "programs";
  }
  return "off";
}

// A bool or a text is not converted, so true is refused as a parameter's value and not taken as 1.
// Infinity and NaN give false too, but number is already overwritten then: callers must go by the
// result.
bool NumberOf(const TPlantValue& value, double& number) {
  if (const double* real = std::get_if<double>(&value)) number = *real;
  else if (const std::int64_t* whole = std::get_if<std::int64_t>(&value)) number = static_cast<double>(*whole);
  else return false;
  return std::isfinite(number);
}

// "start" or "stop" as a run or a stop; false for anything else.
bool StartOf(const TPlantValue& value, bool& start) {
  if (const bool* on = std::get_if<bool>(&value)) {
    start = *on;
    return true;
  }
  const std::string* text = std::get_if<std::string>(&value);
  if (!text || (!SameTextIgnoringCase(*text, "start") && !SameTextIgnoringCase(*text, "stop"))) return false;
  start = SameTextIgnoringCase(*text, "start");
  return true;
}

// Sets the parameter with the lines held shared, as a program's calculation does; the
// old value is said whether or not the new one is taken.
std::string SetParameter(TAllSteps& steps, const std::string& id, const TPlantValue& value, bool allowed,
                         const std::string& why_not, bool& taken) {
  std::shared_lock lines(steps.LinesLock);
  const int index = steps.IndexOfId(id);
  TStepBasic* step = StepAt(steps, index);
  // An unknown id and a step that isn't a parameter get the same answer, whatever the setting
  // allows, since there is no old value to tell.
  if (!step || !IsParameter(*step)) return " = " + PlantValueText(value) + ": refused, there is no such parameter";
  // Built before SetValue, or the text would show the new value as the old one.
  const std::string change = " from " + FormatSettingsNumber(-1, step->GetValue()) + " to " + PlantValueText(value);
  double number = 0;
  if (!allowed) return change + ": refused, " + why_not;
  if (!NumberOf(value, number)) return change + ": refused, the value is no number";
  if (!dynamic_cast<TStepDouble*>(step) || step->ValueFromStack())
    return change + ": refused, the parameter is computed, not set";
  taken = step->SetValue(number);
  return change + (taken ? ": taken" : ": refused");
}

std::string MoveProgram(TAllSteps& steps, const std::string& name, const TPlantValue& value, bool allowed,
                        const std::string& why_not, bool& taken) {
  std::shared_lock lines(steps.LinesLock);
  TStepProgram* program = steps.FindProgram(name);
  if (!program) return " = " + PlantValueText(value) + ": refused, there is no such program";
  const std::string change = " (" + ProgramStateText(*program) + ") to " + PlantValueText(value);
  bool start = false;
  if (!allowed) return change + ": refused, " + why_not;
  if (!StartOf(value, start)) return change + ": refused, a program is set to \"start\" or \"stop\"";
  // Only a start can be turned down by the program; a stop counts as taken once Stop returns.
  if (start)
    taken = program->StartAndRun();
  else
    taken = (program->Stop(), true);
  return change + (taken ? ": taken" : ": refused, the programs are halted");
}

}  // namespace

std::string PlantSenderText(const std::string& sender) {
  return sender.empty() ? std::string("a sender without a client_id") : PlantShownText(sender);
}

TPlantCommandOutcome ApplyPlantCommand(const TSparkplugMetric& metric, const std::string& sender,
                                       TPlantCommands allowed, TAllSteps* programs) {
  TPlantCommandOutcome outcome;
  const std::string asked = "Plant command from " + PlantSenderText(sender) + ": \"" + PlantShownText(metric.Name) + "\"";
  TPlantKind kind = TPlantKind::Bit;
  std::string key;
  const bool known = ReadPlantMetricName(metric.Name, kind, key);
  const bool may = known && Allows(allowed, kind);
  // An unfinished sentence that the branches below complete: "Commands=off does not let the plant"
  // goes on with " set parameters".
  const std::string why_not = std::string("Commands=") + CommandsSetting(allowed) + " does not let the plant";
  if (known && kind == TPlantKind::Rebirth) {
    // The type is tested before std::get, which throws on another alternative. A whole number 1 is
    // therefore refused: only a bool that is true asks for a birth.
    outcome.Rebirth = outcome.Taken = std::get_if<bool>(&metric.Value) && std::get<bool>(metric.Value);
    outcome.Text = asked + " = " + PlantValueText(metric.Value) + (outcome.Taken ? ": a new birth" : ": refused, not true");
  } else if (known && kind == TPlantKind::Parameter && programs) {
    outcome.Text = asked + SetParameter(*programs, key, metric.Value, may, why_not + " set parameters", outcome.Taken);
  } else if (known && kind == TPlantKind::Program && programs) {
    outcome.Text = asked + MoveProgram(*programs, key, metric.Value, may, why_not + " start or stop programs", outcome.Taken);
  } else if (known && kind == TPlantKind::Bit) {
    outcome.Text = asked + " = " + PlantValueText(metric.Value) + ": refused, bits are never switched from the plant";
  } else {
    // Also reached with a valid parameter or program name when programs is null.
    outcome.Text = asked + " = " + PlantValueText(metric.Value) + ": refused, the plant may set only parameters and programs";
  }
  return outcome;
}

}  // namespace sheetline
