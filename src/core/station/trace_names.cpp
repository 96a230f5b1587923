/*
 * Turns a recorded signal into a name for display, and into a settings key and back. Display names
 * are built from the chosen words and the bit, post and recorder names. Keys use the fixed words
 * of one table, which both directions read, so a key is taken apart by the rule that made it.
 */
#include "core/station/trace_names.h"

#include "core/engine/steps/post_msgs.h"
#include "core/io/counters.h"
#include "core/io/io_bits.h"
#include "core/util/number_text.h"

namespace sheetline {
namespace {

struct TKeyWord {
  TTraceKind Kind;
  std::string_view Word;
  // Known by a name the recorder keeps, rather than by a number.
  bool Named;
  int Count;  // how many numbers there are; 0 for named signals
};

// These words end up in stored keys, so changing one makes the keys already written unreadable.
// Named tells whether a name or a number follows the colon.
constexpr TKeyWord kKeyWords[] = {
    {TTraceKind::Bit, "bit", false, TIoBits::kBits},
    {TTraceKind::Post, "post", false, 1 << 30},
    {TTraceKind::ProgramState, "program", true, 0},
    {TTraceKind::ProgramStart, "start", true, 0},
    {TTraceKind::Counter, "counter", false, TCounters::kRows},
    {TTraceKind::Measure, "measure", false, TCounters::kMeasures},
    {TTraceKind::Parameter, "param", true, 0},
    {TTraceKind::Component, "component", true, 0},
};

const TKeyWord& KeyWordOf(TTraceKind kind) {
  for (const TKeyWord& word : kKeyWords)
    if (word.Kind == kind) return word;
  // A kind without a row of its own falls back to the first row, "bit".
  return kKeyWords[0];
}

}  // namespace

std::string TTraceNames::Name(TTraceSignal signal) const {
  const std::string number = std::to_string(signal.Index);
  switch (signal.Kind) {
    case TTraceKind::Bit:
      // A bit the name file leaves unnamed is shown as "?" there.
      if (Bits && signal.Index >= 0 && signal.Index < TIoBits::kBits && !Bits->Bit(signal.Index).Caption.empty() &&
          Bits->Bit(signal.Index).Caption != "?")
        return Bits->Bit(signal.Index).GetDisplayName();
      return Words.Bit + " " + number;
    case TTraceKind::Post: {
      const std::string name = Posts.PostMsgName(signal.Index);
      return Words.Post + " " + (name.empty() ? number : name);
    }
    case TTraceKind::ProgramState:
      return Words.Program + " " + Recorder.Name(signal.Index);
    case TTraceKind::ProgramStart:
      return Words.Start + " " + Recorder.Name(signal.Index);
    case TTraceKind::Counter:
      // Words.Counters holds four captions, so kRows must not exceed four. An index outside the
      // rows borrows the first caption and adds the number: with the default words, -1 gives
      // "Timer -1".
      return signal.Index >= 0 && signal.Index < TCounters::kRows
                 ? Words.Counters[static_cast<std::size_t>(signal.Index)]
                 : Words.Counters[0] + " " + number;
    case TTraceKind::Measure:
      return Words.Measure + " " + number;
    case TTraceKind::Parameter:
    case TTraceKind::Component:
      return Recorder.Name(signal.Index);
  }
  return number;
}

std::string TraceSignalKey(TTraceSignal signal, const TTraceRecorder& recorder) {
  const TKeyWord& word = KeyWordOf(signal.Kind);
  // A named signal is stored by its name and not by its index, which has a meaning only within
  // this recorder.
  return std::string(word.Word) + ":" + (word.Named ? recorder.Name(signal.Index) : std::to_string(signal.Index));
}

std::optional<TTraceSignal> TraceSignalOfKey(std::string_view key, TTraceRecorder& recorder) {
  const std::size_t colon = key.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  // Only the first colon cuts, so a name may hold colons itself.
  const std::string_view rest = key.substr(colon + 1);
  for (const TKeyWord& word : kKeyWords) {
    if (word.Word != key.substr(0, colon)) continue;
    if (word.Named) {
      if (rest.empty()) return std::nullopt;
      return TTraceSignal{word.Kind, recorder.NameIndex(rest)};
    }
    int index = -1;
    // The rest must be a number from 0 to Count - 1: "post:3" gives index 3, "post:-1" gives none.
    if (!ReadWholeNumber(rest, index) || index < 0 || index >= word.Count) return std::nullopt;
    return TTraceSignal{word.Kind, index};
  }
  return std::nullopt;
}

}  // namespace sheetline
