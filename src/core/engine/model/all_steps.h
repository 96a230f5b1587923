#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/model/one_prog_step.h"
#include "core/engine/model/program_file.h"
#include "core/engine/steps/dialog_service.h"
#include "core/platform/lines_lock.h"
#include "core/platform/timer_slack.h"

namespace sheetline {

class TStepProgram;
class TRunState;
class TAvailableSteps;
class TComponentAccess;
class TDebuggerFactory;
class TCompiledLines;
class TTraceRecorder;
class TLinesChange;
class TNameIndex;

// The program a step is, when it is a "Program" line's.
TStepProgram* ProgramOf(TStepBasic* step);

// Who owns the list in the station: the program editor.
class TStepsOwner {
 public:
  virtual ~TStepsOwner() = default;
  virtual void ShowHalted(bool halted) = 0;
  virtual void SelectLine(int index) = 0;
  // A breakpoint was set or cleared.
  virtual void BreakpointsChanged() {}
  // What an edit guard changed, handed over once it let the lines go.
  virtual void LinesEdited(TLinesChange&& /*change*/) {}
};

// Every line of the program file in memory, always closed by the end marker line.
// A list whose programs run is held by a std::shared_ptr: a program thread that does
// not end when told keeps it alive until it has ended. Its owner calls TerminateAll
// before letting it go.
class TAllSteps : public std::enable_shared_from_this<TAllSteps> {
 public:
  // The registry its lines make their steps by; it outlives the list.
  explicit TAllSteps(const TAvailableSteps& commands);
  TAllSteps(const TAllSteps&) = delete;
  TAllSteps& operator=(const TAllSteps&) = delete;
  virtual ~TAllSteps();

  int Count() const { return static_cast<int>(Lines.size()); }
  const TAvailableSteps& Commands() const { return CommandList; }
  // A line to read or to run; lines are changed through a TLinesEdit only.
  TOneProgStep& Line(int index) { return *Lines[static_cast<std::size_t>(index)]; }
  const TOneProgStep& Line(int index) const { return *Lines[static_cast<std::size_t>(index)]; }

  // Every line's outline level (its step's GetLevel, 0 for a line without a step), in
  // list order: what the editor's outline is built from, made on every core.
  std::vector<int> Levels() const;

  // The first step with exactly that Id; comments are never jump targets.
  virtual int IndexOfId(std::string_view name) const;
  virtual void StartAll();
  virtual void StopAll();
  virtual void PauseAll();
  // Ends every program thread. Never while holding a TLinesEdit: it waits for threads
  // that may be waiting for the lines (a std::logic_error says so).
  virtual void TerminateAll();
  // Starts every program afresh, as the editor does when it lets the lines go.
  void RestartAll();
  int FindId(std::string_view name, bool include_comments) const;
  void SetModified();

  // The program of that name (its "Program" line's Id), or none.
  TStepProgram* FindProgram(std::string_view name);
  // Every "Program" line's program, in list order.
  template <class TAction>
  void ForEachProgram(TAction action);

  // A program that arrives at a line with a breakpoint holds there before running it,
  // once per arrival, as a pause would hold it. Breakpoints are no part of the lines:
  // they are set and cleared with the programs running, on the thread that edits the
  // lines, and a removed line takes its breakpoint along.
  void SetBreakpoint(int index, bool on);
  bool BreakpointAt(int index) const {
    return index >= 0 && index < Count() && Line(index).Breakpoint.load(std::memory_order_relaxed);
  }
  // Looked at by every program on every step: one load when none is set.
  bool HasBreakpoints() const { return BreakpointCount.load(std::memory_order_relaxed) > 0; }
  // The lines with a breakpoint, in list order.
  std::vector<int> Breakpoints() const;

  // Whether a program thread has been started since the lines were read.
  bool ProgramsStarted() const { return ThreadsStarted.load(); }
  void NoteProgramStarted() { ThreadsStarted = true; }

  // Where the programs record their starts and run states; none: they record nothing.
  void SetRecorder(TTraceRecorder* recorder) { TraceRecorder = recorder; }
  TTraceRecorder* Recorder() const { return TraceRecorder.load(std::memory_order_relaxed); }

  // While halted every program is paused and none can be started.
  void SetHalted(bool halted);
  bool IsHalted() const { return Halted.load(); }

