/*
 * Checks a machine model in two halves: the reader, which turns rule text into rules or findings
 * with a line and a reason, and the running model, which moves bits and counters on a simulated
 * card. The reader's tests pass text through Read and compare fields or messages. The running
 * tests share a fixture whose clock stands still until a test advances it. The order there is to
 * change an output or the clock, then settle the model, then look at the bits; Set and Pass do the
 * first two together.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/engine/model/all_steps.h"
#include "core/engine/runtime/step_program.h"
#include "core/io/io_bits.h"
#include "core/io/model/machine_model.h"
#include "core/io/simulated_card.h"
#include "support/test_clock.h"

namespace sheetline {
namespace {

// Gives the bit number for a quoted name or a plain number, or -1 when the text holds a space but
// isn't one of the names. So "Knife down" gives 8, while the misspelt "Knife dwn" gives -1 and is
// told as an unknown bit. The reason parameter stays untouched, so the reader words the message
// itself.
int BitOf(std::string_view text, std::string& /*fault*/) {
  // The keys are views of string literals, which live as long as the program, so the static map
  // can hold them without copies.
  static const std::map<std::string_view, int> names{{"Sheet in", 1}, {"Knife up", 2}, {"Knife down", 8}};
  if (const auto found = names.find(text); found != names.end()) return found->second;
  const int number = BitNumberOf(text);
  return text.find(' ') == std::string_view::npos ? number : -1;
}

std::vector<TModelRule> Read(const std::string& text, std::vector<TModelFinding>& findings) {
  return ReadMachineModel(text, BitOf, findings);
}

TEST(MachineModelFile, ReadsEveryKindOfRule) {
  std::vector<TModelFinding> findings;
  const auto rules = Read(
      "# the knife\r\n"
      "axis Knife drive \"Knife down\" back 9 travel 80.5 home \"Knife up\" far 3  # at its ends\r"
      "reaction Fed when 2 on then \"Sheet in\" on after 30 jitter 5\n"
      "\n"
      "counter Feed 1 rate 2000 while \"Sheet in\" off\n"
      "counter Sheets 2 edges 1\n"
      "source Arrive 4 every 1000 at 50 for 100\n"
      "source Once 5 once",
      findings);
  // The message is only evaluated when the check fails, so findings[0] isn't touched on an empty
  // vector.
  ASSERT_TRUE(findings.empty()) << findings[0].Line << ": " << findings[0].Reason;
  ASSERT_EQ(rules.size(), 6u);
  EXPECT_EQ(rules[0].Kind, TRuleKind::Axis);
  EXPECT_EQ(rules[0].Line, 2);
  EXPECT_EQ(rules[0].Drive, 8);
  EXPECT_EQ(rules[0].Back, 9);
  EXPECT_EQ(rules[0].TravelMs, 80.5);
  EXPECT_EQ(rules[0].Home, 2);
  EXPECT_EQ(rules[0].Far, 3);
  EXPECT_EQ(rules[1].Line, 3);
  EXPECT_EQ(rules[1].Cause, 2);
  EXPECT_EQ(rules[1].Effect, 1);
  EXPECT_EQ(rules[1].DelayMs, 30);
  EXPECT_EQ(rules[1].JitterMs, 5);
  EXPECT_EQ(rules[2].Kind, TRuleKind::RateCounter);
  EXPECT_FALSE(rules[2].CauseOn);
  EXPECT_EQ(rules[2].Rate, 2000);
  EXPECT_EQ(rules[3].Kind, TRuleKind::EdgeCounter);
  // "edges 1" names no state, so the counter takes its bit's on state as the cause.
  EXPECT_TRUE(rules[3].CauseOn);
  EXPECT_EQ(rules[4].EveryMs, 1000);
  EXPECT_EQ(rules[4].AtMs, 50);
  EXPECT_EQ(rules[4].ForMs, 100);
  // "once" is kept as a period of 0, and a source without "for" as a negative duration, which sets
  // it apart from a duration of 0.
  EXPECT_EQ(rules[5].EveryMs, 0);
  EXPECT_LT(rules[5].ForMs, 0);
}

