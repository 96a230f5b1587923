/*
 * Keeps the changes made to the lines as commands on a QUndoStack and replays them through one
 * callback, Apply, with false to undo and true to redo. Push takes a change that has already been
 * made, so the command skips the redo that Qt runs on pushing. Signals from the stack are passed
 * on to OnChanged, if it is set.
 */
#include "ui/editor/edit_history.h"

#include <QUndoStack>

#include "core/engine/model/lines_change.h"

namespace sheetline {
namespace {

class TLinesCommand : public QUndoCommand {
 public:
  // The base class is initialised before Change, so What is read before the change is moved away.
  TLinesCommand(TLinesChange&& change, const std::function<void(const TLinesChange&, bool)>& apply)
      : QUndoCommand(QString::fromStdString(change.What)), Change(std::move(change)), Apply(apply) {}

  void undo() override { Apply(Change, false); }
  void redo() override {
    // Pushed after the change was made: the first redo is the edit itself.
    if (Done) Apply(Change, true);
    Done = true;
  }

 private:
  TLinesChange Change;
  // Refers to the history's own function, which stays in place because TEditHistory can't be
  // copied.
  const std::function<void(const TLinesChange&, bool)>& Apply;
  bool Done = false;
};

}  // namespace

TEditHistory::TEditHistory(std::function<void(const TLinesChange& change, bool redo)> apply)
    : Stack(std::make_unique<QUndoStack>()), Apply(std::move(apply)) {
  // A push on a clean stack raises both signals, so OnChanged may run twice for one edit and must
  // tolerate that.
  QObject::connect(Stack.get(), &QUndoStack::indexChanged, [this] {
    if (OnChanged) OnChanged();
  });
  QObject::connect(Stack.get(), &QUndoStack::cleanChanged, [this] {
    if (OnChanged) OnChanged();
  });
}

TEditHistory::~TEditHistory() = default;

void TEditHistory::Push(TLinesChange&& change) { Stack->push(new TLinesCommand(std::move(change), Apply)); }

bool TEditHistory::Undo() {
  if (!Stack->canUndo()) return false;
  Stack->undo();
  return true;
}

bool TEditHistory::Redo() {
  if (!Stack->canRedo()) return false;
  Stack->redo();
  return true;
}

bool TEditHistory::CanUndo() const { return Stack->canUndo(); }
bool TEditHistory::CanRedo() const { return Stack->canRedo(); }
std::string TEditHistory::UndoWhat() const { return Stack->undoText().toStdString(); }
std::string TEditHistory::RedoWhat() const { return Stack->redoText().toStdString(); }
int TEditHistory::Count() const { return Stack->count(); }
bool TEditHistory::IsClean() const { return Stack->isClean(); }
void TEditHistory::SetClean() { Stack->setClean(); }
void TEditHistory::Clear() { Stack->clear(); }

}  // namespace sheetline
