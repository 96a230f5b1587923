#pragma once

#include <memory>
#include <string>

#include "core/engine/model/all_steps.h"
#include "core/engine/model/edit_record.h"

namespace sheetline {

// The program file as the station keeps it: which file, its lines (the station's
// program list), whether they differ from the file, the record of the edits to undo,
// the breakpoints (kept in the settings with the file's rows) and the timer period of
// the program threads. It reads and writes the file; the editor window only shows and
// edits it, and the station alone saves it as it ends.
class TProgramDocument : public TStepsOwner {
 public:
  explicit TProgramDocument(std::shared_ptr<TAllSteps> programs);
  ~TProgramDocument() override;
  TProgramDocument(const TProgramDocument&) = delete;
  TProgramDocument& operator=(const TProgramDocument&) = delete;

  // "PrgFileName" in the section "Logic Programs" of the station's settings file;
  // without it, the settings file's name with ".prg".
  static std::string ChosenFileName();

  // Reads the file (a missing or unreadable one is reported and leaves the end marker
  // only), with its breakpoints unless told otherwise; nothing to undo. The programs
  // are not started. False when the file could not be read.
  bool Load(const std::string& file_name, bool with_breakpoints = true);

  TAllSteps& Steps() { return *StepList; }
  const std::shared_ptr<TAllSteps>& Programs() const { return StepList; }
  const std::string& FileName() const { return StepList->FileName; }
  // The lines differ from the file.
  bool Modified() const { return !Edits.IsClean(); }
  TEditRecord& Record() { return Edits; }

  // Writes when something changed, and the breakpoints' rows with it; false when the
  // file could not be written (the operator was told; the edits stay) and, without a
  // word, when the file was not read whole: that is the operator's to decide.
  bool Save();
  // "S&ave": a file that was not read whole is written over only when the operator,
  // told what was left out, agrees.
  bool SaveAsked();
  // The save at the end: a file that was not read whole stays as it is and the edits go
  // beside it (FILE.unsaved). What failed, filed in the error log, or "" when all is
  // written.
  std::string SaveAtEnd();

  // The "Timer": how finely the program threads' waits end, in ms; kept in the
  // settings where the editor's entry has always kept it, and read from them as the
  // document is made. Set, it applies at once; the stored one applies when the
  // station starts its machine's setup.
  void SetTimerPeriod(int ms);
  int TimerPeriod() const { return Period; }
  void ApplyTimerPeriod();

  // Who shows the lines (the editor): told of the halted state, a line to select, the
  // breakpoints and each edit once the document recorded it. None without windows.
  class TView : public TStepsOwner {
   public:
    virtual void EditRecorded(const TLinesChange& change) = 0;
  };
  void SetView(TView* view) { View = view; }

  void ShowHalted(bool halted) override;
  void SelectLine(int index) override;
  // Kept in the settings at once, as rows of the file on disk.
  void BreakpointsChanged() override;
  void LinesEdited(TLinesChange&& change) override;

 private:
  std::shared_ptr<TAllSteps> StepList;
  TEditRecord Edits;
  TView* View = nullptr;
  bool RestoringBreakpoints = false;
  int Period;
};

}  // namespace sheetline