  // Changes whenever lines are added, removed, replaced or renumbered.
  std::uint64_t Structure() const { return StructureVersion.load(); }
  // Changes with the structure, with every change marked by SetModified and with every
  // edit guard let go (a new Id, a new formula): what was looked up by name or compiled
  // from the lines must be made again.
  std::uint64_t Changes() const { return ChangeVersion.load(); }
  void LinesChanged();

  // The lines as programs run them, made anew after every change of the lines; called
  // with the lines held (shared at least), so that none changes meanwhile.
  std::shared_ptr<const TCompiledLines> CompiledLines();
  // Where each name stands, made anew after every change of the lines; called as
  // CompiledLines is.
  std::shared_ptr<const TNameIndex> Names() const;
  // Programs take their steps one at a time, as under a debugger, instead of running
  // the compiled lines: the two paths must give the same results.
  std::atomic<bool> StepByStep{false};
  // A program that waits for the card (an input) waits and wakes at this real-time
  // priority (SCHED_FIFO, 1 to 99) and keeps it to the end of that run, so that its
  // reaction does not queue behind busy programs; 0 never. Whoever sets it has seen
  // that the process may.
  std::atomic<int> ReactionPriority{0};
  // How finely the program threads' timed waits end: the editor's "Timer".
  TTimerSlack TimerSlack;
  // Programs whose last cycle ran out of steps instead of waiting. While they are as
  // many as the cores, each gives up its core now and then, so that the GUI thread
  // comes round; fewer leave a core free, and the yield would cost them their time.
  std::atomic<int> BusyPrograms{0};
  // Programs whose thread runs or waits in a step, not parked: while there are none,
  // nothing a program does changes what is sampled.
  std::atomic<int> RunningPrograms{0};

  // Program threads hold it shared while they run steps; whoever adds, removes or
  // replaces lines holds it exclusively (TLinesEdit).
  mutable TLinesLock LinesLock;

  // A program thread waiting inside a step, for the time of the wait: a writer that
  // waits for the lines asks it to let go.
  class TWaitingInStep {
   public:
    TWaitingInStep(TAllSteps& steps, TRunState& state);
    ~TWaitingInStep();
    TWaitingInStep(const TWaitingInStep&) = delete;
    TWaitingInStep& operator=(const TWaitingInStep&) = delete;

   private:
    TAllSteps& Steps;
    TRunState& State;
  };

  // Replaces the list by the file's lines. False when the file could not be read; the
  // user has been told why, and the list holds only the end marker.
  bool LoadFromFile(const std::string& file_name);
  // The same for the bytes of a program file; what it leaves out or cuts is told in
  // one message.
  void LoadFromText(std::string_view text);
  // What the last read could not take whole. While there is any, the file read is not
  // written over: the operator's word lets it go (DropLosses).
  const TReadLosses& Losses() const { return ReadLosses; }
  // The numbers of the last read that do not read as written, by the file's line.
  using TNumberNotesByLine = std::vector<std::pair<int, std::vector<std::string>>>;
  void DropLosses() { ReadLosses = {}; }
  // Writes the file when something changed, atomically: on failure the user is told,
  // the old file stays as it was and Modified stays true. False without a word when
  // the file read is not to be written over (Losses).
  bool SaveToFile();
  bool SaveToFile(const std::string& file_name);
  // Writes the lines beside the file read, as FILE.unsaved; its name, or "" with
  // `error` when that failed too.
  std::string SaveAside(std::string& error) const;
  // The bytes SaveToFile writes.
  std::string FileText() const;

  // Who answers the steps' questions when a line is edited (on the GUI thread): the
  // windows, a tool or a test; nobody until set.
  TDialogService& Dialogs() const { return Answers ? *Answers : NobodyAnswers(); }
  void SetDialogs(TDialogService* dialogs) { Answers = dialogs; }
  // The windows' numbers and check boxes the component steps compute with, found from
  // program threads; none until set.
  TComponentAccess* Components() const { return ComponentFinder.load(); }
  void SetComponents(TComponentAccess* access) { ComponentFinder = access; }
  // Makes the debugger windows the programs open; none open until set.
  TDebuggerFactory* Debuggers() const { return DebuggerMaker; }
  void SetDebuggers(TDebuggerFactory* debuggers) { DebuggerMaker = debuggers; }
  // Serialises the making of program threads, so that concurrent starts of one program
  // (from the GUI and from another program's "Start") make one thread.
  std::mutex ThreadStarts;
  // A refused start of a program has been told, and no start succeeded since.
  std::atomic<bool> StartRefusalTold{false};

