/*
 * Turns a model's text into rules and a list of findings. Each line is cut into words, its first
 * word picks a reading function from a table, and that function takes the remaining words through
 * one cursor that holds on to the first fault. A line with a fault yields a finding and no rule.
 * The rules that were read are then checked against one another, first for bits and names that
 * clash, then for reactions that ring without delay. The findings come out in line order,
 * whichever stage found them.
 */
#include "core/io/model/machine_model_file.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "core/io/io_bits.h"
#include "core/util/number_text.h"

namespace sheetline {
namespace {

// Some eleven days: far beyond any machine's times, well within a deadline's range.
constexpr double kLongestMs = 1e9;
// The finest time the model keeps: its thread wakes by the system's timers, whose
// lateness is tens of microseconds, so a shorter time could not be kept anyway; and a
// source or a ring of reactions is held to 10 000 edges a second.
constexpr double kShortestMs = 0.1;
// Pulses a second either way: beyond any encoder a card's counter input follows.
constexpr double kFastestRate = 1e6;

// Quoted is kept because a quoted word is never a keyword, a kind or a number: "on" in quotes can
// name a bit, while a bare on is a state.
struct TModelWord {
  std::string Text;
  bool Quoted = false;
};

std::string Shown(const TModelWord& word) { return "\"" + word.Text + "\""; }

// The words of a line up to its note; a name in double quotes is one word.
bool CutModelWords(std::string_view line, std::vector<TModelWord>& words, std::string& error) {
  std::size_t at = 0;
  while (at < line.size()) {
    const char c = line[at];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++at;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      // The search stays within the line and knows no escape, so a name can't hold a double quote.
      // Two quotes side by side give an empty quoted word, which still counts as a word.
      const std::size_t end = line.find('"', at + 1);
      if (end == std::string_view::npos) {
        error = "a name's closing \" is missing";
        return false;
      }
      words.push_back({std::string(line.substr(at + 1, end - at - 1)), true});
      at = end + 1;
    } else {
      // A note or a quote ends a plain word without a space before it: on#note gives the word on,
      // and drive"Knife up" gives two words. The character at the start is none of these, so the
      // word is never empty and the loop always moves on.
      const std::size_t end = line.find_first_of(" \t\r#\"", at);
      words.push_back({std::string(line.substr(at, end - at)), false});
      at = end == std::string_view::npos ? line.size() : end;
    }
  }
  return true;
}

// One rule's words, taken from the front; the first fault is kept, and every later
// question answers a harmless default.
class TRuleWords {
 public:
  // Both arguments are held by reference, so the words and the resolver must outlive this object.
  TRuleWords(const std::vector<TModelWord>& words, const TBitResolver& bit_of) : Words(words), BitOf(bit_of) {}

  bool AtEnd() const { return At >= Words.size(); }
  bool Failed() const { return !Error.empty(); }
  const std::string& Fault() const { return Error; }
  // An empty Error means no fault, so a reason must never be empty.
  void Fail(const std::string& reason) {
    if (Error.empty()) Error = reason;
  }

