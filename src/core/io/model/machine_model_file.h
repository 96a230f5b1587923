#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sheetline {

// The rules of a machine model file (".machine"): one rule a line, "#" begins a note.
// A bit is a number or a name in double quotes ("Knife up", or "2 Knife up" with its
// number); times are milliseconds, 0 or at least 0.1 ms.
//   reaction NAME when BIT on|off then BIT on|off after MS [jitter MS]
//   axis NAME drive BIT [back BIT] travel MS [home BIT] [far BIT]
//   counter NAME N rate PULSES_PER_SECOND while BIT [on|off]
//   counter NAME N edges BIT [on|off]
//   source NAME BIT once [at MS] [for MS]
//   source NAME BIT every MS [at MS] for MS
// The grammar's words, the kinds and the order of a rule's parts: this header, the
// reader (machine_model_file.cpp) and docs/machine-model.md follow one another.
enum class TRuleKind { Reaction, Axis, RateCounter, EdgeCounter, Source };

struct TModelRule {
  TRuleKind Kind = TRuleKind::Reaction;
  std::string Name;
  // Its line in the file, from 1.
  int Line = 0;

  // A reaction: `Effect` goes to `EffectOn` `DelayMs` (plus up to `JitterMs`, drawn
  // each time) after `Cause` went to `CauseOn`; cancelled if the cause goes back first.
  // A counter's bit and its state are `Cause` and `CauseOn` too: the counter runs while
  // the bit is in that state, or counts its changes to it.
  int Cause = -1;
  bool CauseOn = true;
  int Effect = -1;
  bool EffectOn = true;
  double DelayMs = 0;
  double JitterMs = 0;

  // An axis: on `Drive` it travels to its far end, off (or on `Back`, when it has a
  // second output) home; `TravelMs` from end to end. With two outputs, both or neither
  // on holds it where it is. `Home` and `Far` are on at their ends, off elsewhere.
  int Drive = -1;
  int Back = -1;
  double TravelMs = 0;
  int Home = -1;
  int Far = -1;

  // A counter of the card (1 to 8) and its pulses a second while it runs.
  int Counter = 0;
  double Rate = 0;

  // A source: `Effect` comes on at `AtMs` from the model's start, for `ForMs` (for
  // ever when negative), again every `EveryMs` when that is more than 0.
  double AtMs = 0;
  double EveryMs = 0;
  double ForMs = -1;

  // The bits the rule sets, and those it reads.
  std::vector<int> Driven() const;
  std::vector<int> Read() const;
};

struct TModelFinding {
  int Line = 0;
  std::string Reason;
};

// The bit a name in the file stands for; -1 for none, with `fault` said instead of
// "unknown bit" where it names why (a name the name file gives to several bits).
using TBitResolver = std::function<int(std::string_view name, std::string& fault)>;

// Reads the whole model; every line that can't be taken, and every rule that does not
// fit the others, is in `findings` (a model with any is refused as a whole).
std::vector<TModelRule> ReadMachineModel(std::string_view text, const TBitResolver& bit_of,
                                         std::vector<TModelFinding>& findings);

}  // namespace sheetline