  std::atomic<bool> Modified{false};
  std::string FileName;
  TStepsOwner* Form = nullptr;
  // Told of every step a program is about to run, on that program's thread; set it
  // before any program starts.
  std::function<void(const TStepProgram& program, int position)> OnStep;

 private:
  friend class TLinesEdit;

  // Inserts a line of that command before `index` (before the end marker at most) and renumbers.
  TOneProgStep& InsertLine(int index, std::unique_ptr<TOneProgStep> line);
  // The line taken out, or none for an index outside the list and for the end marker.
  std::unique_ptr<TOneProgStep> DeleteLine(int index);
  // Gives the lines up, with every program thread told to end before; lines that a
  // thread which would not end may still run are kept. With the lines held.
  void DropLines();
  // Each line's and step's Index from `from` on; the breakpoints are counted by the caller.
  void RenumberFrom(int from);
  // Reads the file's lines into the empty list and closes it with the end marker; the
  // numbers that do not read as written, by line, and what the operator is to be told of
  // the file are handed back, to be told once the lines are let go.
  void ReadLines(std::string_view text, TNumberNotesByLine& number_notes, std::string& told);
  void AppendEndMarker();
  // The whole file, atomically; `error` says why not.
  bool WriteFile(const std::string& path, std::string& error) const;

  const TAvailableSteps& CommandList;
  // The "Program" command's place in the list, -1 without one: the line's own number
  // tells a program line without a look at its step, which a large file's every
  // look for its programs would pay in cache misses.
  const int ProgramCommand;
  std::vector<std::unique_ptr<TOneProgStep>> Lines;
  // Lines given up while a thread that would not end may still run them.
  std::vector<std::vector<std::unique_ptr<TOneProgStep>>> DroppedLines;
  TReadLosses ReadLosses;
  std::mutex StepWaitsMutex;
  std::vector<TRunState*> StepWaits;
  std::atomic<bool> Halted{false};
  std::atomic<bool> ThreadsStarted{false};
  std::atomic<TTraceRecorder*> TraceRecorder{nullptr};
  std::atomic<std::uint64_t> StructureVersion{0};
  std::atomic<std::uint64_t> ChangeVersion{0};
  std::atomic<int> BreakpointCount{0};
  std::mutex CompiledMutex;
  std::shared_ptr<const TCompiledLines> Compiled;
  mutable std::mutex NamesMutex;
  mutable std::shared_ptr<const TNameIndex> NameIndex;
  TDialogService* Answers = nullptr;
  std::atomic<TComponentAccess*> ComponentFinder{nullptr};
  TDebuggerFactory* DebuggerMaker = nullptr;
};

// The step of that line, or none for an index outside the list.
inline TStepBasic* StepAt(TAllSteps& steps, int index) {
  return (index < 0 || index >= steps.Count()) ? nullptr : steps.Line(index).Step.get();
}
inline const TStepBasic* StepAt(const TAllSteps& steps, int index) {
  return (index < 0 || index >= steps.Count()) ? nullptr : steps.Line(index).Step.get();
}
// Deletes the line through a TLinesEdit of its own.
bool DeleteLine(TAllSteps& steps, int index);
// Asks the owning editor to select the line.
void ShowLineInEditor(TAllSteps& steps, int index);

// The Ids of every step of that class or a class derived from it, in list order,
// then the extra entries: what the step dialogs offer in their lists.
template <class TStepClass>
std::vector<std::string> IdsOfClass(const TAllSteps& steps, const std::vector<std::string>& extra = {}) {
  std::vector<std::string> items;
  for (int i = 0; i < steps.Count(); ++i)
    if (const auto* step = dynamic_cast<const TStepClass*>(steps.Line(i).Step.get())) items.push_back(step->Id);
  items.insert(items.end(), extra.begin(), extra.end());
  return items;
}

// A program parameter is any step whose Id holds "?".
bool IsParameter(const TStepBasic& step);
// Every Id that names a program parameter, in list order.
std::vector<std::string> ParameterIds(const TAllSteps& steps);

template <class TAction>
void TAllSteps::ForEachProgram(TAction action) {
  for (const auto& line : Lines)
    if (line->CommandIndex == ProgramCommand)
      if (auto* program = ProgramOf(line->Step.get())) action(*program);
}

}  // namespace sheetline
