#pragma once

#include <functional>
#include <memory>
#include <string>

class QUndoStack;

namespace sheetline {

class TLinesChange;

// Every change of the lines since the file was read, to undo and redo: Qt's undo stack
// of the edit guard's records, with no limit. Its clean state is the file's: the
// lines differ from the file exactly when it is not clean.
class TEditHistory {
 public:
  // `apply` undoes a change (redo false) or redoes it, holding the programs as an edit does.
  explicit TEditHistory(std::function<void(const TLinesChange& change, bool redo)> apply);
  ~TEditHistory();
  TEditHistory(const TEditHistory&) = delete;
  TEditHistory& operator=(const TEditHistory&) = delete;

  // A change already made; what was undone is redone no more.
  void Push(TLinesChange&& change);
  bool Undo();
  bool Redo();
  bool CanUndo() const;
  bool CanRedo() const;
  // What the next undo and redo do, as the change names it; "" for none.
  std::string UndoWhat() const;
  std::string RedoWhat() const;
  int Count() const;

  bool IsClean() const;
  void SetClean();
  // A file read: nothing to undo, and clean.
  void Clear();

  // After every push, undo, redo and clean state set.
  std::function<void()> OnChanged;

 private:
  std::unique_ptr<QUndoStack> Stack;
  std::function<void(const TLinesChange&, bool)> Apply;
};

}  // namespace sheetline
