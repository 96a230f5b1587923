// Reads any bytes as a program file, then checks that what the writer makes of them
// reads back into the same file: load, save, load, save gives two equal saves; and
// that the lines compile, every line to an instruction that can run.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/engine/model/all_steps.h"
#include "core/engine/runtime/compiled_lines.h"
#include "core/engine/runtime/step_program.h"
#include "core/engine/steps/label_step.h"
#include "core/platform/services.h"
#include "core/station/machine.h"
#include "core/util/text_fields.h"

namespace {

using namespace sheetline;

class TQuiet final : public TUserMessages {
 public:
  void ShowMessage(const std::string&) override {}
};

// A text written without an id before it, whose part before its first "=" is a valid
// id, reads back as id and value ("a=b" in a comment, or a label named so).
bool LooksLikeIdAndValue(const TStepBasic& step) {
  if (!step.Id.empty() && !dynamic_cast<const TStepLabel*>(&step)) return false;
  const std::string params = step.GetParams();
  const std::size_t equals = params.find('=');
  return equals != std::string::npos && IsValidName(Trim(params.substr(0, equals)), " ,;", "0123456789");
}

// A program's interval is read from at most 100 characters after its comma.
bool IntervalTooLong(const TStepBasic& step) {
  if (!dynamic_cast<const TStepProgram*>(&step)) return false;
  const std::string params = step.GetParams();
  return params.size() - params.rfind(',') - 1 > 100;
}

// The format's own limits: a parameter text is cut at 200 characters when read, a line
// without a comment at column 400, a program's interval at 100, and "word=" is read as
// an id. Texts beyond them do not come back whole.
bool WithinFormatLimits(const TAllSteps& steps, std::string_view saved) {
  for (int i = 0; i + 1 < steps.Count(); ++i) {
    const TStepBasic& step = *steps.Line(i).Step;
    if (step.GetParams().size() > 200 || LooksLikeIdAndValue(step) || IntervalTooLong(step)) return false;
  }
  for (std::size_t begin = 0; begin < saved.size();) {
    const std::size_t end = saved.find("\r\n", begin);
    const std::string_view line = saved.substr(begin, end - begin);
    if (line.find('#') == std::string_view::npos && line.size() >= 399) return false;
    begin = end + 2;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TQuiet quiet;
  static const bool ready = (SetUserMessages(&quiet), true);
  (void)ready;
  static TMachine machine;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TAllSteps first(machine.Commands());
  first.LoadFromText(bytes);
  const std::string saved = first.FileText();
  TAllSteps second(machine.Commands());
  second.LoadFromText(saved);
  if (WithinFormatLimits(first, saved) && second.FileText() != saved) std::abort();
  const TCompiledLines compiled(first);
  if (compiled.Count() != first.Count()) std::abort();
  for (int i = 0; i < compiled.Count(); ++i) {
    const TInstruction& instruction = compiled.At(i);
    if (!instruction.Prepare || !instruction.Execute || !instruction.RunOn) std::abort();
    if (instruction.Storage && !instruction.Target) std::abort();
  }
  return 0;
}
