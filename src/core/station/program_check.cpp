#include "core/station/program_check.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/engine/model/all_steps.h"
#include "core/engine/model/one_prog_step.h"
#include "core/engine/model/program_file.h"
#include "core/engine/runtime/step_program.h"
#include "core/engine/steps/available_steps.h"
#include "core/engine/steps/component_steps.h"
#include "core/engine/steps/flow_steps.h"
#include "core/engine/steps/post_msgs.h"
#include "core/station/station_components.h"
#include "core/station/station_messages.h"
#include "core/util/text_fields.h"

namespace sheetline {
namespace {

// The program each line belongs to: the last "Program" line at or above it; -1 above
// the first.
std::vector<int> ProgramOfLines(const TAllSteps& steps) {
  std::vector<int> programs;
  int program = -1;
  for (int i = 0; i < steps.Count(); ++i) {
    if (steps.Line(i).Step && steps.Line(i).Step->CompiledForm() == TCompiledForm::ProgramHeader) program = i;
    programs.push_back(program);
  }
  return programs;
}

// What the checker looks at in a line of each command, found once per command: the
// class of a line's step is its command's, and a cast per line made a large file's
// check slow.
struct TCommandKinds {
  explicit TCommandKinds(const TAvailableSteps& commands) {
    for (int i = 0; i < commands.Count(); ++i) {
      const TStepBasic* prototype = commands.At(i);
      Jump.push_back(dynamic_cast<const TStepGoto*>(prototype) != nullptr);
      Post.push_back(dynamic_cast<const TStepPost*>(prototype) != nullptr);
      ComponentCalc.push_back(dynamic_cast<const TStepCalcParam*>(prototype) != nullptr);
      ComponentCondition.push_back(dynamic_cast<const TStepParamVCondition*>(prototype) != nullptr);
    }
  }
  template <class TStep>
  static const TStep* As(const std::vector<bool>& kind, const TOneProgStep& line) {
    const bool is = line.CommandIndex >= 0 && static_cast<std::size_t>(line.CommandIndex) < kind.size() &&
                    kind[static_cast<std::size_t>(line.CommandIndex)];
    return is ? static_cast<const TStep*>(line.Step.get()) : nullptr;
  }
  // The component a "CalcVParam" or "VParamCond" line computes with, or none.
  const TCalcPValue* ComponentFormula(const TOneProgStep& line) const {
    if (const auto* calc = As<TStepCalcParam>(ComponentCalc, line)) return calc->Formula.Get();
    if (const auto* condition = As<TStepParamVCondition>(ComponentCondition, line)) return condition->Formula.Get();
    return nullptr;
  }

  std::vector<bool> Jump, Post, ComponentCalc, ComponentCondition;
};

// The text with each run of blanks made one, and none at its ends: a line as its
// writer reads it, without the blanks that fill its fields.
std::string SingleBlanks(std::string_view text) {
  std::string single;
  for (const char c : Trim(text))
    if (c != ' ' || single.back() != ' ') single += c;
  return single;
}

class TChecker {
 public:
  explicit TChecker(const TAllSteps& steps)
      : Steps(steps), Kinds(steps.Commands()), FileLine(FileLines(steps)), ProgramOf(ProgramOfLines(steps)) {
    for (int i = 0; i + 1 < steps.Count(); ++i) {
      const TOneProgStep& line = steps.Line(i);
      const TStepBasic& step = *line.Step;
      if (!step.Id.empty() && !step.IsComment()) FirstWithId.try_emplace(step.Id, i);
      if (IsParameter(step)) ParameterNames.insert(step.Id);
      if (const auto* jump = TCommandKinds::As<TStepGoto>(Kinds.Jump, line)) Targets.insert(jump->Target);
      if (const TStepProgram* program = sheetline::ProgramOf(line.Step.get())) {
        Programs.try_emplace(step.Id, i);
        Targets.insert(program->StartId);
      }
    }
  }

