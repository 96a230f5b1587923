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
#include "core/platform/event.h"
#include "core/platform/services.h"

namespace sheetline {
namespace {

// The counter the distance condition reads: card counter 1, whatever the encoder row says.
constexpr int kMoveCounter = 1;

}  // namespace

std::vector<std::string> TStationIo::NameLines() const {
  if (const TIoBits* bits = Bits()) {
    // Each bit as Input/Output shows it, its name in the language shown; the file's
    // lines beyond the bits as written.
    std::vector<std::string> lines = bits->OrigNames;
    for (int n = 0; n < TIoBits::kBits && n < static_cast<int>(lines.size()); ++n)
      lines[static_cast<std::size_t>(n)] = bits->Bit(n).GetDisplayName();
    return lines;
  }
  std::vector<std::string> lines;
  for (int n = 0; n < TIoBits::kBits; ++n) lines.push_back(std::to_string(n));
  return lines;
}

bool TStepIOCond::IsBit(int index) { return index >= 0 && index < TIoBits::kBits; }

bool TStepIOCond::Edit() {
  int index = BitIndex;
  // The list holds the file's lines beyond the bits too: only a bit is taken.
  if (!Dialogs().AskBit(GetKeyword(), Io.NameLines(), index) || !IsBit(index)) return false;
  BitIndex = index;
  KeptText.clear();
  return true;
}

void TStepIOCond::SetParams(const std::string& text) {
  KeptText.clear();
  // A new step's: bit 0, until it is edited.
  BitIndex = 0;
  if (text.empty()) return;
  const TIoBits* bits = Io.Bits();
  const int named = bits ? bits->IndexByName(text) : -1;
  BitIndex = named >= 0 ? named : BitNumberOf(text);
  // Found by its name, the step follows the bit's renames; a bare number is the bit's
  // whatever the names; anything else is kept as written: the name file may be what
  // is wrong, and a guess would switch a bit nobody named.
  const bool kept = named < 0 && (!IsBit(BitIndex) || !NormalName(text).empty());
  if (kept) KeptText = text;
  if (!IsBit(BitIndex))
    TNumberNotes::Note(text, "no bit: it switches and reads none");
  else if (kept && bits)  // without a name file no name is known: nothing to tell
    TNumberNotes::Note(text, "bit " + std::to_string(BitIndex));
}

// Written for every bit line of a saved file: the name line is looked up, not copied
// out of a list of all of them.
std::string TStepIOCond::GetParams() const {
  if (!KeptText.empty()) return KeptText;
  const TIoBits* bits = Io.Bits();
  return bits && IsBit(BitIndex) ? bits->StepText(BitIndex) : std::to_string(BitIndex);
}

// A condition on no bit is never true: waited for, it waits until its program is moved.
bool TStepIOCond::WaitForNoBit(int event_fd, int timeout_ms) {
  thread_local TEvent never("NoBitWait");
  never.WaitWith(event_fd, timeout_ms);
  return false;
}

bool TStepCondAInpOn::Test(TStepValue&) { return IsBit(BitIndex) && Io.Card.GetBit(BitIndex); }
bool TStepCondAInpOn::WaitInDriver(TStepValue&, int event_fd, int timeout_ms) {
  return IsBit(BitIndex) ? Io.Card.WaitBitOn(BitIndex, timeout_ms, event_fd) : WaitForNoBit(event_fd, timeout_ms);
}
bool TStepCondAInpOff::Test(TStepValue&) { return IsBit(BitIndex) && !Io.Card.GetBit(BitIndex); }
bool TStepCondAInpOff::WaitInDriver(TStepValue&, int event_fd, int timeout_ms) {
  return IsBit(BitIndex) ? Io.Card.WaitBitOff(BitIndex, timeout_ms, event_fd) : WaitForNoBit(event_fd, timeout_ms);
}

int TStepDoAOutOn::Execute(TStepValue&) {
  if (!IsBit(BitIndex)) return NextIndex();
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
