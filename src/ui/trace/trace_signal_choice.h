#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/engine/trace/trace_history.h"

namespace sheetline {

class TIoBits;
class TPostMsgs;
class TTraceNames;
class TTraceRecorder;

// What the Trace window offers to show: every bit, counter row and measure, every named
// message, and whatever else was recorded (programs, parameters, components).
std::vector<TTraceSignal> TraceCandidates(const TTraceHistory& history, const TPostMsgs& posts);

// The signal a text the operator typed or chose names: a candidate's name as shown, a
// bit's name without its number ("Knife down"), or a window component
// ("Window.Component", sampled once chosen); none for any other text.
std::optional<TTraceSignal> FindTraceSignal(std::string_view text, const std::vector<TTraceSignal>& candidates,
                                            const TTraceNames& names, const TIoBits& bits, TTraceRecorder& recorder);

}  // namespace sheetline