  void ExpectEnd() {
    if (!Failed() && !AtEnd()) Fail("more than the rule takes: " + Shown(Words[At]));
  }
  // Moves on only when the word matches; otherwise the word stays for the next question. After a
  // fault it is always false, which makes the reading functions skip their optional parts.
  bool Take(std::string_view word) {
    if (Failed() || AtEnd() || Words[At].Quoted || Words[At].Text != word) return false;
    ++At;
    return true;
  }
  void Expect(std::string_view word) {
    if (!Take(word)) Fail("\"" + std::string(word) + "\" expected" + Found());
  }
  // Takes any word, quoted or not, even a keyword. With the name forgotten in "reaction when 3
  // on", the name becomes when, and the fault shows up at the next word: "when" expected, found
  // "3".
  std::string Name() {
    if (Failed()) return {};
    if (AtEnd()) {
      Fail("the rule's name is missing");
      return {};
    }
    return Words[At++].Text;
  }
  // The resolver gets the text alone, so 2 and "2" are the same question to it. Without a fault
  // the answer is 0 or more; the reading functions count on that, since -1 in a rule means that no
  // bit was given.
  int Bit() {
    if (Failed()) return -1;
    if (AtEnd()) {
      Fail("a bit expected");
      return -1;
    }
    const TModelWord& word = Words[At++];
    std::string fault;
    const int bit = BitOf(word.Text, fault);
    if (bit < 0) Fail(fault.empty() ? "unknown bit " + Shown(word) : fault);
    return bit;
  }
  bool State() {
    if (Take("on")) return true;
    if (Take("off")) return false;
    Fail("\"on\" or \"off\" expected" + Found());
    return true;
  }
  // A missing state is no fault here. Any other word is left in place, for ExpectEnd to refuse.
  bool StateOr(bool otherwise) {
    if (Take("on")) return true;
    if (Take("off")) return false;
    return otherwise;
  }
  double Number(std::string_view what) {
    if (Failed()) return 0;
    double value = 0;
    // The word is passed only once it has been read as a number, so that Found can still show the
    // one that was refused.
    if (AtEnd() || Words[At].Quoted || !ReadPlainNumber(Words[At].Text, value)) {
      Fail(std::string(what) + ": a number expected" + Found());
      return 0;
    }
    ++At;
    return value;
  }
  // Milliseconds, never negative, and within what a deadline can be.
  double Time(std::string_view what) {
    // After a fault Number gives 0, which passes all three checks. 0 itself is allowed: 0.05 is
    // refused, 0 and 0.1 are taken.
    const double ms = Number(what);
    if (ms < 0) Fail(std::string(what) + ": a time can't be negative (" + FormatSettingsNumber(-1, ms) + " ms)");
    if (ms > kLongestMs) Fail(std::string(what) + ": a time is at most 1000000000 ms");
    if (ms > 0 && ms < kShortestMs) Fail(std::string(what) + ": a time other than 0 is at least 0.1 ms");
    return Failed() ? 0 : ms;
  }

 private:
  std::string Found() const { return AtEnd() ? ", found the line's end" : ", found " + Shown(Words[At]); }