TEST(MachineModelFile, RefusesWithLineAndReason) {
  struct Case {
    std::string Text;
    int Line;
    std::string Reason;
  };
  const std::string knife = "axis Knife drive 8 travel 80 home 2\n";
  const Case cases[] = {
      {"reaction A when \"Knife dwn\" on then 1 on after 5", 1, "unknown bit \"Knife dwn\""},
      {"reaction A when 48 on then 1 on after 5", 1, "unknown bit \"48\""},
      {knife + "reaction A when 2 on then 8 on after 5", 2,
       "bit 8 is an output (a drive of \"Knife\") and can't be driven by the model"},
      {knife + "source S 8 once", 2, "bit 8 is an output (a drive of \"Knife\") and can't be driven by the model"},
      {knife + "reaction A when 1 on then 2 off after 5", 2,
       "bit 2 is an end switch of \"Knife\" and can't be driven by another rule"},
      {knife + "axis Other drive 9 travel 10 far 2", 2, "bit 2 is an end switch of \"Knife\" already"},
      {"reaction A when 1 on then 2 on after -5", 1, "after: a time can't be negative (-5 ms)"},
      {"reaction A when 1 on then 2 on after 5 jitter -1", 1, "jitter: a time can't be negative (-1 ms)"},
      {"axis K drive 8 travel 1e308", 1, "travel: a time is at most 1000000000 ms"},
      {"axis K drive 8 travel 0", 1, "travel: an axis takes some time from end to end"},
      {"source S 4 every 100 for 100", 1, "for: a periodic source is on for less than its period"},
      {"source S 4 every 100", 1, "\"for\" expected, found the line's end"},
      {"reaction A when 1 on then 2 on after 5\n#\nreaction A when 3 on then 4 on after 5", 3,
       "the rule \"A\" is there already (line 1)"},
      {"reaction A when 1 on then 2 on after 0\nreaction B when 2 on then 1 off after 0\n"
       "reaction C when 1 off then 2 off after 0\nreaction D when 2 off then 1 on after 0",
       1, "a loop of reactions without delay: \"A\", \"B\", \"C\", \"D\""},
      {"reaction A when 1 on then 1 on after 0", 1, "a loop of reactions without delay: \"A\""},
      {"reaction A when 1 on then 2 on after 5 soon", 1, "more than the rule takes: \"soon\""},
      {"reaction A when 1 up then 2 on after 5", 1, "\"on\" or \"off\" expected, found \"up\""},
      {"reaction A when \"Sheet in on then 2 on after 5", 1, "a name's closing \" is missing"},
      {"\n\nvalve V 8", 3, "unknown rule \"valve\" (reaction, axis, counter or source expected)"},
      {"counter C 9 edges 1", 1, "the counter is one of 1 to 8"},
      {"counter C 1 rate fast while 1", 1, "rate: a number expected, found \"fast\""},
      {"counter C 1 rate -1e308 while 1 off", 1, "rate: at most 1000000 pulses a second, either way"},
      {"counter C 1 rate 1e308 while 1", 1, "rate: at most 1000000 pulses a second, either way"},
      {"source S 1 every 0.000001 for 0", 1, "every: a time other than 0 is at least 0.1 ms"},
      {"reaction A when 1 on then 2 on after 0.0000001", 1, "after: a time other than 0 is at least 0.1 ms"},
      {"reaction A when 1 on then 2 on after 5 jitter 0.01", 1, "jitter: a time other than 0 is at least 0.1 ms"},
      {"# a note\nreaction A when 1 on\x1b[2J then 2 on after 5", 2, "a control character (byte 27)"},
      {"reaction A when 1 on then 2 on after 5 # \x7f", 1, "a control character (byte 127)"},
  };
  // Findings start empty for each case, and exactly one is expected, so a fault that sets off a
  // second message fails too. A wrong count ends the whole test, as findings[0] can't be relied on
  // then; a wrong line or reason lets the other cases run.
  for (const Case& c : cases) {
    std::vector<TModelFinding> findings;
    Read(c.Text, findings);
    ASSERT_EQ(findings.size(), 1u) << c.Text;
    EXPECT_EQ(findings[0].Line, c.Line) << c.Text;
    EXPECT_EQ(findings[0].Reason, c.Reason) << c.Text;
  }
  // Reactions that pass time between them are no loop; a rate below 0 counts down; the
  // shortest time is taken.
  std::vector<TModelFinding> findings;
  Read("reaction A when 1 on then 2 on after 0\nreaction B when 2 on then 1 off after 1\n"
       "counter C 1 rate -1000000 while 1\nsource S 3 every 0.2 for 0.1",
       findings);
  EXPECT_TRUE(findings.empty());
}

