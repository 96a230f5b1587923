#include "core/io/io_bits.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "core/io/card_driver.h"
#include "core/io/counters.h"
#include "core/io/name_file.h"
#include "core/station/machine.h"
#include "core/io/simulated_card.h"
#include "core/platform/file_io.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/test_machine.h"

namespace sheetline {
namespace {

class IoBits : public testing::Test {
 protected:
  // Name files written to a fresh folder, read by a fresh set of bits.
  TIoBits& Load(const std::string& names, const std::string& standard = "Start\nGuard\n") {
    folder.Write("posnames.txt", standard);
    // The reference returned is good until the next Load, which destroys these bits. The card
    // itself is not renewed between loads.
    bits = std::make_unique<TIoBits>(test::Card(), folder.Write("ionames.txt", names), folder.Path("posnames.txt"));
    return *bits;
  }

  test::TTempFolder folder;
  test::TCollectedMessages messages;
  std::unique_ptr<TIoBits> bits;
};

TEST_F(IoBits, NameLines) {
  struct Case {
    const char* Line;
    const char* Saved;
    TeMust Must;
    bool Output;  // driven on at load
  };
  const Case cases[] = {
      {"12 Motor on=iO", "12 Motor on=iO", mustOn, true},
      {"12 Motor=Wi", "12 Motor=iW", mustWaitOn, true},
      {"12 Motor=iW", "12 Motor=iW", mustWaitOn, true},
      {"12 Guard=W5h", "12 Guard=W5", mustWaitOn, true},  // bit 12 can't interrupt
      {"12 Motor=Of", "12 Motor=O", mustOn, true},        // the first state letter wins
      {"12 Motor=f", "12 Motor=f", mustOff, false},
      {"12 Motor= ", "12 Motor", mustDoC, false},
      {"12", "12 ", mustDoC, false},
      {"99 Wrong number", "12 Wrong number", mustDoC, false},
      {"Valve;x;W;7;", "12 Valve=iW7", mustWaitOn, true},  // the older form
      {"Valve;;2;x;", "12 Valve=w", mustWaitOff, false},
      {"guard", "12 Guard", mustDoC, false},  // a standard name in another letter case
  };
  for (const Case& c : cases) {
    std::string names;
    // Twelve lines for bits 0 to 11 put the line under test in the place of bit 12, which is why
    // the one numbered 99 is saved as 12.
    for (int n = 0; n < 12; ++n) names += std::to_string(n) + "\n";
    TIoBits& loaded = Load(names + c.Line + "\n");
    EXPECT_EQ(loaded.Bit(12).GetNameLine(), c.Saved) << c.Line;
    EXPECT_EQ(loaded.Bit(12).MustBeOn, c.Must) << c.Line;
    // The case with f follows one that left the output on, so it shows that loading also brings an
    // output off.
    EXPECT_EQ(test::Card().GetBit(12), c.Output) << c.Line;
  }
  EXPECT_TRUE(messages.Messages.empty());
}

TEST_F(IoBits, FindingBits) {
  TIoBits& loaded = Load("0 Start\n1 Pump\n2 5\n3 guard\n");
  struct Case {
    const char* Text;
    int Found;
  };
  // A known name wins over a number in front of it, so "7 Pump" is bit 1. A number alone wins over
  // a name, so "5" is bit 5 and not bit 2, which is named 5. Letter case counts: bit 3 took the
  // standard spelling Guard, so "guard" is not found.
  for (const Case& c : {Case{"Pump", 1}, Case{"1 Pump=iO", 1}, Case{"7 Pump", 1}, Case{"5", 5}, Case{"9", 9},
                        Case{"9 Nothing", 9}, Case{"Guard", 3}, Case{"guard", -1}, Case{"Nothing", -1}, Case{"48", -1},
                        Case{"", -1}, Case{"$A", -1}, Case{"$1", -1}}) {
    EXPECT_EQ(loaded.IndexOfName(c.Text, true), c.Found) << c.Text;
    // With false an unknown name gives 0, which can't be told from a match on bit 0.
    EXPECT_EQ(loaded.IndexOfName(c.Text, false), c.Found < 0 ? 0 : c.Found) << c.Text;
  }
  loaded.Bit(1).SetValue(true);
  EXPECT_TRUE(loaded.ValueOfName("Pump"));
  loaded.Bit(1).SetSimulated(true);
  EXPECT_TRUE(loaded.Bit(1).Simulated());
  loaded.Bit(1).SetFilter(-4);  // -10..-1 mean no filter
  EXPECT_EQ(loaded.Bit(1).Filter(), 0);
  EXPECT_FALSE(loaded.ValueOfName("Nothing"));
  EXPECT_TRUE(loaded.Bit(1).SameName("1 Pump=O"));
}

TEST_F(IoBits, SavingWritesOnlyWhatTheOperatorChanged) {
  TIoBits& loaded = Load("0 Start\n1 Pump=Wi\n");
  EXPECT_EQ(loaded.Bit(1).GetNameLine(), "1 Pump=iW");
  EXPECT_TRUE(loaded.SaveNames());  // a short file and a line the station spells otherwise: no change
  EXPECT_EQ(folder.Read("ionames.txt"), "0 Start\n1 Pump=Wi\n");
  loaded.Bit(0).MustBeOn = mustWaitOff;
  EXPECT_FALSE(loaded.UpdateNameLine(0));
  EXPECT_TRUE(loaded.NamesChanged);
  EXPECT_TRUE(loaded.SaveNames());
  EXPECT_EQ(folder.Read("ionames.txt").substr(0, 32), "0 Start=w\r\n1 Pump=Wi\r\n2 ?\r\n3 ?\r\n");
  TIoBits again(test::Card(), folder.Path("ionames.txt"), folder.Path("posnames.txt"));
  EXPECT_EQ(again.Bit(0).GetNameLine(), "0 Start=w");
  EXPECT_EQ(again.Bit(0).PosIndex, 0);
  // Changed back before a save, a name is no change.
  const std::string saved = folder.Read("ionames.txt");
  loaded.Bit(0).MustBeOn = mustDoC;
  EXPECT_FALSE(loaded.UpdateNameLine(0));
  loaded.Bit(0).MustBeOn = mustWaitOff;
  EXPECT_TRUE(loaded.SaveNames());
  EXPECT_EQ(folder.Read("ionames.txt"), saved);
}

// Whatever a name file holds, the station leaves it as it is until the operator changes
// a name, and then changes only that name's line: every line it could not make sense
// of, and the file's byte order mark, stay.
TEST_F(IoBits, ANameFileKeepsEveryLineTheOperatorDidNotChange) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  std::string garbage;
  std::mt19937 random(2);
  for (int i = 0; i < 20000; ++i) garbage += static_cast<char>(random() & 0xFF);
  std::string cr_only;
  for (int n = 0; n < 48; ++n) cr_only += std::to_string(n) + " Name " + std::to_string(n) + "\r";
  struct Case {
    const char* What;
    std::string Text;
    const char* Bit1;  // bit 1's name line as read; null: not looked at
  };
  const Case cases[] = {
      {"empty", "", "1 ?"},
      {"short", "0 Start\r\n", "1 ?"},
      {"LF", "0 Start\n1 Pump=O\n2\n", "1 Pump=O"},
      {"CR LF", "0 Start\r\n1 Pump=O\r\n", "1 Pump=O"},
      {"CR only", cr_only, "1 Name 1"},
      {"CR only, one line", "0 Start\r1 Pump\r2 Knife", "1 Pump"},
      {"mixed", "0 Start\r1 Pump\n2 Knife\r\n3\r\r5 Five", "1 Pump"},
      {"BOM", "\xEF\xBB\xBF" "0 Start\r\n1 Pump\r\n", "1 Pump"},
      {"older and odd lines", "Start;x;W;7;\n1 Pump=Wi\n\n9 Ninth\n", "1 Pump=iW"},
      {"garbage", garbage, nullptr},
      {"more than 48 lines", cr_only + "extra line 49\rextra line 50\r", "1 Name 1"},
  };
  for (const Case& c : cases) {
    TIoBits& loaded = Load(c.Text);
    const bool mark = c.Text.starts_with(kMark);
    if (c.Bit1) {
      EXPECT_EQ(loaded.Bit(1).GetNameLine(), c.Bit1) << c.What;
    }
    if (c.Text.substr(mark ? kMark.size() : 0).starts_with("0 Start")) {
      EXPECT_EQ(loaded.Bit(0).PosIndex, 0) << c.What;  // the standard name, without a mark before it
    }
    EXPECT_TRUE(loaded.SaveNames()) << c.What;
    EXPECT_EQ(folder.Read("ionames.txt"), c.Text) << c.What;

    loaded.Bit(3).SetNameLine("3 Knife down");
    EXPECT_TRUE(loaded.SaveNames()) << c.What;
    const std::string written = folder.Read("ionames.txt");
    EXPECT_EQ(written.starts_with(kMark), mark) << c.What;
    const TNameFileText before = ReadNameFileText(c.Text);
    const TNameFileText after = ReadNameFileText(written);
    ASSERT_EQ(after.Lines.size(), std::max<std::size_t>(before.Lines.size(), TIoBits::kBits)) << c.What;
    for (std::size_t n = 0; n < before.Lines.size(); ++n) {
      if (n != 3) {
        EXPECT_EQ(after.Lines[n], before.Lines[n]) << c.What << ", line " << n;
      }
    }
    EXPECT_EQ(after.Lines[3], "3 Knife down") << c.What;
    const std::string bit1 = loaded.Bit(1).GetNameLine();
    TIoBits& again = Load(written);
    EXPECT_EQ(again.Bit(3).OrigName(), "Knife down") << c.What;
    EXPECT_EQ(again.Bit(1).GetNameLine(), bit1) << c.What;
  }
}

TEST_F(IoBits, MissingFilesAreReportedAndDefaultsUsed) {
  TIoBits defaults(test::Card(), folder.Path("none.txt"), folder.Path("nopos.txt"));
  EXPECT_EQ(messages.Messages, (std::vector<std::string>{"File \"" + folder.Path("nopos.txt") + "\" not found!",
                                                         "File \"" + folder.Path("none.txt") + "\" not found!"}));
  EXPECT_EQ(defaults.Bit(47).GetNameLine(), "47 ");
  EXPECT_EQ(defaults.OrigNames.size(), 48u);
  // A folder is said to be one, not to be missing.
  messages.Messages.clear();
  TIoBits from_folder(test::Card(), folder.Root, "");
  EXPECT_EQ(messages.Messages,
            std::vector<std::string>{"File \"" + folder.Root + "\" can't be read: it is a folder, not a file"});
}

// A name file that could not be read is never written: names edited meanwhile go beside
// it, and that is told once.
TEST_F(IoBits, ANameFileThatCouldNotBeReadIsNeverWritten) {
  const std::string names = folder.Write("ionames.txt", "");
  ASSERT_EQ(::truncate(names.c_str(), kLargestReadFile + 1), 0);
  TIoBits loaded(test::Card(), names, "");
  messages.Messages.clear();
  EXPECT_TRUE(loaded.SaveNames());  // the defaults in its place are no change
  EXPECT_FALSE(std::filesystem::exists(folder.Path("ionames.txt.unsaved")));
  loaded.Bit(3).SetNameLine("3 Knife down");
  EXPECT_FALSE(loaded.SaveNames());
  EXPECT_FALSE(loaded.SaveNames());
  EXPECT_EQ(std::filesystem::file_size(names), kLargestReadFile + 1);
  // The line end in front makes this match a whole line, not the end of one such as "13 Knife
  // down".
  EXPECT_NE(folder.Read("ionames.txt.unsaved").find("\r\n3 Knife down\r\n"), std::string::npos);
  EXPECT_EQ(messages.Messages.size(), 1u);
}

// A line's place decides its bit; one whose number says another is told at load.
TEST_F(IoBits, ALineNumberedForAnotherBitIsToldOnce) {
  TIoBits& loaded = Load("0 Start\n1 Sheet in\n2 Knife up\n8 Knife down\n4\nGuard\n");
  EXPECT_EQ(messages.Messages,
            std::vector<std::string>{
                "File \"" + folder.Path("ionames.txt") +
                "\": a line's place decides its bit, not its number:\nline 4 \"8 Knife down\" is bit 3"});
  EXPECT_EQ(loaded.IndexOfName("Knife down", true), 3);
}

TEST_F(IoBits, StateCheck) {
  TIoBits& loaded = Load("0 A=f\n1 B=O\n2 C=w\n3 D=W\n4 E\n");
  struct Case {
    int Bit;
    bool Checked;
    TeMust State;
  };
  for (const Case& c : {Case{0, true, mustOff}, Case{0, false, mustDoC}, Case{1, false, mustOn},
                        Case{2, true, mustWaitOff}, Case{3, false, mustWaitOn}, Case{4, true, mustDoC}}) {
    // The result is the required state that is not met, or mustDoC when nothing is wrong: bit 0,
    // marked f, gives mustOff only when it is on.
    EXPECT_EQ(loaded.Bit(c.Bit).CheckState(c.Checked), c.State) << c.Bit;
  }
  std::string report;
  const int gates[6] = {0b0101, 0, 0, 0, 0, 0};  // A on, C on; B and D off
  EXPECT_EQ(loaded.RefreshBits(gates, report), mustOff);
  // C and D don't meet their wait states either, but only A and B are reported; the result is the
  // state of A, the first of them.
  EXPECT_EQ(report, "0 1 ");
}

TEST(Measures, StayContinuousAcrossZeroing) {
  TCounters& counters = test::Machine().Counters();
  const int encoder = counters.EncoderCounter();
  test::Card().MovePulses(encoder, 100);
  // From here measure 3 reads 10 at the present count, so 5 more pulses give 15 whatever the
  // counter held before.
  counters.SetMeasure(3, 10);
  test::Card().MovePulses(encoder, 5);
  EXPECT_DOUBLE_EQ(counters.ReadMeasure(3), 15);
  // Saving has to come before the counter is set to 0, as the restore brings back the 15 from what
  // was saved.
  counters.SaveMeasures();
  test::Card().SetCounter(encoder, 0);
  counters.RestoreMeasures();
  EXPECT_DOUBLE_EQ(counters.ReadMeasure(3), 15);
  EXPECT_EQ(counters.ReadMeasure(21), 0);
  EXPECT_EQ(counters.ReadMeasure(-1), 0);
  counters.SetMeasure(21, 5);  // ignored
}

TEST(Measures, RowRules) {
  // A machine of its own: applying the rows sets the card's counters up as a station
  // has them, which the other tests on the shared machine do not expect.
  TMachine machine;
  TSimulatedCard& card = *machine.Simulated();
  TCounters& counters = machine.Counters();
  counters.SetIndex(3, 5.9);
  EXPECT_EQ(counters.CounterNumber(3), 5);
  card.MovePulses(5, 10);
  counters.SetMultiplier(3, 0);  // the card gets 0.00001
  EXPECT_NEAR(card.ReadCounter(5), 0.0001, 1e-12);
  counters.ApplyAll();  // here a 0 is a 0
  EXPECT_EQ(card.ReadCounter(5), 0);
}

// The station's start: the rows' setup reaches the card, a 0 encoder multiplier
// becomes 0.09, the counters start at 0 while the measures keep their readings.
TEST(Measures, TheStartSetsTheRowsUpAndZeroesTheCounters) {
  // A machine of its own: the start sets the card's counters up as a station has them,
  // which the other tests on the shared machine do not expect.
  TMachine machine;
  TSimulatedCard& card = *machine.Simulated();
  TCounters& counters = machine.Counters();
  TCounters::TSetup setup = TCounters::kDefaultSetup;
  setup[2] = {.Index = 6, .Multiplier = 2, .Enabled = false, .Swap = false};
  setup[TCounters::kEncoderRow].Multiplier = 0;
  card.SetCounter(counters.EncoderCounter(), 250);
  counters.SetMeasure(4, 40);
  counters.Start(setup);
  EXPECT_FALSE(counters.SetupChanged());
  EXPECT_EQ(counters.CounterNumber(2), 6);
  EXPECT_DOUBLE_EQ(counters.Setup()[TCounters::kEncoderRow].Multiplier, 0.09);
  for (int row = 0; row < TCounters::kRows; ++row) EXPECT_EQ(card.ReadCounter(counters.CounterNumber(row)), 0);
  EXPECT_DOUBLE_EQ(counters.ReadMeasure(4), 40);
  card.MovePulses(counters.EncoderCounter(), 100);
  EXPECT_NEAR(card.ReadCounter(counters.EncoderCounter()), -9, 1e-9);  // swapped, by 0.09
  card.MovePulses(6, 100);
  EXPECT_EQ(card.ReadCounter(6), 0);  // not enabled
}

}  // namespace
}  // namespace sheetline