  std::vector<TProgramFinding> Run() {
    bool unreached = false;
    for (int i = 0; i < Steps.Count(); ++i) CheckKeptLines(i);
    for (int i = 0; i + 1 < Steps.Count(); ++i) {
      const TOneProgStep& line = Steps.Line(i);
      const TStepBasic& step = *line.Step;
      const TCompiledForm form = step.CompiledForm();
      if (form == TCompiledForm::ProgramHeader || (form == TCompiledForm::PassedOver && !step.IsComment()))
        unreached = false;
      if (unreached && !step.IsComment() && !IsParameter(step) && !Named(step)) Add(i, "no jump reaches this line");
      if (IsParameter(step)) CheckParameter(i, step);
      CheckUse(i, step);
      if (form == TCompiledForm::ProgramHeader) CheckStart(i, step);
      if (const auto* jump = TCommandKinds::As<TStepGoto>(Kinds.Jump, line)) CheckJump(i, *jump);
      if (const auto* post = TCommandKinds::As<TStepPost>(Kinds.Post, line)) CheckPost(i, *post);
      if (const TCalcPValue* formula = Kinds.ComponentFormula(line)) CheckComponent(i, *formula);
      unreached = unreached || EndsTheWay(step);
    }
    for (int i = 0; i + 1 < Steps.Count(); ++i)
      for (const std::string& note : Steps.Line(i).Extras().NumberNotes) AddNumberNote(i, note);
    std::stable_sort(Found.begin(), Found.end(),
                     [](const TProgramFinding& a, const TProgramFinding& b) { return a.FileLine < b.FileLine; });
    return Found;
  }

 private:
  void Add(int index, std::string form, std::vector<std::string> args = {}) {
    Found.push_back({FileLine[static_cast<std::size_t>(index)], index, std::move(form), std::move(args)});
  }

  // The lines of the file before this one that are no command: kept as written, they
  // never run, and a misspelt command among them is a step the writer meant.
  void CheckKeptLines(int index) {
    const std::string_view kept = Steps.Line(index).Extras().KeptBefore;
    if (kept.empty()) return;
    int file_line = FileLine[static_cast<std::size_t>(index)] - static_cast<int>(std::count(kept.begin(), kept.end(), '\n'));
    for (std::size_t at = 0; at < kept.size(); ++file_line) {
      const std::size_t end = std::min(kept.find("\r\n", at), kept.size());
      const std::string_view text = kept.substr(at, end - at);
      if (IsStrayLine(text))
        Found.push_back({file_line, index, "\"%1\" is no command: it is kept as written and does nothing",
                         {ShownLine(SingleBlanks(text))}, true});
      at = end + 2;
    }
  }

  // A name's first line counts, for its own program and for every other: a second
  // line in the same program, or one in another with a different value, is not what
  // its writer expects.
  void CheckParameter(int index, const TStepBasic& step) {
    const int program = ProgramOf[static_cast<std::size_t>(index)];
    if (!ParametersSeen.insert({program, step.Id}).second) {
      Add(index, "parameter \"%1\" is defined again in this program; only its first line counts", {step.Id});
      return;
    }
    const auto [first, added] = FirstParameter.try_emplace(step.Id, index);
    if (added || Steps.Line(first->second).Step->GetParams() == step.GetParams()) return;
    const std::string line = std::to_string(FileLine[static_cast<std::size_t>(first->second)]);
    Add(index, "parameter \"%1\" is defined on line %2 too, with another value; only line %2 counts", {step.Id, line});
  }

  // A number note of the read, `"written" is taken as taken`.
  void AddNumberNote(int index, const std::string& note) {
    const std::size_t taken = note.rfind(kTakenAs);
    if (taken == std::string::npos || note.size() < 2 || note.front() != '"')
      Add(index, note);
    else
      Add(index, "\"%1\" is taken as %2", {note.substr(1, taken - 1), note.substr(taken + kTakenAs.size())});
  }
  static constexpr std::string_view kTakenAs = "\" is taken as ";

  // A line some jump, call or start names by its Id.
  bool Named(const TStepBasic& step) const { return !step.Id.empty() && Targets.contains(step.Id); }

  // The program goes on elsewhere: an unconditional jump to a label, or "Repeat". A
  // jump by a number of lines, or one that acts on a program, may land right below:
  // it is taken as going on; so does a program that pauses itself, when another
  // program's "Run" continues it.
  static bool EndsTheWay(const TStepBasic& step) {
    if (step.CompiledForm() == TCompiledForm::Jump) {
      const auto& jump = static_cast<const TStepGoto&>(step);
      return !jump.Target.empty() && !jump.JumpTarget().Relative && !IsProgramCommand(jump.Target) &&
             jump.ProgName.empty();
    }
    const std::string_view keyword = step.Command ? step.Command->Keyword : std::string_view();
    return keyword == "Repeat" && static_cast<const TStepGoto&>(step).ProgName.empty();
  }

  void CheckUse(int index, const TStepBasic& step) {
    const TCompiledForm form = step.CompiledForm();
    if (form != TCompiledForm::Calculation && form != TCompiledForm::Condition) return;
    const std::string used = step.UsedParameter();
    if (used.empty()) return;
    if (used.find('.') != std::string::npos)
      Add(index, "\"%1\" is a window's component, not a parameter: \"%2\" computes with it",
          {used, form == TCompiledForm::Calculation ? "CalcVParam" : "VParamCond"});
    else if (!ParameterNames.contains(used))
      Add(index, "parameter \"%1\" is defined nowhere", {used});
  }

