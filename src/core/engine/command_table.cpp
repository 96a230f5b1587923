#include "engine/command_table.h"

#include "engine/available_steps.h"
#include "engine/comment_steps.h"
#include "engine/label_step.h"
#include "engine/step_double.h"

namespace sheetline {
namespace {

template <class TStepClass>
void Register() {
  AvailableSteps().RegisterStep(std::make_unique<TStepClass>());
}

}  // namespace

// The order is the command index of every line the editor shows: never reorder, only
// add each command at its place.
void RegisterCommandTable() {
  if (AvailableSteps().Count() > 0) return;
  Register<TStepBlockComment>();  // ---         Comment for many programs
  Register<TStepProgComment>();   // --          Comment for one program
  Register<TStepComment>();       // -           Pure comment
  Register<TStepLabel>();         // Label       Place where to jump
  Register<TStepDouble>();        // Double      Real number as a variable
}

}  // namespace sheetline
