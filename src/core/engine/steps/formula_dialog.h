#pragma once

#include <string>
#include <vector>

#include "core/engine/steps/dialog_service.h"

namespace sheetline {

class TStepDouble;

// What the formula dialogs share: the question filled with the step's operand, and
// the confirmed operand taken back.
TFormulaQuestion FormulaQuestion(TFormulaQuestion::TKind kind, const std::string& prompt,
                                 std::vector<std::string> operators, const TStepDouble& step);
// Stores the confirmed operand in the step; returns the chosen operator's position,
// the first one when the answer lies outside the table.
int TakeAnswer(const TFormulaQuestion& question, TStepDouble& step);

}  // namespace sheetline