  void CheckStart(int index, const TStepBasic& header) {
    const std::string& start = static_cast<const TStepProgram&>(header).StartId;
    if (start.empty() || SameTextIgnoringCase(start, "Pause")) return;
    const auto found = FirstWithId.find(start);
    if (found == FirstWithId.end())
      Add(index, "start \"%1\" is not in the file", {start});
    else if (ProgramOf[static_cast<std::size_t>(found->second)] != index)
      Add(index, "start \"%1\" is not in program \"%2\"", {start, header.Id});
  }

  void CheckJump(int index, const TStepGoto& jump) {
    const std::string_view keyword = jump.Command ? jump.Command->Keyword : std::string_view();
    const bool acts_on_program = keyword == "Repeat" || keyword == "Pause" || keyword == "Run" || keyword == "Start";
    const auto program = Programs.find(jump.ProgName);
    if (!jump.ProgName.empty() && program == Programs.end()) {
      Add(index, "program \"%1\" is not in the file", {jump.ProgName});
      return;
    }
    if (acts_on_program) return;
    if (jump.Target.empty()) {
      Add(index, "%1 without a target", {std::string(keyword)});
      return;
    }
    if (jump.JumpTarget().Relative || IsProgramCommand(jump.Target)) return;
    const auto found = FirstWithId.find(jump.Target);
    if (found == FirstWithId.end())
      Add(index, "label \"%1\" is not in the file", {jump.Target});
    else if (program != Programs.end() && ProgramOf[static_cast<std::size_t>(found->second)] != program->second)
      Add(index, "label \"%1\" is not in program \"%2\"", {jump.Target, jump.ProgName});
  }

  void CheckPost(int index, const TStepPost& post) {
    const auto messages = StationMessages();
    if (std::none_of(messages.begin(), messages.end(), [&](const TStationMessage& m) { return m.Id == post.MsgId; }))
      Add(index, "message %1 is taken by no window of the station", {std::to_string(post.MsgId)});
  }

  void CheckComponent(int index, const TCalcPValue& formula) {
    if (IsStationComponent(formula.FormName, formula.ComponentName)) return;
    if (formula.FormName.empty())
      Add(index, "no window of the station has a component \"%1\"", {formula.ComponentName});
    else
      Add(index, "window \"%1\" has no component \"%2\"", {formula.FormName, formula.ComponentName});
  }

  const TAllSteps& Steps;
  const TCommandKinds Kinds;
  const std::vector<int> FileLine;
  const std::vector<int> ProgramOf;
  // Views of the lines' own texts, which stand still while the check runs.
  std::unordered_map<std::string_view, int> FirstWithId;
  std::unordered_map<std::string_view, int> Programs;
  // Every name a parameter lookup would find (IsParameter), gathered once: a
  // look through the whole file per use made a large file's check quadratic.
  std::unordered_set<std::string_view> ParameterNames;
  // What the jumps and the programs' starts name.
  std::unordered_set<std::string_view> Targets;
  // Each parameter name's first line in the file, and the programs that define it.
  std::unordered_map<std::string_view, int> FirstParameter;
  std::set<std::pair<int, std::string_view>> ParametersSeen;  // program, name
  std::vector<TProgramFinding> Found;
};

}  // namespace

std::string TProgramFinding::Filled(const std::string& form) const {
  std::string text;
  for (std::size_t i = 0; i < form.size(); ++i) {
    const std::size_t arg = i + 1 < form.size() && form[i] == '%' ? static_cast<std::size_t>(form[i + 1] - '1') : 9;
    if (arg < Args.size()) {
      text += Args[arg];
      ++i;
    } else {
      text += form[i];
    }
  }
  return text;
}

// The file's lines a line of the list takes: itself and those kept before it.
static int FileLinesTaken(const TOneProgStep& line) {
  const std::string& kept = line.Extras().KeptBefore;
  return static_cast<int>(std::count(kept.begin(), kept.end(), '\n')) + 1;
}

std::vector<int> FileLines(const TAllSteps& steps) {
  std::vector<int> lines;
  int file_line = 0;
  for (int i = 0; i < steps.Count(); ++i) lines.push_back(file_line += FileLinesTaken(steps.Line(i)));
  return lines;
}

int FileLineOf(const TAllSteps& steps, int index) {
  int file_line = 0;
  for (int i = 0; i <= index && i < steps.Count(); ++i) file_line += FileLinesTaken(steps.Line(i));
  return file_line;
}

std::vector<TProgramFinding> CheckPrograms(const TAllSteps& steps) { return TChecker(steps).Run(); }

}  // namespace sheetline
