#include "ui/editor/prog_outline.h"

#include <gtest/gtest.h>

#include "core/engine/model/all_steps.h"
#include "core/engine/model/lines_edit.h"
#include "core/engine/steps/available_steps.h"
#include "core/station/command_table.h"
#include "core/util/text_fields.h"
#include "support/test_machine.h"

namespace sheetline {
namespace {

// What the view's model is told, in order.
class TRecorder : public TOutlineObserver {
 public:
  void BeforeReset() override { Calls.push_back("reset"); }
  void BeforeInsert(int parent, int row) override { Calls.push_back(Where("insert", parent, row)); }
  void BeforeDelete(int parent, int row) override { Calls.push_back(Where("delete", parent, row)); }
  void TextChanged(int number) override { Calls.push_back("text " + std::to_string(number)); }
  std::vector<std::string> Calls;

 private:
  static std::string Where(const char* what, int parent, int row) {
    return std::string(what) + " " + std::to_string(parent) + "/" + std::to_string(row);
  }
};

class ProgOutline : public testing::Test {
 protected:
  void SetUp() override {
    Steps.LoadFromText(
        "--: the press\n"
        "Program: Press start Begin, 10\n"
        "Label: Begin\n"
        "  Calc: p n? + 1\n"
        "  Repeat:\n");
    Outline.SetObserver(&Recorder);
    Outline.SetSteps(&Steps);
    Recorder.Calls.clear();
  }

  static int Command(const char* keyword) { return test::Machine().Commands().IndexOfKeyword(keyword); }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (int i = 1; i <= Outline.Tree().ItemCount(); ++i) texts.push_back(Outline.Tree().TextOf(i));
    return texts;
  }
  // The tree still shows the lines one for one.
  void ExpectOneItemPerLine() const {
    ASSERT_EQ(Outline.Tree().ItemCount(), Steps.Count());
    for (int i = 0; i < Steps.Count(); ++i)
      EXPECT_EQ(Outline.Tree().TextOf(i + 1), std::string(Trim(Steps.Line(i).GetDisplayText()))) << i;
  }

  TAllSteps Steps{test::Machine().Commands()};
  TProgOutline Outline;
  TRecorder Recorder;
};

TEST_F(ProgOutline, TheEndMarkerIsSelectedAfterARebuild) {
  EXPECT_EQ(Outline.SelectedIndex(), Steps.Count() - 1);
  EXPECT_EQ(Outline.Tree().Root().Items.size(), 3u);  // comment, program, end marker
  EXPECT_EQ(Outline.Tree().Item(2).Items.size(), 3u);
  ExpectOneItemPerLine();
}

// A plain step before a plain step is one item more; a program line before a step
// changes the structure and rebuilds. The selection stays on the line it was on.
TEST_F(ProgOutline, InsertingAStep) {
  Outline.SelectIndex(4);  // Repeat
  {
    TLinesEdit edit(Steps);
    Outline.InsertStep(edit, Command("Pause"));
  }
  EXPECT_EQ(Recorder.Calls, std::vector<std::string>{"insert 2/2"});
  EXPECT_EQ(Outline.SelectedIndex(), 5);
  EXPECT_TRUE(Steps.Modified);
  ExpectOneItemPerLine();
  Recorder.Calls.clear();
  {
    TLinesEdit edit(Steps);
    Outline.InsertStep(edit, Command("Program"));
  }
  EXPECT_EQ(Recorder.Calls, std::vector<std::string>{"reset"});
  EXPECT_EQ(Outline.SelectedIndex(), 6);
  ExpectOneItemPerLine();
}

// Deleting the step after a block comment, whose item holds the steps that follow,
// leaves them all shown; the end marker stays.
TEST_F(ProgOutline, DeletingKeepsOneItemPerLine) {
  Steps.LoadFromText("Program: P, 10\n---: block\n  Calc: p a? + 1\n  Calc: p b? + 1\n  Calc: p c? + 1\n");
  Outline.Rebuild();
  ASSERT_TRUE(Outline.Tree().Item(3).HasItems());
  TLinesEdit edit(Steps);
  EXPECT_TRUE(Outline.DeleteStepAt(edit, 2));
  ExpectOneItemPerLine();
  EXPECT_FALSE(Outline.DeleteStepAt(edit, Steps.Count() - 1));  // the end marker
  EXPECT_FALSE(Outline.DeleteStepAt(edit, 99));
  Recorder.Calls.clear();
  EXPECT_TRUE(Outline.DeleteStepAt(edit, 3));  // a plain step: only its item goes
  ExpectOneItemPerLine();
}

// "<=" gives a line another command and back; the text follows.
TEST_F(ProgOutline, ChangingTheCommand) {
  TLinesEdit edit(Steps);
  const std::string calc = Outline.Tree().TextOf(4);
  Outline.ChangeCommand(edit, 3, Command("-"));
  EXPECT_EQ(Recorder.Calls, std::vector<std::string>{"text 4"});
  EXPECT_NE(Outline.Tree().TextOf(4), calc);
  ExpectOneItemPerLine();
  Outline.ChangeCommand(edit, 3, Command("Calc"));
  EXPECT_EQ(Outline.Tree().TextOf(4), calc);
  ExpectOneItemPerLine();
}

TEST_F(ProgOutline, ColoursBySteps) {
  using TLook = TStepLook;
  EXPECT_EQ(Outline.ItemColors(3, false), (TLook{0xDFDFDF, 0, fsBold}));  // Label
  EXPECT_EQ(Outline.ItemColors(2, false), (TLook{0x00FFFF, 0, fsBold}));  // Program
  EXPECT_EQ(Outline.ItemColors(2, true), TLook{});                        // selected: highlight
  EXPECT_EQ(Outline.ItemColors(4, false), TLook{});
  const std::pair<const char*, TLook> comments[] = {
      {"---", {0xFFFF80, 0, fsItalic}}, {"--", {0, 0, fsItalic}}, {"-", {0, 0, fsItalic}}, {"Double", {}}};
  for (const auto& [keyword, look] : comments) {
    const std::unique_ptr<TStepBasic> step = test::Machine().Commands().At(Command(keyword))->NewInstance();
    EXPECT_EQ(LookOf(*step), look) << keyword;
  }
}

// While a program is folded, its lines read as its header; selecting one unfolds it.
TEST_F(ProgOutline, SelectionThroughFolding) {
  Outline.SelectIndex(3);
  Outline.Tree().SetExpanded(2, false);
  EXPECT_EQ(Outline.SelectedIndex(), 1);
  Outline.SelectIndex(3);
  EXPECT_TRUE(Outline.Tree().Item(2).Expanded);
  EXPECT_EQ(Outline.SelectedIndex(), 3);
  Outline.SelectIndex(1000);
  EXPECT_EQ(Outline.SelectedIndex(), Steps.Count() - 1);
}

}  // namespace
}  // namespace sheetline
