#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/engine/model/all_steps.h"
#include "core/engine/runtime/debugger_view.h"
#include "core/station/program_check.h"
#include "core/station/program_document.h"
#include "ui/editor/prog_outline.h"

namespace sheetline {

class TStepProgram;

// What the "Logic Programs" window does to the station's program document, its lines
// and its programs. The window shows it and hands it the operator's clicks; every
// change of the lines holds all programs first, goes through one TLinesEdit, and
// restarts the programs once the lines are let go.
class TProgEditor : public TProgramDocument::TView {
 public:
  enum class TAutoAdd { Unchecked, Checked, Grayed };

  // What the window shows of the selected line and the chosen command.
  struct TPanels {
    int CommandIndex = -1;
    // The command's explanation, as written (the window translates it), and what the
    // line's step adds to it.
    std::string Explanation;
    std::string ExtraExplanation;
    std::string Comment;
    std::string Row;
  };

  // Edits `document`, the station's; the outline is the window's, the editor gives it
  // the lines as the document holds them.
  TProgEditor(TProgramDocument& document, TProgOutline& outline);
  // Leaves the document as it is: saving it and ending its programs are the station's.
  ~TProgEditor() override;
  TProgEditor(const TProgEditor&) = delete;
  TProgEditor& operator=(const TProgEditor&) = delete;

  // The document reads the file, the editor shows it afresh and starts the programs
  // unless they are held.
  void Load(const std::string& file_name);

  TProgramDocument& Document() { return Doc; }
  TAllSteps& Steps() { return *StepList; }
  TProgOutline& Outline() { return Lines; }
  // The lines differ from the file.
  bool SaveEnabled() const { return Doc.Modified(); }
  TEditRecord& History() { return Doc.Record(); }
  // The last change undone, the last undone redone, each holding the programs and
  // starting them afresh as an edit does; false when there is none.
  bool Undo();
  bool Redo();

  // The selected line; the end marker for a selection beyond the lines.
  const TOneProgStep& CurrentLine() const;
  // None for the end marker: the panels keep what they show.
  std::optional<TPanels> Panels() const;
  // The explanation of a command, empty for none.
  std::string Explanation(int command_index) const;

  // "&Ins": the command's dialog, then the line with its "before" and "after" lines
  // above the selection. False, with nothing held or changed, when cancelled.
  bool InsertCommand(int command_index);
  // "<=": the selected line takes the command, keeping its parameter text.
  void ReplaceCommand(int command_index);
  // "&Edit" and a double click on a line.
  bool EditSelected();
  // "&Comment".
  bool EditComment();
  // "&Delete": asks first; false when refused or for the end marker.
  bool DeleteSelected();
  // After the parameters window changed a value: the file is written at once.
  void ParametersChanged();
  // What the programs would pass in silence, in line order: checked at every read and
  // again after every change (see OnCheckDue); until then the findings move with
  // their lines and those of a deleted line are gone.
  const std::vector<TProgramFinding>& Findings() const { return Found; }
  // Those on one line.
  std::span<const TProgramFinding> FindingsAt(int line) const;
  // "&Debug": the debugger of the program the selected line belongs to.
  bool OpenDebugger(TDebuggerPlace* owner);
  // "&Pau&se", "&Run" and hiding the window.
  void Pause() { StepList->SetHalted(true); }
  void Run() { StepList->SetHalted(false); }
  // The document's save, and its save asked for ("S&ave").
  bool Save() { return Doc.Save(); }
  bool SaveAsked() { return Doc.SaveAsked(); }
  // "Which line to go?" on the keypad; true when a line was chosen.
  bool AskRow();

  bool StartProgram(const std::string& name, TAutoAdd auto_add);
  bool StopProgram(const std::string& name, TAutoAdd auto_add);
  // The program of that name; when missing, told or added as `auto_add` says.
  TStepProgram* FindProgram(const std::string& name, TAutoAdd auto_add);
  // A new program of that name before `position` (the end for a negative one).
  void AddProgram(const std::string& name, int position);

  // The "Timer" entry: how finely the program threads' waits end, in ms.
  void SetTimerPeriod(int ms) { Doc.SetTimerPeriod(ms); }
  int TimerPeriod() const { return Doc.TimerPeriod(); }

  void ShowHalted(bool halted) override;
  void SelectLine(int index) override;
  void BreakpointsChanged() override;
  void EditRecorded(const TLinesChange& change) override;

  // The window's side: the halted state to show, a selection made from outside.
  std::function<void(bool halted)> OnHalted;
  std::function<void()> OnSelected;
  std::function<void()> OnBreakpoints;
  // The findings changed: made afresh, or moved with their lines.
  std::function<void()> OnFindings;
  // A change wants the findings made afresh: the window calls CheckNow once it has
  // shown the change, so that a large file's check does not hold up the operator's
  // edit. Without it, the check follows the change at once.
  std::function<void()> OnCheckDue;
  // The check a change asked for, unless it was made meanwhile.
  void CheckNow();

 private:
  // Holds the programs, changes the lines under one edit named `what`, restarts the programs.
  void ChangeLines(const char* what, const std::function<void(TLinesEdit&)>& change);
  void ApplyChange(const TLinesChange& change, bool redo);
  void InsertCommands(TLinesEdit& edit, const std::string& keywords);
  void InsertLine(TLinesEdit& edit, std::unique_ptr<TOneProgStep> line);
  void StepsChanged();
  void Recheck();
  // The findings where their lines went.
  void MoveFindings(const TLinesChange& change, bool redo);

  // The document shown afresh: the outline rebuilt, the findings made.
  void ShowDocument();

  TProgramDocument& Doc;
  std::shared_ptr<TAllSteps> StepList;
  TProgOutline& Lines;
  TOneProgStep SpareLine;
  std::vector<TProgramFinding> Found;
  bool CheckDue = false;
};

}  // namespace sheetline