// The ring check looks at each bit's state and each reaction once: many reactions
// without delay between a few bits read at once, and a ring among them is still found.
TEST(MachineModelFile, ManyReactionsWithoutDelayAreCheckedInOnePass) {
  // The A rules lead from bit 1 to 2 and the B rules from 2 to 3. That makes 20000 * 20000, or 400
  // million, paths, so a check that followed each path would take far too long.
  std::string text;
  for (int n = 0; n < 20000; ++n) text += "reaction A" + std::to_string(n) + " when 1 on then 2 on after 0\n";
  for (int n = 0; n < 20000; ++n) text += "reaction B" + std::to_string(n) + " when 2 on then 3 on after 0\n";
  std::vector<TModelFinding> findings;
  EXPECT_EQ(Read(text, findings).size(), 40000u);
  EXPECT_TRUE(findings.empty());
  Read(text + "reaction Back when 3 on then 1 on after 0", findings);
  ASSERT_FALSE(findings.empty());
  // Of the many rings that "Back" closes, the one told goes through the first rule of each group.
  EXPECT_EQ(findings[0].Reason, "a loop of reactions without delay: \"A0\", \"B0\", \"Back\"");
}

// A model on a simulated card with a clock the test moves.
class ModelOnCard : public ::testing::Test {
 protected:
  // Settles once before any time passes, so a test can look at the starting state at once, such as
  // an axis at home with its switch on.
  void Start(const std::string& text) {
    std::vector<TModelFinding> findings;
    std::vector<TModelRule> rules = ReadMachineModel(text, BitOf, findings);
    ASSERT_TRUE(findings.empty()) << findings[0].Reason;
    Model = std::make_unique<TMachineModel>(Plant, std::move(rules), "test.machine", Clock);
    Model->Settle();
  }
  // Moves the clock in steps of a millisecond, letting the model run each.
  void Pass(double ms) {
    for (double passed = 0; passed < ms; passed += 1) {
      // The last step is cut to what remains: Pass(2.5) moves 1, 1 and 0.5 ms. Pass(0) neither
      // moves the clock nor settles.
      Clock.Advance(std::min(1.0, ms - passed));
      Model->Settle();
    }
  }
  void Set(int bit, bool on) {
    Card.SetBit(bit, on);
    Model->Settle();
  }
  // Milliseconds until the bit is on, at most `limit`.
  double UntilOn(int bit, double limit) {
    double passed = 0;
    while (!Card.GetBit(bit) && passed < limit) {
      Pass(1);
      passed += 1;
    }
    return passed;
  }

  // The order matters: Plant is made from Card, and Model from Plant and Clock. Members are
  // destroyed in reverse, so the model goes before what it was made from.
  TSimulatedCard Card;
  TSimulatedModelCard Plant{Card};
  test::TTestClock Clock;
  std::unique_ptr<TMachineModel> Model;
};

