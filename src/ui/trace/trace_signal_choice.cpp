/*
 * Gathers the signals the Trace window can offer and turns a text back into one of them. The
 * candidates come from fixed ranges, the message list and the history; the search tries their
 * shown names first, then bare bit names, then the form of a component.
 */
#include "ui/trace/trace_signal_choice.h"

#include <algorithm>

#include "core/engine/steps/post_msgs.h"
#include "core/io/counters.h"
#include "core/io/io_bits.h"
#include "core/station/trace_names.h"

namespace sheetline {

std::vector<TTraceSignal> TraceCandidates(const TTraceHistory& history, const TPostMsgs& posts) {
  std::vector<TTraceSignal> chosen;
  for (int bit = 0; bit < TIoBits::kBits; ++bit) chosen.push_back({TTraceKind::Bit, bit});
  for (int row = 0; row < TCounters::kRows; ++row) chosen.push_back({TTraceKind::Counter, row});
  for (int i = 0; i < TCounters::kMeasures; ++i) chosen.push_back({TTraceKind::Measure, i});
  for (const TPostMsg& message : posts.Entries()) chosen.push_back({TTraceKind::Post, message.Id});
  for (const TTraceSignal& seen : history.Signals()) chosen.push_back(seen);
  // Sorting has to come first, since unique drops only neighbours that are equal; a recorded bit,
  // for one, is added by its range and by the history.
  std::sort(chosen.begin(), chosen.end());
  chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
  return chosen;
}

std::optional<TTraceSignal> FindTraceSignal(std::string_view text, const std::vector<TTraceSignal>& candidates,
                                            const TTraceNames& names, const TIoBits& bits, TTraceRecorder& recorder) {
  if (text.empty()) return std::nullopt;
  for (const TTraceSignal& signal : candidates)
    if (names.Name(signal) == text) return signal;
  if (const int bit = bits.IndexByName(text); bit >= 0) return TTraceSignal{TTraceKind::Bit, bit};
  // Tried last, so a shown name or a bit's name with a dot in it wins. "Main.Edit" passes, ".Edit"
  // and "Main." do not; whether such a component exists is not checked here.
  if (text.find('.') != std::string_view::npos && text.front() != '.' && text.back() != '.')
    return TTraceSignal{TTraceKind::Component, recorder.NameIndex(text)};
  return std::nullopt;
}

}  // namespace sheetline
