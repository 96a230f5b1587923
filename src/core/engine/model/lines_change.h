#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sheetline {

class TLinesEdit;
class TOneProgStep;
class TStepBasic;

// Everything of a line that the file keeps and the programs read: enough to make the
// line again exactly, number and all.
struct TLineState {
  int CommandIndex = -2;
  std::string Id;
  std::string Comment;
  std::string Params;
  // What "<=" carries from command to command (a commented-out command's text).
  std::string ParamCache;
  // The notes of the file before the line.
  std::string KeptBefore;
  // A number step's value as the programs had it, which its text may round.
  std::optional<double> Number;
  bool FromStack = false;

  static TLineState Of(const TOneProgStep& line);
  // The step's fields only, as a dialog answers them.
  static TLineState OfStep(const TStepBasic& step);
  // The fields onto a step of the state's command.
  void ApplyTo(TStepBasic& step) const;
  bool operator==(const TLineState&) const = default;
};

// What one edit did to the lines, as the edit guard recorded it: undone and redone
// through an edit guard, so that programs are held as for the edit itself.
class TLinesChange {
 public:
  // What the operator did, as the undo button names it ("Delete").
  std::string What;

  bool Empty() const { return Steps.empty(); }
  // The first line the change touched, to show after an undo or a redo.
  int FirstLine() const;
  void Undo(TLinesEdit& edit) const;
  void Redo(TLinesEdit& edit) const;
  // Where a line stands after the change was made (`redo`) or undone; -1 for a line the
  // change took away.
  int LineAfter(int line, bool redo) const;

 private:
  friend class TLinesEdit;

  enum class TKind { Added, Removed, Changed };
  struct TStep {
    TKind Kind;
    int Index;
    TLineState Before;
    TLineState After;
  };
  std::vector<TStep> Steps;
};

}  // namespace sheetline