TEST_F(ModelOnCard, AnAxisReversedMidTravelReturnsInTheTimeItWent) {
  Start("axis Knife drive 8 travel 100 home 2 far 3");
  EXPECT_TRUE(Card.GetBit(2));
  Set(8, true);
  EXPECT_FALSE(Card.GetBit(2)) << "the home switch goes off as the axis leaves";
  Pass(40);
  EXPECT_FALSE(Card.GetBit(3));
  EXPECT_EQ(Model->Rules()[0].Status, TRuleStatus::Travelling);
  // 40 of 100 ms is 0.4: the place is a share of the way from home, not a time.
  EXPECT_NEAR(Model->Rules()[0].Place, 0.4, 1e-9);
  Set(8, false);
  EXPECT_EQ(UntilOn(2, 200), 40);
  EXPECT_EQ(Model->Rules()[0].Status, TRuleStatus::AtHome);
  // The whole way takes the whole travel, and the far switch says so.
  Set(8, true);
  EXPECT_EQ(UntilOn(3, 200), 100);
  EXPECT_EQ(Model->Rules()[0].Status, TRuleStatus::AtFar);
}

// A travel time the clock's ticks do not divide: each end still gives its own switch.
TEST_F(ModelOnCard, AnAxisArrivesAtTheEndItWentTo) {
  Start("axis Knife drive 8 travel 33.3333333 home 2 far 3");
  Set(8, true);
  // After 33 steps the axis is still short of 33.33 ms, so the 34th brings it to the end.
  EXPECT_EQ(UntilOn(3, 200), 34);
  Set(8, false);
  EXPECT_EQ(UntilOn(2, 200), 34);
  EXPECT_FALSE(Card.GetBit(3));
  EXPECT_EQ(Model->Rules()[0].Status, TRuleStatus::AtHome);
}

TEST_F(ModelOnCard, AnAxisOnTwoOutputsHoldsWhereBothAgree) {
  Start("axis Press drive 8 back 9 travel 100 home 2 far 3");
  Set(8, true);
  Pass(30);
  Set(9, true);
  // Longer than the whole travel, so an axis that still moved either way would have reached a
  // switch.
  Pass(200);
  EXPECT_FALSE(Card.GetBit(2));
  EXPECT_FALSE(Card.GetBit(3));
  EXPECT_EQ(Model->Rules()[0].Status, TRuleStatus::Stopped);
  Set(8, false);
  // With output 9 alone on, the axis goes back over the 30 ms it had covered before it was held.
  EXPECT_EQ(UntilOn(2, 200), 30);
}

TEST_F(ModelOnCard, AReactionComesAfterItsDelayUnlessItsCauseRevertsFirst) {
  Start("reaction Valve when 8 on then 2 on after 50\nreaction Vent when 8 off then 2 off after 10");
  Set(8, true);
  Pass(30);
  EXPECT_EQ(Model->Rules()[0].Status, TRuleStatus::Pending);
  Set(8, false);
  Pass(100);
  EXPECT_FALSE(Card.GetBit(2)) << "cancelled: the valve went off before the cylinder arrived";
  Set(8, true);
  // The full 50 ms again: the 30 ms waited before the cancelling don't count.
  EXPECT_EQ(UntilOn(2, 200), 50);
  Set(8, false);
  Pass(9);
  EXPECT_TRUE(Card.GetBit(2));
  Pass(1);
  EXPECT_FALSE(Card.GetBit(2));
}

TEST_F(ModelOnCard, SourcesAndEdgeCountersKeepTheirTimes) {
  Start("source Sheet 1 every 100 at 20 for 30\ncounter Sheets 2 edges 1\nsource Start 0 once at 5 for 10");
  Pass(5);
  EXPECT_TRUE(Card.GetBit(0));
  Pass(10);
  EXPECT_FALSE(Card.GetBit(0));
  Pass(5);
  EXPECT_TRUE(Card.GetBit(1));
  Pass(30);
  EXPECT_FALSE(Card.GetBit(1));
  Pass(70);
  EXPECT_TRUE(Card.GetBit(1));
  Pass(290);
  // The sheet bit goes on at 20, 120, 220 and 320 ms. The clock stands at 410, just before the
  // fifth edge at 420.
  EXPECT_EQ(Card.ReadCounter(2), 4);
  EXPECT_FALSE(Card.GetBit(0)) << "once is once";
}

