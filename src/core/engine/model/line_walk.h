#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "core/engine/model/one_prog_step.h"

namespace sheetline {

using TLineVector = std::vector<std::unique_ptr<TOneProgStep>>;

// Lines and their steps lie all over the memory: a walk through a long list that
// fetches them a few lines before it reaches them does not wait for the memory at
// every line. Called as the walk reaches `index`; it reaches no further than `end`.
void FetchLinesAhead(const TLineVector& lines, std::size_t index, std::size_t end);

// Frees the lines, each fetched before its turn, and leaves `lines` empty. Their
// programs' threads have ended.
void ReleaseLines(TLineVector& lines);

}  // namespace sheetline
