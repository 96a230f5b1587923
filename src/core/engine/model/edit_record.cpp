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

int TEditRecord::FileLine(int line) const {
  if (Clean == kNoClean) return -1;
  // Back through what was done since the file's state, or on through what was undone.
  for (std::size_t i = Done; i > Clean && line >= 0; --i) line = Changes[i - 1].LineAfter(line, false);
  for (std::size_t i = Done; i < Clean && line >= 0; ++i) line = Changes[i].LineAfter(line, true);
  return line;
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