// A clock far ahead of a fast source: the rounds missed are skipped in one step, and the
// source goes on from there on its period.
TEST_F(ModelOnCard, ASourceFarBehindItsClockSkipsTheRoundsItMissed) {
  Start("source S 4 every 0.2 for 0.1");
  // The clock is moved directly, because Pass would settle after each millisecond and the model
  // would not fall behind. At 0.2 ms a round, this jump misses 5 billion rounds.
  Clock.Advance(1e9);
  Model->Settle();
  EXPECT_FALSE(Card.GetBit(4));
  Clock.Advance(0.2);
  Model->Settle();
  EXPECT_TRUE(Card.GetBit(4));
}

TEST_F(ModelOnCard, ASwitchedOffRuleDoesNothingUntilSwitchedOnAgain) {
  // "Cut" clears bit 1 when the knife leaves home. Without it the bit would stay on from the first
  // "Fed", and the last check could not show that "Fed" was switched off.
  Start(
      "axis Knife drive 8 travel 100 home 2\nreaction Fed when 2 on then 1 on after 10\n"
      "reaction Cut when 2 off then 1 off after 0");
  EXPECT_FALSE(Model->SwitchRule("Nothing", false));
  ASSERT_TRUE(Model->SwitchRule("Knife", false));
  Set(8, true);
  Pass(200);
  EXPECT_TRUE(Card.GetBit(2)) << "a cylinder that sticks";
  EXPECT_EQ(Model->Rules()[0].Status, TRuleStatus::SwitchedOff);
  ASSERT_TRUE(Model->SwitchRule("Knife", true));
  Model->Settle();
  EXPECT_FALSE(Card.GetBit(2));
  Pass(50);
  ASSERT_TRUE(Model->SwitchRule("Knife", false));
  ASSERT_TRUE(Model->SwitchRule("Fed", false));
  Set(8, false);
  ASSERT_TRUE(Model->SwitchRule("Knife", true));
  EXPECT_EQ(UntilOn(2, 200), 50) << "stuck half way, it goes on from there";
  Pass(50);
  EXPECT_FALSE(Card.GetBit(1)) << "a sensor that never comes";
}

TEST_F(ModelOnCard, ForcingABitOverridesTheModelUntilReleased) {
  Start("axis Knife drive 8 travel 100 home 2\nreaction Fed when 2 on then 1 on after 10");
  Pass(20);
  ASSERT_TRUE(Card.GetBit(1));
  EXPECT_TRUE(Model->Drives(1));
  EXPECT_FALSE(Model->Drives(8));
  // The operator's box puts "Sheet in" off: the model leaves it there.
  Set(1, false);
  // Writing a driven bit from outside, against the value the model gave it, is what forces it;
  // there is no separate call.
  EXPECT_TRUE(Model->Forced(1));
  Set(8, true);
  Pass(150);
  Set(8, false);
  // Time for the 100 ms return and the 10 ms delay of "Fed", which would put bit 1 on again if it
  // weren't forced.
  Pass(150);
  EXPECT_FALSE(Card.GetBit(1));
  // The end switch forced on while the knife travels.
  Set(8, true);
  Pass(10);
  Set(2, true);
  Pass(200);
  EXPECT_TRUE(Card.GetBit(2));
  // -1 releases every forced bit. The checks below follow without settling, so Release itself must
  // put the model's values back on the card.
  Model->Release(-1);
  EXPECT_FALSE(Model->Forced(1));
  EXPECT_FALSE(Model->Forced(2));
  EXPECT_TRUE(Card.GetBit(1)) << "where the model has it";
  EXPECT_FALSE(Card.GetBit(2)) << "the knife is down";
  // Driven by the programs (an output), a bit is never forced.
  EXPECT_FALSE(Model->Forced(8));
}

}  // namespace
}  // namespace sheetline
