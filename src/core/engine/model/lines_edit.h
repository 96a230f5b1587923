#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/engine/model/all_steps.h"
#include "core/engine/model/lines_change.h"

namespace sheetline {

// The one way to change the lines of a list: while a TLinesEdit lives, no program
// thread is inside a step of it, so a line can be added, removed or given another
// command, and the fields that program threads read (Id, Comment, parameters, a post's
// message, a condition's bit) changed, without a program seeing half of a change.
//
// Taking it waits until every program thread has let go of the lines: they do after
// every step that keeps them on their line, before every wait and at the latest every
// 256 steps; a program waiting in the card driver lets go within one slice of its
// wait (50 ms), even when the driver misses the program's event. A driver call that
// never returns holds the lines for good: nothing takes a thread out of a call that
// does not return.
//
// Lines whose structure changed are not run by a program until it is started again
// (the editor restarts every program when it lets the lines go). Nothing that waits for
// program threads (TerminateAll, loading a file) may be called while holding one, and
// the steps an edit removes (a program among them, with its thread) are freed only
// once the lines are let go.
//
// Every change made through it is recorded, and the list's owner is handed the record
// once the lines are let go (TStepsOwner::LinesEdited), to undo and redo it.
class TLinesEdit {
 public:
  // `what`: the edit as the operator names it, for the undo button.
  explicit TLinesEdit(TAllSteps& steps, std::string what = "Edit");
  ~TLinesEdit();
  TLinesEdit(const TLinesEdit&) = delete;
  TLinesEdit& operator=(const TLinesEdit&) = delete;

  // Inserts a line of that command before `index` (before the end marker at most).
  TOneProgStep& InsertLine(int index, int command_index);
  // The same for a line made for this list beforehand (see EditNewLine).
  TOneProgStep& InsertLine(int index, std::unique_ptr<TOneProgStep> line);
  // False, and nothing changes, for an index outside the list and for the end marker.
  bool DeleteLine(int index);
  // Replaces the line's step by one of another command (see TOneProgStep::SetCommand).
  void SetCommand(int index, int command_index);
  // The step of a line, to change its fields; the end marker's too. The change is
  // recorded as the line stands when the next change starts or the lines are let go.
  TStepBasic& Step(int index);
  // A line changed without the lines held (a number shared with the programs), from
  // `before`: recorded as if changed here.
  void NoteChanged(int index, const TLineState& before);
  // The edit dialog of a line made for the list but not yet in it. No program runs
  // it, so it needs no guard: programs are held only if the user confirms and the line
  // goes in.
  static bool EditNewLine(TOneProgStep& line);

  enum class TDialog { Edit, CommentAndId };
  // A dialog of a line that programs may be running. The user answers on a copy of
  // the line while the programs run on (a modal dialog must not stop the machine);
  // only a confirmed answer takes the lines, copies the answer in and calls `applied`
  // with the lines still held. False when cancelled, for the end marker and for an
  // index outside the list.
  static bool EditLine(TAllSteps& steps, int index, TDialog dialog, const std::function<void(TLinesEdit&)>& applied);

  // Whether the calling thread holds a TLinesEdit on any list.
  static bool HeldByThisThread();

 private:
  friend class TLinesChange;

  // What undo and redo do, unrecorded. The notes of the file before a line go to the
  // next line when it is taken out as a delete does (`notes_stay`), and come back from
  // there when it is put back so (`notes_from_next`).
  void TakeLine(int index, bool notes_stay);
  void PutLine(int index, const TLineState& state, bool notes_from_next);
  void SetLine(int index, const TLineState& state);
  // Records the line's state before it changes; its state after is taken by Close.
  void OpenChange(int index);
  void Close();

  TAllSteps& Steps;
  std::unique_lock<TLinesLock> Lock;
  TLinesChange Change;
  // The step of Change whose state after is still to be taken, or -1.
  int Open = -1;
  std::vector<std::unique_ptr<TOneProgStep>> RemovedLines;
  std::vector<std::unique_ptr<TStepBasic>> RemovedSteps;
};

}  // namespace sheetline
