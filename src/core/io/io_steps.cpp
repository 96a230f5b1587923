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

}  // namespace

std::vector<std::string> TStationIo::NameLines() const {
  if (const TIoBits* bits = Bits()) return bits->OrigNames;
  std::vector<std::string> lines;
  for (int n = 0; n < TIoBits::kBits; ++n) lines.push_back(std::to_string(n));
  return lines;
}

int TStationIo::BitIndexOf(std::string_view text) const {
  if (const TIoBits* bits = Bits()) return bits->IndexOfName(text, false);
  return std::max(BitNumberOf(text), 0);
}

bool TStepIOCond::Edit() {
  int index = BitIndex;
  if (!Dialogs().AskBit(GetKeyword(), Io.NameLines(), index)) return false;
  BitIndex = index;
  KeptText.clear();
  return true;
}

void TStepIOCond::SetParams(const std::string& text) {
  BitIndex = Io.BitIndexOf(text);
  const TIoBits* bits = Io.Bits();
  const bool lacking = !NormalName(text).empty() && (!bits || bits->IndexByName(text) < 0);
  KeptText = lacking ? text : std::string();
  // Without a name file no name is known: nothing to tell.
  if (lacking && bits) TNumberNotes::Note(text, "bit " + std::to_string(BitIndex));
}

// Written for every bit line of a saved file: the name line is looked up, not copied
// out of a list of all of them.
std::string TStepIOCond::GetParams() const {
  if (!KeptText.empty()) return KeptText;
  const TIoBits* bits = Io.Bits();
  if (bits && BitIndex >= 0 && BitIndex < static_cast<int>(bits->OrigNames.size()))
    return bits->OrigNames[static_cast<std::size_t>(BitIndex)];
  return std::to_string(BitIndex);
}

bool TStepCondAInpOn::Test(TStepValue&) { return Io.Card.GetBit(BitIndex); }
bool TStepCondAInpOn::WaitInDriver(TStepValue&, int event_fd, int timeout_ms) {
  return Io.Card.WaitBitOn(BitIndex, timeout_ms, event_fd);
}
bool TStepCondAInpOff::Test(TStepValue&) { return !Io.Card.GetBit(BitIndex); }
bool TStepCondAInpOff::WaitInDriver(TStepValue&, int event_fd, int timeout_ms) {
  return Io.Card.WaitBitOff(BitIndex, timeout_ms, event_fd);
}

int TStepDoAOutOn::Execute(TStepValue&) {
  Io.Card.SetBit(BitIndex, SwitchesOn());
  if (Io.OutputObserver) Io.OutputObserver(BitIndex, SwitchesOn());
  return NextIndex();
}

bool TStepCondMeasureGT::Test(TStepValue& context) { return Io.Counters.ReadMeasure(MeasureIndex) > context.Value; }

// Not at least the limit: false whenever the comparison is undecided.
bool TStepCondMeasureLT::Test(TStepValue& context) { return !(Io.Counters.ReadMeasure(MeasureIndex) >= context.Value); }

void TStepCondMove::Prepare(TStepValue& context) {
  TStepCond::Prepare(context);
  context.Reference = Io.Card.ReadCounter(kMoveCounter);
}

// Backwards the count itself is compared: the total count grows in both directions,
// so it cannot tell a way back from a way forward.
bool TStepCondMove::Test(TStepValue& context) {
  const double moved = Io.Card.ReadCounter(kMoveCounter) - context.Reference;
  return context.Value >= 0 ? moved > context.Value : moved < context.Value;
}

}  // namespace sheetline
