#include "core/io/io_steps.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/engine/runtime/step_program.h"
#include "core/engine/steps/dialog_service.h"
#include "core/engine/steps/number_notes.h"
#include "core/io/card_driver.h"
#include "core/io/counters.h"
#include "core/io/io_bits.h"
#include "core/platform/services.h"

namespace sheetline {
namespace {

// The counter the distance condition reads: card counter 1, whatever the encoder row says.
constexpr int kMoveCounter = 1;

std::atomic<TIoBits*> io_bits{nullptr};
std::function<void(int, bool)> output_observer;

}  // namespace

void SetIoBits(TIoBits* bits) { io_bits = bits; }
TIoBits* IoBits() { return io_bits.load(); }

std::vector<std::string> NameLines() {
  if (const TIoBits* bits = IoBits()) return bits->OrigNames;
  std::vector<std::string> lines;
  for (int n = 0; n < TIoBits::kBits; ++n) lines.push_back(std::to_string(n));
  return lines;
}

int BitIndexOf(std::string_view text) {
  if (const TIoBits* bits = IoBits()) return bits->IndexOfName(text, false);
  return std::max(BitNumberOf(text), 0);
}

void SetStepOutputObserver(std::function<void(int, bool)> observer) { output_observer = std::move(observer); }

bool TStepIOCond::Edit() {
  int index = BitIndex;
  if (!DialogService().AskBit(GetKeyword(), NameLines(), index)) return false;
  BitIndex = index;
  KeptText.clear();
  return true;
}

void TStepIOCond::SetParams(const std::string& text) {
  BitIndex = BitIndexOf(text);
  const TIoBits* bits = IoBits();
  const bool lacking = !NormalName(text).empty() && (!bits || bits->IndexByName(text) < 0);
  KeptText = lacking ? text : std::string();
  // Without a name file no name is known: nothing to tell.
  if (lacking && bits) TNumberNotes::Note(text, "bit " + std::to_string(BitIndex));
}

// Written for every bit line of a saved file: the name line is looked up, not copied
// out of a list of all of them.
std::string TStepIOCond::GetParams() const {
  if (!KeptText.empty()) return KeptText;
  const TIoBits* bits = IoBits();
  if (bits && BitIndex >= 0 && BitIndex < static_cast<int>(bits->OrigNames.size()))
    return bits->OrigNames[static_cast<std::size_t>(BitIndex)];
  return std::to_string(BitIndex);
}

bool TStepCondAInpOn::Test(TStepValue&) { return CardDriver().GetBit(BitIndex); }
bool TStepCondAInpOn::WaitInDriver(TStepValue&, int event_fd, int timeout_ms) {
  return CardDriver().WaitBitOn(BitIndex, timeout_ms, event_fd);
}
bool TStepCondAInpOff::Test(TStepValue&) { return !CardDriver().GetBit(BitIndex); }
bool TStepCondAInpOff::WaitInDriver(TStepValue&, int event_fd, int timeout_ms) {
  return CardDriver().WaitBitOff(BitIndex, timeout_ms, event_fd);
}

int TStepDoAOutOn::Execute(TStepValue&) {
  CardDriver().SetBit(BitIndex, SwitchesOn());
  if (output_observer) output_observer(BitIndex, SwitchesOn());
  return NextIndex();
}

bool TStepCondMeasureGT::Test(TStepValue& context) { return Counters().ReadMeasure(MeasureIndex) > context.Value; }

// Not at least the limit: false whenever the comparison is undecided.
bool TStepCondMeasureLT::Test(TStepValue& context) { return !(Counters().ReadMeasure(MeasureIndex) >= context.Value); }

void TStepCondMove::Prepare(TStepValue& context) {
  TStepCond::Prepare(context);
  context.Reference = CardDriver().ReadCounter(kMoveCounter);
}

// Backwards the count itself is compared: the total count grows in both directions,
// so it cannot tell a way back from a way forward.
bool TStepCondMove::Test(TStepValue& context) {
  const double moved = CardDriver().ReadCounter(kMoveCounter) - context.Reference;
  return context.Value >= 0 ? moved > context.Value : moved < context.Value;
}

}  // namespace sheetline
