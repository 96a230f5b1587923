/*
 * Checks that program lists survive being written and read back, from hand-made lines over random
 * lists to single parameter texts. TStepGenerator fills a list from a seed with steps that stay
 * inside what the file format can carry. The fixture saves such a list, loads it into a second one
 * and hands back the file's bytes, so that tests can compare fields, line counts or whole texts.
 * Messages raised on the way are collected, and the tests that look at them expect none.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/engine/model/all_steps.h"
#include "core/engine/model/lines_edit.h"
#include "core/engine/steps/available_steps.h"
#include "core/engine/steps/comment_steps.h"
#include "core/engine/steps/label_step.h"
#include "core/engine/steps/step_double.h"
#include "core/station/command_table.h"
#include "core/util/text_fields.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/test_machine.h"

namespace sheetline {
namespace {

class RoundTrip : public testing::Test {
 protected:
  // Each call writes the same file name, so the returned bytes, and not the file, are what a test
  // keeps for comparing with a later save.
  std::string SaveAndLoad(TAllSteps& steps, TAllSteps& loaded) {
    steps.SetModified();
    EXPECT_TRUE(steps.SaveToFile(folder.Path("round.prg")));
    EXPECT_TRUE(loaded.LoadFromFile(folder.Path("round.prg")));
    return folder.Read("round.prg");
  }

  test::TTempFolder folder;
  test::TCollectedMessages messages;
};

// Lines as the writer puts them; each must read back into itself.
TEST_F(RoundTrip, TrickyLinesAreStable) {
  struct Line {
    const char* Field;
    std::string Params;
    std::string Comment;
  };
  const Line lines[] = {
      {"  ---:", "Feeder section   |   3", ""},
      {"  ---:", "Feeder section", ""},
      {"  --:", "Feeder program", ""},
      {"  -:", "a=b", ""},
      {"  -:", "Goto::Begin", ""},
      {"  -:", "x=y=z", ""},
      {"  -:", ": colons: inside", ""},
      {"  -:", "", ""},
      {"  -:", "", "only a comment"},
      {"  -:", "text", "comment # with hashes"},
      {"  -:", "tab\tinside", ""},
      {"  -:", "\xe4\xf6 8-bit \xc3\xa4 and UTF-8", ""},
      {"  -:", std::string(200, 'x'), "after a long text"},
      {"Label:", "Begin", "start here"},
      {"Label:", "", ""},
      {"Label:", "len?", ""},
      {"  Double:", "x?=1.5000", ""},
      {"  Double:", "Pop", ""},
      {"  Double:", "y=Pop", "from the stack"},
      {"  Double:", "-123456789.1235", ""},
      {"  Double:", "0.0000", std::string(400, '#')},
  };
  for (const Line& line : lines) {
    std::string text = line.Field;
    // Parameters start after 20 characters, and a comment after 60 unless the line is already
    // longer. "Label:" with "Begin" grows to 25 characters, is padded to 60 and gets " # start
    // here"; the 200 x's make 220, so their comment follows at once.
    text.resize(20, ' ');
    text += line.Params;
    if (!line.Comment.empty()) {
      if (text.size() < 60) text.resize(60, ' ');
      text += " # " + line.Comment;
    }
    text += "\r\n";
    TAllSteps steps{test::Machine().Commands()};
    steps.LoadFromFile(folder.Write("in.prg", text));
    EXPECT_EQ(steps.FileText(), text);
  }
  EXPECT_TRUE(messages.Messages.empty());
}

// Random steps of every registered command, with ids, texts and comments within the
// format's limits: no "#" in ids and parameters, no "|" in block comment texts, and
// no "=" in texts whose line has no id.
class TStepGenerator {
 public:
  explicit TStepGenerator(unsigned seed) : Random(seed) {}

  void Fill(TAllSteps& steps, int lines) {
    for (int i = 0; i < lines; ++i) {
      // Inserting at Count() - 1 puts the line before the end marker, which stays last. The
      // command is drawn first; the casts below then find out which fields it has to fill.
      TOneProgStep& line = TLinesEdit(steps).InsertLine(steps.Count() - 1, Pick(test::Machine().Commands().Count()));
      TStepBasic& step = *line.Step;
      step.Comment = Chance(3) ? Text("abc XYZ#=|:;,.?\xe4", 0, 60) : "";
      if (auto* block = dynamic_cast<TStepBlockComment*>(&step)) {
        step.Id = Chance(3) ? Id() : "";
        // With no id, "=" is left out: the text "a=b" would look in the file just like the text
        // "b" under the id "a", and the comparison of ids would fail.
        block->Text = Text(step.Id.empty() ? "abc XYZ:;,.?" : "abc XYZ=:;,.?", 0, 40);
        block->Level = Pick(7) - 1;
      } else if (auto* comment = dynamic_cast<TStepComment*>(&step)) {
        step.Id = Chance(3) ? Id() : "";
        comment->Text = Text(step.Id.empty() ? "abc XYZ|:;,.?\xe4" : "abc XYZ|=:;,.?\xe4", 0, 80);
      } else if (dynamic_cast<TStepLabel*>(&step)) {
        step.Id = Chance(5) ? "" : Id();
      } else if (auto* number = dynamic_cast<TStepDouble*>(&step)) {
        step.Id = Chance(2) ? Id() : "";
        number->StepNumber.FromStack = Chance(5);
        // The value has more decimals than the four that are written, so the loaded number need
        // not equal this one. That is why the test compares parameter texts and not values.
        number->StepNumber.Set(std::uniform_real_distribution<double>(-1e7, 1e7)(Random));
      }
    }
  }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(Random); }
  bool Chance(int one_in) { return Pick(one_in) == 0; }

  std::string Text(std::string_view alphabet, int shortest, int longest) {
    std::string text;
    const int length = shortest + Pick(longest - shortest + 1);
    for (int i = 0; i < length; ++i) text += alphabet[static_cast<std::size_t>(Pick(int(alphabet.size())))];
    // Trimming comes last, so where the alphabet has a blank the result can be shorter than
    // `shortest`, down to empty.
    return std::string(Trim(text));
  }

  std::string Id() {
    // The first character is a letter or "_", never a digit or "?", as in "a01?"; an id has 1 to
    // 11 characters.
    std::string id = Text("abcXYZ_", 1, 1) + Text("abcXYZ_019?", 0, 10);
    return id.empty() ? "p" : id;
  }

  std::mt19937 Random;
};

TEST_F(RoundTrip, GeneratedStepsReadBackAsWritten) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    TAllSteps steps{test::Machine().Commands()};
    TStepGenerator(seed).Fill(steps, 200);
    TAllSteps loaded{test::Machine().Commands()};
    const std::string first = SaveAndLoad(steps, loaded);
    // The loop below uses one index for both lists, so unequal lengths must end the test here.
    ASSERT_EQ(loaded.Count(), steps.Count()) << "seed " << seed;
    for (int i = 0; i + 1 < steps.Count(); ++i) {
      const TStepBasic& a = *steps.Line(i).Step;
      const TStepBasic& b = *loaded.Line(i).Step;
      ASSERT_EQ(b.GetKeyword(), a.GetKeyword()) << "seed " << seed << " line " << i;
      ASSERT_EQ(b.Id, a.Id) << "seed " << seed << " line " << i;
      ASSERT_EQ(b.GetParams(), a.GetParams()) << "seed " << seed << " line " << i;
      ASSERT_EQ(b.Comment, a.Comment) << "seed " << seed << " line " << i;
    }
    TAllSteps again{test::Machine().Commands()};
    // Saving what was loaded must give the first file byte for byte, which also catches
    // differences that the fields compared above do not show.
    EXPECT_EQ(SaveAndLoad(loaded, again), first) << "seed " << seed;
  }
  EXPECT_TRUE(messages.Messages.empty());
}

// A file long enough to be made in several pieces on two threads is written as the
// one text: nothing lost, doubled or out of order where the pieces meet.
TEST_F(RoundTrip, ALongFileIsSavedAsItsWholeText) {
  TAllSteps steps{test::Machine().Commands()};
  TStepGenerator(7).Fill(steps, 30001);
  TAllSteps loaded{test::Machine().Commands()};
  EXPECT_EQ(SaveAndLoad(steps, loaded), steps.FileText());
  EXPECT_EQ(loaded.Count(), steps.Count());
}

// Every command's parameter text, read and written back, stays as it is.
TEST_F(RoundTrip, EveryCommandKeepsItsParameterText) {
  const char* samples[] = {"", "Begin", "1.5", "Pop", "a | 3", "text with blanks", "-2", "x=y"};
  const TAvailableSteps& registry = test::Machine().Commands();
  for (int command = 0; command < registry.Count(); ++command) {
    for (const char* sample : samples) {
      auto step = registry.At(command)->NewInstance();
      step->SetParams(sample);
      const std::string written = step->GetParams();
      auto again = registry.At(command)->NewInstance();
      again->SetParams(written);
      // The first reading may rewrite a sample, as Double turns "1.5" into "1.5000". So the
      // written text is the yardstick, and a fresh step must give it back unchanged.
      EXPECT_EQ(again->GetParams(), written) << registry.At(command)->GetKeyword() << " with \"" << sample << '"';
    }
  }
}

}  // namespace
}  // namespace sheetline