  const std::vector<TModelWord>& Words;
  const TBitResolver& BitOf;
  std::size_t At = 0;
  std::string Error;
};

// Like the other reading functions it runs straight through without leaving at a fault: the
// questions after it change nothing, and the half-filled rule is dropped by ReadMachineModel.
void ReadReaction(TRuleWords& words, TModelRule& rule) {
  words.Expect("when");
  rule.Cause = words.Bit();
  rule.CauseOn = words.State();
  words.Expect("then");
  rule.Effect = words.Bit();
  rule.EffectOn = words.State();
  words.Expect("after");
  rule.DelayMs = words.Time("after");
  if (words.Take("jitter")) rule.JitterMs = words.Time("jitter");
}

void ReadAxis(TRuleWords& words, TModelRule& rule) {
  words.Expect("drive");
  rule.Drive = words.Bit();
  if (words.Take("back")) rule.Back = words.Bit();
  words.Expect("travel");
  rule.TravelMs = words.Time("travel");
  // Time has refused negative values already, so this catches a travel of 0.
  if (!words.Failed() && rule.TravelMs <= 0) words.Fail("travel: an axis takes some time from end to end");
  if (words.Take("home")) rule.Home = words.Bit();
  if (words.Take("far")) rule.Far = words.Bit();
  // Back is -1 when no back drive was given and Drive is 0 or more here, so the two are equal only
  // when the same bit was named twice.
  if (!words.Failed() && rule.Drive == rule.Back) words.Fail("the drive and the back drive are one bit");
}

void ReadCounter(TRuleWords& words, TModelRule& rule) {
  const double counter = words.Number("the counter");
  // The floor refuses fractions such as 2.5. The cast below is made only from a whole number
  // within 1 to 8.
  if (!words.Failed() && (counter < 1 || counter > 8 || counter != std::floor(counter)))
    words.Fail("the counter is one of 1 to 8");
  rule.Counter = words.Failed() ? 0 : static_cast<int>(counter);
  // The table enters every counter as a RateCounter; the word after the number settles the kind.
  if (words.Take("rate")) {
    rule.Kind = TRuleKind::RateCounter;
    // A negative rate counts down: an encoder turning backwards.
    rule.Rate = words.Number("rate");
    // Written as a negated "at most" so that a value that is not a number, for which every such
    // comparison is false, is refused too.
    if (!words.Failed() && !(std::fabs(rule.Rate) <= kFastestRate))
      words.Fail("rate: at most 1000000 pulses a second, either way");
    words.Expect("while");
  } else {
    rule.Kind = TRuleKind::EdgeCounter;
    words.Expect("edges");
  }
  // Both forms end in a bit and an optional state, on when left out.
  rule.Cause = words.Bit();
  rule.CauseOn = words.StateOr(true);
}

void ReadSource(TRuleWords& words, TModelRule& rule) {
  rule.Effect = words.Bit();
  const bool periodic = !words.Take("once");
  // A source without "once" has to say "every"; EveryMs stays 0 for a single one, which is how the
  // two are told apart later.
  if (periodic) {
    words.Expect("every");
    rule.EveryMs = words.Time("every");
    if (!words.Failed() && rule.EveryMs <= 0) words.Fail("every: the period must be more than 0 ms");
  }
  if (words.Take("at")) rule.AtMs = words.Time("at");
  if (words.Take("for")) {
    rule.ForMs = words.Time("for");
  } else if (periodic) {
    // The next word is known not to be "for", so this always records the fault. A source with
    // "once" may leave it out and keeps ForMs at -1, on for ever.
    words.Expect("for");
  }
  // An equal time is refused as well: every 500 for 500 would leave no moment off between two
  // periods, while every 500 for 499 passes.
  if (!words.Failed() && periodic && rule.ForMs >= rule.EveryMs)
    words.Fail("for: a periodic source is on for less than its period");
}

struct TKindWord {
  std::string_view Word;
  TRuleKind Kind;
  void (*Read)(TRuleWords&, TModelRule&);
};
// The words are listed again in the "unknown rule" reason in ReadMachineModel; a new kind has to
// be added in both places.
constexpr TKindWord kKindWords[] = {
    {"reaction", TRuleKind::Reaction, ReadReaction},
    {"axis", TRuleKind::Axis, ReadAxis},
    {"counter", TRuleKind::RateCounter, ReadCounter},
    {"source", TRuleKind::Source, ReadSource},
};

std::string BitText(int bit) { return "bit " + std::to_string(bit); }

// The rules' faults against one another.
void CheckTogether(const std::vector<TModelRule>& rules, std::vector<TModelFinding>& findings) {
  std::map<std::string, int> names;
  // These maps point into the rules vector, which must not change while they are in use.
  std::map<int, const TModelRule*> outputs;
  std::map<int, const TModelRule*> end_switches;
  // The axes are gathered in a pass of their own, so that a rule standing above its axis in the
  // file is checked against it too.
  for (const TModelRule& rule : rules) {
    if (rule.Kind != TRuleKind::Axis) continue;
    for (int drive : rule.Read()) outputs.emplace(drive, &rule);
    if (rule.Home >= 0 && rule.Home == rule.Far) findings.push_back({rule.Line, BitText(rule.Home) + " is both end switches"});
    // An axis with one bit for both ends yields that bit twice. Comparing the rule with the one
    // stored keeps it from being reported as a clash with itself.
    for (int bit : rule.Driven())
      if (const auto [at, added] = end_switches.emplace(bit, &rule); !added && at->second != &rule)
        findings.push_back({rule.Line, BitText(bit) + " is an end switch of \"" + at->second->Name + "\" already"});
  }
  for (const TModelRule& rule : rules) {
    // The map keeps the first line a name was seen on, so a third rule of that name refers to the
    // first as well.
    if (const auto [at, added] = names.emplace(rule.Name, rule.Line); !added)
      findings.push_back({rule.Line, "the rule \"" + rule.Name + "\" is there already (line " +
                                         std::to_string(at->second) + ")"});
    for (int bit : rule.Driven()) {
      // This holds for axes too: an end switch that is also a drive, of the same axis or another,
      // is reported here.
      if (const auto output = outputs.find(bit); output != outputs.end())
        findings.push_back({rule.Line, BitText(bit) + " is an output (a drive of \"" + output->second->Name +
                                           "\") and can't be driven by the model"});
      // Axes were compared with one another in the first pass; going on would report an axis
      // against its own end switches.
      if (rule.Kind == TRuleKind::Axis) continue;
      if (const auto axis = end_switches.find(bit); axis != end_switches.end())
        findings.push_back({rule.Line, BitText(bit) + " is an end switch of \"" + axis->second->Name +
                                           "\" and can't be driven by another rule"});
    }
  }
}

// A change that reactions without delay answer with changes that come back to it would
// ring for ever without time passing: such a ring is refused, even where the states
// would settle. A bit's state is a node (bit * 2 + state), a reaction without delay an
// edge; one walk depth first over them finds every ring through a back edge, each
// node and edge looked at once.
void CheckZeroDelayLoops(const std::vector<TModelRule>& rules, std::vector<TModelFinding>& findings) {
  constexpr int kNodes = TIoBits::kBits * 2;
  // Bit 3 off is node 6 and bit 3 on is node 7. The nodes index the vectors below, so a bit must
  // be less than TIoBits::kBits.
  const auto node_of = [](int bit, bool on) { return bit * 2 + (on ? 1 : 0); };
  std::vector<std::vector<const TModelRule*>> next(kNodes);
  std::vector<int> starts;
  for (const TModelRule& rule : rules)
    if (rule.Kind == TRuleKind::Reaction && rule.DelayMs == 0 && rule.JitterMs == 0) {
      next[static_cast<std::size_t>(node_of(rule.Cause, rule.CauseOn))].push_back(&rule);
      starts.push_back(node_of(rule.Cause, rule.CauseOn));
    }
  // OnPath marks the nodes of the path being walked, so an edge to one of them closes a ring. From
  // a Done node every edge has been followed, so reaching it again can't show a new ring.
  enum TMark { Unseen, OnPath, Done };
  std::vector<TMark> marks(kNodes, Unseen);
  // The walk's path: each node with the next of its edges to follow, and the edge that
  // led to it.
  struct TStep {
    int Node;
    std::size_t Edge;
    const TModelRule* Came;
  };
  for (int start : starts) {
    if (marks[static_cast<std::size_t>(start)] != Unseen) continue;
    std::vector<TStep> path{{start, 0, nullptr}};
    marks[static_cast<std::size_t>(start)] = OnPath;
    while (!path.empty()) {
      // This reference goes stale when push_back below grows the path, so the edge count is moved
      // on before that and the step is not touched afterwards.
      TStep& step = path.back();
      const std::vector<const TModelRule*>& edges = next[static_cast<std::size_t>(step.Node)];
      if (step.Edge == edges.size()) {
        marks[static_cast<std::size_t>(step.Node)] = Done;
        path.pop_back();
        continue;
      }
      const TModelRule* rule = edges[step.Edge++];
      const int to = node_of(rule->Effect, rule->EffectOn);
      if (marks[static_cast<std::size_t>(to)] == Unseen) {
        marks[static_cast<std::size_t>(to)] = OnPath;
        path.push_back({to, 0, rule});
      } else if (marks[static_cast<std::size_t>(to)] == OnPath) {
        // The ring: the path's edges from where it comes back to, and this one.
        auto from = std::find_if(path.begin(), path.end(), [&](const TStep& s) { return s.Node == to; });
        std::vector<const TModelRule*> ring;
        // The first step is skipped because its edge led to the ring from outside, or is null at
        // the start. With A from 1 on to 2 on and B from 2 on to 1 on, the path is node 3, then
        // node 5 by A; B leads back to 3, so the ring is A, B.
        for (++from; from != path.end(); ++from) ring.push_back(from->Came);
        ring.push_back(rule);
        std::string names;
        for (const TModelRule* member : ring) names += (names.empty() ? "\"" : ", \"") + member->Name + "\"";
        findings.push_back({ring.front()->Line, "a loop of reactions without delay: " + names});
      }
    }
  }
}

}  // namespace

