#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/engine/trace/trace_recorder.h"

namespace sheetline {

class TIoBits;
class TPostMsgs;

// The words a trace's names are made of, in the language they are shown in.
struct TTraceWords {
  std::string Bit = "Bit";
  std::string Post = "Post";
  std::string Program = "Program";
  std::string Start = "Start";
  std::string Measure = "Measure";
  std::array<std::string, 4> Counters{"Timer", "Counter 1", "Counter 2", "Counter 3"};
};

// A station's names of the signals it records: a bit's number and name from the name
// file ("12 Knife down"), a counter row's caption, a parameter's Id, "Program Cut",
// "Post CutDone", a component's "Window.Component".
class TTraceNames {
 public:
  TTraceNames(const TTraceRecorder& recorder, const TIoBits* bits, const TPostMsgs& posts, TTraceWords words = {})
      : Recorder(recorder), Bits(bits), Posts(posts), Words(std::move(words)) {}

  std::string Name(TTraceSignal signal) const;
  const TTraceWords& TheWords() const { return Words; }

 private:
  const TTraceRecorder& Recorder;
  const TIoBits* Bits;
  const TPostMsgs& Posts;
  TTraceWords Words;
};

// A signal as the settings keep it, the same in every language and whatever the bit is
// named: "bit:12", "post:3", "program:Cut", "start:Cut", "counter:1", "measure:4",
// "param:x?", "component:Window.Component".
std::string TraceSignalKey(TTraceSignal signal, const TTraceRecorder& recorder);
// None for a text that is no key.
std::optional<TTraceSignal> TraceSignalOfKey(std::string_view key, TTraceRecorder& recorder);

}  // namespace sheetline
