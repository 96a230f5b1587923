#include "core/engine/model/edit_record.h"

namespace sheetline {

const TLinesChange& TEditRecord::Push(TLinesChange&& change) {
  // The undone changes go: the file's state among them is reached no more.
  if (Clean != kNoClean && Clean > Done) Clean = kNoClean;
  Changes.resize(Done);
  Changes.push_back(std::move(change));
  Done = Changes.size();
  Changed();
  return Changes.back();
}

const TLinesChange* TEditRecord::TakeUndo() {
  if (!CanUndo()) return nullptr;
  const TLinesChange* change = &Changes[--Done];
  Changed();
  return change;
}

const TLinesChange* TEditRecord::TakeRedo() {
  if (!CanRedo()) return nullptr;
  const TLinesChange* change = &Changes[Done++];
  Changed();
  return change;
}

void TEditRecord::SetClean() {
  Clean = Done;
  Changed();
}

void TEditRecord::Clear() {
  Changes.clear();
  Done = 0;
  Clean = 0;
  Changed();
}

}  // namespace sheetline
