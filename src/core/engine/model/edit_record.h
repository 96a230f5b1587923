#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/engine/model/lines_change.h"

namespace sheetline {

// Every change of the lines since the file was read, to undo and redo, with no limit.
// Its clean state is the file's: the lines differ from the file exactly when it is not
// clean. The record only keeps the changes; whoever undoes one applies it to the lines.
class TEditRecord {
 public:
  // A change already made, as kept; what was undone is redone no more.
  const TLinesChange& Push(TLinesChange&& change);
  // The change to undo, or to redo, the record moved past it; none when there is none.
  const TLinesChange* TakeUndo();
  const TLinesChange* TakeRedo();
  bool CanUndo() const { return Done > 0; }
  bool CanRedo() const { return Done < Changes.size(); }
  // What the next undo and redo do, as the change names it; "" for none.
  std::string UndoWhat() const { return CanUndo() ? Changes[Done - 1].What : std::string(); }
  std::string RedoWhat() const { return CanRedo() ? Changes[Done].What : std::string(); }
  int Count() const { return static_cast<int>(Changes.size()); }

  bool IsClean() const { return Clean == Done; }
  // Where a line of the lines as they stand is in the file: -1 for a line the file does
  // not have (or once the file's state is no longer in the record).
  int FileLine(int line) const;
  void SetClean();
  // A file read: nothing to undo, and clean.
  void Clear();

  // After every push, undo, redo and clean state set.
  std::function<void()> OnChanged;

 private:
  static constexpr std::size_t kNoClean = static_cast<std::size_t>(-1);

  void Changed() const {
    if (OnChanged) OnChanged();
  }

  std::vector<TLinesChange> Changes;
  // How many of them stand: those after it are undone.
  std::size_t Done = 0;
  // Where the file's state is in the record; none once a change replaced it.
  std::size_t Clean = 0;
};

}  // namespace sheetline
