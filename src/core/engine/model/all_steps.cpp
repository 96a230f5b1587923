#include "core/engine/model/all_steps.h"

#include <mutex>
#include <stdexcept>

#include "core/engine/model/line_walk.h"
#include "core/engine/model/lines_edit.h"
#include "core/engine/model/name_index.h"
#include "core/engine/runtime/compiled_lines.h"
#include "core/engine/runtime/run_state.h"
#include "core/engine/runtime/step_program.h"
#include "core/engine/steps/available_steps.h"

namespace sheetline {

namespace {

int ProgramCommandOf(const TAvailableSteps& commands) {
  for (int i = 0; i < commands.Count(); ++i)
    if (commands.At(i)->CompiledForm() == TCompiledForm::ProgramHeader) return i;
  return -1;
}

}  // namespace

TAllSteps::TAllSteps(const TAvailableSteps& commands)
    : CommandList(commands), ProgramCommand(ProgramCommandOf(commands)) {
  LinesLock.OnWriterWaiting = [this] {
    std::lock_guard lock(StepWaitsMutex);
    for (TRunState* state : StepWaits) state->LeaveForEditor();
  };
  AppendEndMarker();
}

TAllSteps::TWaitingInStep::TWaitingInStep(TAllSteps& steps, TRunState& state) : Steps(steps), State(state) {
  std::lock_guard lock(Steps.StepWaitsMutex);
  Steps.StepWaits.push_back(&State);
}

TAllSteps::TWaitingInStep::~TWaitingInStep() {
  std::lock_guard lock(Steps.StepWaitsMutex);
  std::erase(Steps.StepWaits, &State);
}

TAllSteps::~TAllSteps() {
  TerminateAll();
  ReleaseLines(Lines);
  for (std::vector<std::unique_ptr<TOneProgStep>>& lines : DroppedLines) ReleaseLines(lines);
}

// The command table makes every line of the program header's form a TStepProgram: a
// cast by the line's form, not a dynamic_cast, which cost a large file milliseconds
// at every look for its programs.
TStepProgram* ProgramOf(TStepBasic* step) {
  return step && step->CompiledForm() == TCompiledForm::ProgramHeader ? static_cast<TStepProgram*>(step) : nullptr;
}

TStepProgram* TAllSteps::FindProgram(std::string_view name) { return ProgramOf(StepAt(*this, Names()->Program(name))); }

int TAllSteps::IndexOfId(std::string_view name) const { return Names()->JumpTarget(name); }

void TAllSteps::RestartAll() {
  // With the lines held, the threads made here wait instead of running: a start of
  // many busy programs then costs each start the same, not more as more programs run.
  std::unique_lock lines(LinesLock);
  ForEachProgram([](TStepProgram& program) { program.RestartAfterEdit(); });
}

void TAllSteps::StartAll() {
  ForEachProgram([](TStepProgram& program) { program.Start(); });
}

void TAllSteps::StopAll() {
  ForEachProgram([](TStepProgram& program) { program.Stop(); });
}

void TAllSteps::PauseAll() {
  ForEachProgram([](TStepProgram& program) { program.Pause(); });
}

void TAllSteps::TerminateAll() {
  if (!ThreadsStarted) return;
  if (TLinesEdit::HeldByThisThread())
    throw std::logic_error("program threads are ended while the lines are held for an edit");
  // Every thread is told first, so that they all end together rather than one by one.
  ForEachProgram([](TStepProgram& program) { program.AskThreadToEnd(); });
  ForEachProgram([](TStepProgram& program) { program.KillThread(); });
}

void TAllSteps::SetHalted(bool halted) {
  if (Halted.exchange(halted) == halted) return;
  if (halted)
    PauseAll();
  else
    StartAll();
  if (Form) Form->ShowHalted(halted);
}

void TAllSteps::SetModified() {
  Modified = true;
  ++ChangeVersion;
}

void TAllSteps::LinesChanged() {
  ++StructureVersion;
  ++ChangeVersion;
}

std::shared_ptr<const TCompiledLines> TAllSteps::CompiledLines() {
  std::lock_guard lock(CompiledMutex);
  if (!Compiled || Compiled->Version() != Changes()) Compiled = std::make_shared<const TCompiledLines>(*this);
  return Compiled;
}

std::shared_ptr<const TNameIndex> TAllSteps::Names() const {
  std::lock_guard lock(NamesMutex);
  if (!NameIndex || NameIndex->Version() != Changes()) NameIndex = std::make_shared<const TNameIndex>(*this);
  return NameIndex;
}

// The lines before it are numbered as they were put in.
void TAllSteps::AppendEndMarker() {
  Lines.push_back(std::make_unique<TOneProgStep>(TOneProgStep::kEndMarker, this));
  RenumberFrom(Count() - 1);
}

void TAllSteps::DropLines() {
  bool all_ended = true;
  if (ThreadsStarted) ForEachProgram([&](TStepProgram& program) { all_ended = all_ended && program.ThreadEnded(); });
  if (all_ended) {
    ReleaseLines(Lines);
    ThreadsStarted = false;
  } else {
    // A thread that would not end may still be running these lines: they stay, unused,
    // as long as the list, which that thread keeps alive.
    DroppedLines.push_back(std::move(Lines));
    Lines.clear();
  }
  LinesChanged();
}

TOneProgStep& TAllSteps::InsertLine(int index, std::unique_ptr<TOneProgStep> line) {
  if (index < 0) index = 0;
  if (index > Count() - 1) index = Count() - 1;
  if (line->Steps != this) throw std::logic_error("a line made for another list is inserted");
  TOneProgStep& inserted = *line;
  Lines.insert(Lines.begin() + index, std::move(line));
  BreakpointCount += inserted.Breakpoint.load(std::memory_order_relaxed) ? 1 : 0;
  RenumberFrom(index);
  return inserted;
}

std::unique_ptr<TOneProgStep> TAllSteps::DeleteLine(int index) {
  // The end marker stays: saving leaves out the last line, whatever it is.
  if (index < 0 || index >= Count() - 1) return nullptr;
  std::unique_ptr<TOneProgStep> deleted = std::move(Lines[static_cast<std::size_t>(index)]);
  Lines.erase(Lines.begin() + index);
  // What the file held before the line stays in the file.
  if (const std::string& kept = deleted->Extras().KeptBefore; !kept.empty()) {
    Lines[static_cast<std::size_t>(index)]->ChangeExtras().KeptBefore.insert(0, kept);
    deleted->ChangeExtras().KeptBefore.clear();
  }
  BreakpointCount -= deleted->Breakpoint.load(std::memory_order_relaxed) ? 1 : 0;
  RenumberFrom(index);
  return deleted;
}

// The lines above `from` stand where they stood: a line put in or taken out of a large
// file renumbers only those below it.
void TAllSteps::RenumberFrom(int from) {
  LinesChanged();
  for (int i = from; i < Count(); ++i) {
    TOneProgStep& line = Line(i);
    line.Index = i;
    if (line.Step) line.Step->Index = i;
  }
}

void TAllSteps::SetBreakpoint(int index, bool on) {
  // The end marker never runs.
  if (index < 0 || index >= Count() - 1) return;
  if (Line(index).Breakpoint.exchange(on) == on) return;
  BreakpointCount += on ? 1 : -1;
  if (Form) Form->BreakpointsChanged();
}

std::vector<int> TAllSteps::Breakpoints() const {
  std::vector<int> marked;
  for (int i = 0; i < Count(); ++i)
    if (BreakpointAt(i)) marked.push_back(i);
  return marked;
}

std::vector<int> TAllSteps::Levels() const {
  const std::size_t end = Lines.size();
  std::vector<int> levels(end);
  for (std::size_t i = 0; i < end; ++i) {
    FetchLinesAhead(Lines, i, end);
    const TStepBasic* step = Lines[i]->Step.get();
    levels[i] = step ? step->GetLevel() : 0;
  }
  return levels;
}

int TAllSteps::FindId(std::string_view name, bool include_comments) const {
  for (int i = 0; i < Count(); ++i) {
    const TStepBasic* step = Line(i).Step.get();
    if (!step || step->Id != name) continue;
    if (include_comments || !step->IsComment()) return i;
  }
  return -1;
}

bool DeleteLine(TAllSteps& steps, int index) { return TLinesEdit(steps).DeleteLine(index); }

void ShowLineInEditor(TAllSteps& steps, int index) {
  if (steps.Form) steps.Form->SelectLine(index);
}

bool IsParameter(const TStepBasic& step) { return step.Id.find('?') != std::string::npos; }

std::vector<std::string> ParameterIds(const TAllSteps& steps) {
  std::vector<std::string> ids;
  for (int i = 0; i < steps.Count(); ++i) {
    const TStepBasic* step = steps.Line(i).Step.get();
    if (step && IsParameter(*step)) ids.push_back(step->Id);
  }
  return ids;
}

}  // namespace sheetline