// The counters fall to the default: they set no bit.
std::vector<int> TModelRule::Driven() const {
  switch (Kind) {
    case TRuleKind::Reaction:
    case TRuleKind::Source:
      return {Effect};
    case TRuleKind::Axis: {
      std::vector<int> ends;
      for (int bit : {Home, Far})
        if (bit >= 0) ends.push_back(bit);
      return ends;
    }
    default:
      return {};
  }
}

// The default covers reactions and both kinds of counter, which all watch Cause.
std::vector<int> TModelRule::Read() const {
  switch (Kind) {
    case TRuleKind::Axis: {
      std::vector<int> drives{Drive};
      if (Back >= 0) drives.push_back(Back);
      return drives;
    }
    case TRuleKind::Source:
      return {};
    default:
      return {Cause};
  }
}

std::vector<TModelRule> ReadMachineModel(std::string_view text, const TBitResolver& bit_of,
                                         std::vector<TModelFinding>& findings) {
  std::vector<TModelRule> rules;
  int line_number = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    // A line ends at LF, CR LF or a lone CR.
    std::size_t end = text.find_first_of("\r\n", at);
    const std::string_view line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    if (end == std::string_view::npos)
      at = text.size();
    else
      at = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    // Blank, noted and refused lines count too, so the numbers match those an editor shows.
    ++line_number;
    // A binary file's bytes are never echoed back in a reason.
    if (const auto control = std::find_if(line.begin(), line.end(),
                                          [](char c) { return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f; });
        control != line.end()) {
      findings.push_back({line_number, "a control character (byte " +
                                           std::to_string(static_cast<unsigned char>(*control)) + ")"});
      continue;
    }
    std::vector<TModelWord> words;
    std::string error;
    if (!CutModelWords(line, words, error)) {
      findings.push_back({line_number, error});
      continue;
    }
    if (words.empty()) continue;
    const auto kind = std::find_if(std::begin(kKindWords), std::end(kKindWords), [&](const TKindWord& k) {
      return !words.front().Quoted && k.Word == words.front().Text;
    });
    if (kind == std::end(kKindWords)) {
      findings.push_back({line_number, "unknown rule " + Shown(words.front()) +
                                           " (reaction, axis, counter or source expected)"});
      continue;
    }
    // Needs a name of its own, as the reader refers to it until the line is done.
    const std::vector<TModelWord> rest(words.begin() + 1, words.end());
    TRuleWords reader(rest, bit_of);
    TModelRule rule;
    // Set before the reading function runs, because ReadCounter may replace it.
    rule.Kind = kind->Kind;
    rule.Line = line_number;
    rule.Name = reader.Name();
    kind->Read(reader, rule);
    reader.ExpectEnd();
    if (reader.Failed())
      findings.push_back({line_number, reader.Fault()});
    else
      rules.push_back(std::move(rule));
  }
  CheckTogether(rules, findings);
  CheckZeroDelayLoops(rules, findings);
  // Stable, so that findings on the same line stay in the order they were made.
  std::stable_sort(findings.begin(), findings.end(),
                   [](const TModelFinding& a, const TModelFinding& b) { return a.Line < b.Line; });
  // The rules that could be read are returned even when there are findings, so the caller has to
  // look at the findings before using them.
  return rules;
}

}  // namespace sheetline
