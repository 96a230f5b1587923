#include "core/engine/model/program_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "core/engine/model/all_steps.h"
#include "core/engine/model/lines_edit.h"
#include "core/engine/steps/available_steps.h"
#include "core/errorlog/error_log.h"
#include "core/platform/file_io.h"
#include "core/station/command_table.h"
#include "support/file_size_limit.h"
#include "support/scripted_dialogs.h"
#include "support/step_fixtures.h"
#include "support/temp_folder.h"
#include "support/test_machine.h"

namespace sheetline {
namespace {

using test::TCollectedMessages;
using test::TTempFolder;

class ProgramFile : public testing::Test {
 protected:
  // Loads the bytes and gives back what saving writes.
  std::string Reloaded(const std::string& bytes) {
    // New steps for each call, so nothing is carried over from an earlier load. The reports of the
    // load stay in messages.
    TAllSteps steps{test::Machine().Commands()};
    steps.LoadFromFile(folder.Write("in.prg", bytes));
    return steps.FileText();
  }

  TTempFolder folder;
  TCollectedMessages messages;
};

TEST_F(ProgramFile, LineGrammar) {
  struct Case {
    const char* Line;
    TIdRule Rule;
    bool Read;
    TProgramLine Expected;
  };
  const auto loose = TIdRule::Loose;
  const auto tight = TIdRule::Tight;
  // Loose allows blanks around the "=" of an id, tight wants it directly behind the id. Conditions
  // have an "=" of their own: read loosely, "s = 5.0000" would lose its "s" to the id. An id
  // cannot begin with a digit or hold a blank; such text stays in the parameters. The first "#"
  // begins the comment and later ones belong to it.
  const Case cases[] = {
      {"  Goto:             x=Begin", loose, true, {"Goto", "x", "Begin", ""}},
      {"Label:  Begin  #  start here ", loose, true, {"Label", "", "Begin", "start here"}},
      {" goto : Begin", loose, true, {"goto", "", "Begin", ""}},
      {"  Wait: 0.500 # a # b", loose, true, {"Wait", "", "0.500", "a # b"}},
      {"  Goto: x = Begin", loose, true, {"Goto", "x", "Begin", ""}},
      {"  Goto: 1x=Begin", loose, true, {"Goto", "", "1x=Begin", ""}},  // not a valid id
      {"  Goto: a b=Begin", loose, true, {"Goto", "", "a b=Begin", ""}},
      {"  -: a=b", loose, true, {"-", "a", "b", ""}},
      {"  Post: =5", loose, true, {"Post", "", "=5", ""}},
      {"  Post: x=", loose, true, {"Post", "x", "", ""}},
      {"  StackCond: s = 5.0000", loose, true, {"StackCond", "s", "5.0000", ""}},
      {"  StackCond: s = 5.0000", tight, true, {"StackCond", "", "s = 5.0000", ""}},
      {"  ParamCond: p  = 5.0000", tight, true, {"ParamCond", "", "p  = 5.0000", ""}},
      {"  StackCond: x?=s = 5.0000", tight, true, {"StackCond", "x?", "s = 5.0000", ""}},
      {"  Calc: x?=p a + 1.0000", tight, true, {"Calc", "x?", "p a + 1.0000", ""}},
      {"  Goto: Begin # x=y", loose, true, {"Goto", "", "Begin", "x=y"}},
      {"# Goto: Begin", loose, false, {}},
      {"a=b: c", loose, false, {}},
      {"no colon here", loose, false, {}},
      {"", loose, false, {}},
  };
  for (const Case& c : cases) {
    TProgramLine fields;
    ASSERT_EQ(ParseProgramLine(c.Line, c.Rule, fields), c.Read) << c.Line;
    // A refused line has no fields to compare.
    if (!c.Read) continue;
    EXPECT_EQ(fields.Keyword, c.Expected.Keyword) << c.Line;
    EXPECT_EQ(fields.Id, c.Expected.Id) << c.Line;
    EXPECT_EQ(fields.Params, c.Expected.Params) << c.Line;
    EXPECT_EQ(fields.Comment, c.Expected.Comment) << c.Line;
  }
}

TEST_F(ProgramFile, FieldLimits) {
  TProgramLine fields;
  // The limits count from the text itself, not from the blanks before it.
  const std::string long_line = "  -: " + std::string(300, 'p') + " # " + std::string(500, 'c');
  ASSERT_TRUE(ParseProgramLine(long_line, TIdRule::Loose, fields));
  EXPECT_EQ(fields.Params, std::string(200, 'p'));
  EXPECT_EQ(fields.Comment, std::string(400, 'c'));
  // Without a "#" the line counts as cut at column 400: a ":" beyond it is no keyword.
  EXPECT_FALSE(ParseProgramLine(std::string(400, 'k') + ": x", TIdRule::Loose, fields));
  // 399 letters put the ":" in column 400, where it is already lost. With 398 it is the last
  // character kept, and since the text behind it is cut away the line reads with empty parameters.
  EXPECT_FALSE(ParseProgramLine(std::string(399, 'k') + ":" + std::string(50, 'x'), TIdRule::Loose, fields));
  ASSERT_TRUE(ParseProgramLine(std::string(398, 'k') + ":" + std::string(50, 'x'), TIdRule::Loose, fields));
  EXPECT_EQ(fields.Params, "");
}

// Keyword and colon are filled up to 20 characters and the parameters to 40, so "Begin" is
// followed by 35 blanks. Longer parameters are not cut for this but push the comment to the right.
// Keywords are written as the command table spells them, whatever the case in the file.
TEST_F(ProgramFile, ColumnLayout) {
  EXPECT_EQ(Reloaded("Label:  Begin  #  start here\r\n"),
            "Label:              Begin" + std::string(35, ' ') + " # start here\r\n");
  EXPECT_EQ(Reloaded("  double: x?=1.5\r\n"), "  Double:           x?=1.5000\r\n");
  EXPECT_EQ(Reloaded("label: \r\n"), "Label:              \r\n");
  const std::string long_line = "  -: " + std::string(70, 'c') + " # why\r\n";
  EXPECT_EQ(Reloaded(long_line), "  -:                " + std::string(70, 'c') + " # why\r\n");
}

// A keyword too long for the command field.
class TLongKeywordStep : public TStepBasic {
 public:
  TLongKeywordStep() {
    // Static because the step keeps a pointer to it, which must stay valid after the constructor
    // returns.
    static constexpr TCommandInfo kLongKeyword{"AVeryLongKeyword17", ""};
    Command = &kLongKeyword;
  }
  std::unique_ptr<TStepBasic> MakeFresh() const override { return std::make_unique<TLongKeywordStep>(); }
  std::string GetParams() const override { return "params"; }
};

TEST_F(ProgramFile, LongKeywordsGetNoFillingBlanks) {
  TAllSteps steps{test::Machine().Commands()};
  // Makes a line of some command, whose step is then replaced by the one under test.
  TLinesEdit(steps).InsertLine(0, 2);
  test::PutStep<TLongKeywordStep>(steps, 0);
  // Two blanks, 18 letters and the colon make 21 characters, one more than the field of 20, so the
  // parameters follow at once.
  EXPECT_EQ(steps.FileText(), "  AVeryLongKeyword17:params\r\n");
}

// What is no command (an unknown one, garbage, a note, a blank line) is kept as written
// through every save, also when the line after it goes; one message tells of it all.
TEST_F(ProgramFile, WhatIsNoCommandIsKeptAsWrittenAndToldOnce) {
  TAllSteps steps{test::Machine().Commands()};
  const std::string path =
      folder.Write("in.prg", "# a note\nLabel: a\r\n  Frobnicate: x=1 2 # c\r\nLabel: b\r\n\r\ngarbage\r\n");
  EXPECT_TRUE(steps.LoadFromFile(path));
  // Numbers count the lines of the file from 1, including notes and blank ones. Those two kinds
  // are kept as well but not reported, so 2 lines are told of and not 4.
  EXPECT_EQ(messages.Messages, std::vector<std::string>{"Logic program file: " + path +
                                                        ":\nno command, kept as written: 2 lines"
                                                        "\nline 3: Unknown command: Frobnicate:1 2"
                                                        "\nline 6: not a command line: garbage"});
  // Two labels and the end line. The unknown command belongs to label b, the blank line and the
  // garbage to the end line.
  ASSERT_EQ(steps.Count(), 3);
  EXPECT_EQ(steps.Line(1).Step->Id, "b");
  // Lines kept as they were do not count as a change, so loading alone gives no reason to save.
  EXPECT_FALSE(steps.Modified);
  ASSERT_TRUE(DeleteLine(steps, 1));
  steps.SetModified();
  ASSERT_TRUE(steps.SaveToFile());
  // The text kept before the deleted label has passed to the line after it. The note, which ended
  // in a bare LF, is saved with CR LF.
  EXPECT_EQ(test::FileText(path), "# a note\r\nLabel:              a\r\n  Frobnicate: x=1 2 # c\r\n\r\ngarbage\r\n");

  // A file of garbage: one message, with the count and the first lines.
  std::string garbage;
  for (int i = 0; i < 1540; ++i) garbage += "\x01\x02 junk:\x7f\n";
  messages.Messages.clear();
  Reloaded(garbage);
  ASSERT_EQ(messages.Messages.size(), 1u);
  EXPECT_NE(messages.Messages[0].find("no command, kept as written: 1540 lines"), std::string::npos);
  // The first 8 lines are listed and the rest counted, 1540 - 8 = 1532. Control characters below
  // the blank are left out of the message.
  EXPECT_NE(messages.Messages[0].find("\nline 8: Unknown command: junk:\x7f\n... and 1532 more"), std::string::npos)
      << messages.Messages[0];
}

// Such numbers keep the value they have always been read as; each line that holds one
// is reported once, with what was written and what was taken.
TEST_F(ProgramFile, NumbersThatDoNotReadAsWrittenAreReportedOncePerLine) {
  struct TCase {
    std::string Line;
    std::string Saved;
    std::string Report;
  };
  // Commas and blanks inside a number are skipped, so "1,5" is 15. The second number of Post keeps
  // its low 16 bits and the third its low 32: 99999999999 gives 59391 in one and 1215752191 in the
  // other. An empty report marks text that reads as written, among it "Pop", which is no number at
  // all.
  const std::vector<TCase> cases = {
      {"  Double: h?=1,5", "15.0000", "\"1,5\" is taken as 15"},
      {"  Double: 1,2,3", "123.0000", "\"1,2,3\" is taken as 123"},
      {"  Double: 1e400", "0.0000", "\"1e400\" is taken as 0"},
      {"  Double: NaN", "0.0000", "\"NaN\" is taken as 0"},
      {"  Double: inf", "0.0000", "\"inf\" is taken as 0"},
      {"  Post: -5 ;99999999999;-99999999999", "-5 ;59391;-1215752191",
       "\"99999999999\" is taken as 59391, \"-99999999999\" is taken as -1215752191"},
      {"  Post: 3 ;1.5;-1", "3 ;1;-1", "\"1.5\" is taken as 1"},
      {"Program: P, 1 0", "P, 10", "\"1 0\" is taken as 10"},
      {"  Double: -2.5e1", "-25.0000", ""},
      {"  Post: 3 ;65535;-2147483648", "3 ;65535;-2147483648", ""},
      {"  Double: Pop", "Pop", ""},
  };
  for (const TCase& c : cases) {
    messages.Messages.clear();
    TAllSteps steps{test::Machine().Commands()};
    steps.LoadFromText("Label: a\r\n" + c.Line + "\r\n" + c.Line + " # again\r\n");
    EXPECT_EQ(steps.Line(1).Step->GetParams(), c.Saved) << c.Line;
    const std::vector<std::string> expected = c.Report.empty()
                                                  ? std::vector<std::string>{}
                                                  : std::vector<std::string>{"Logic program file line 2: " + c.Report,
                                                                             "Logic program file line 3: " + c.Report};
    EXPECT_EQ(messages.Messages, expected) << c.Line;
  }
}

// In the station they go to the error log, listed and filed, not to a message box each.
TEST_F(ProgramFile, TheStationFilesNumberReportsInItsErrorLog) {
  const std::filesystem::path old = std::filesystem::current_path();
  // The log file is made in the current folder, so the test moves into its own. The current folder
  // belongs to the whole process and must be set back for the tests that follow.
  std::filesystem::current_path(folder.Root);
  RegisterStationErrorCategories();
  TAllSteps steps{test::Machine().Commands()};
  steps.LoadFromText("Label: a\n  Double: 1,5\n");
  // The log is closed before its file is read below.
  CloseErrorLog();
  std::filesystem::current_path(old);
  EXPECT_TRUE(messages.Messages.empty());
  EXPECT_NE(
      test::FileText(folder.Path("errorlog.txt")).find("\tpe\tLogic program file line 2: \"1,5\" is taken as 15\r\n"),
      std::string::npos);
}

TEST_F(ProgramFile, FilesThatCannotBeRead) {
  struct Case {
    std::string Path;
    std::string Message;
  };
  const std::string file = folder.Write("plain", "x");
  // A pipe with no writer, a device that never ends, a file over the limit: refused
  // without waiting, reading or running out of memory.
  const std::string pipe = folder.Path("pipe.prg");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string huge = folder.Write("huge.prg", "");
  ASSERT_EQ(::truncate(huge.c_str(), kLargestReadFile + 1), 0);
  const std::string not_regular = " can't be read: it is not a regular file (a device, a pipe or a socket)";
  // Within the file size limit, more lines than may be made: refused before any is.
  std::string lines_text = "Program: P start L, 10\nLabel: L\n";
  lines_text.reserve((kMostProgramLines + 1) * 7);
  for (std::size_t i = 2; i <= kMostProgramLines; ++i) lines_text += "Pause:\n";
  const std::string many_lines = folder.Write("many-lines.prg", lines_text);
  const Case cases[] = {
      {folder.Path("missing.prg"), "Logic program file: " + folder.Path("missing.prg") + " not found!"},
      {folder.Root, "Logic program file: " + folder.Root + " can't be read: it is a folder, not a file"},
      {file + "/x.prg", "Logic program file: " + file + "/x.prg can't be read: Not a directory"},
      {pipe, "Logic program file: " + pipe + not_regular},
      {"/dev/zero", "Logic program file: /dev/zero" + not_regular},
      {huge, "Logic program file: " + huge + " can't be read: it is larger than 256 MiB"},
      {many_lines, "Logic program file: " + many_lines + " can't be read: its " +
                       std::to_string(kMostProgramLines + 1) + " lines would take more than 1 GiB of memory (at most " +
                       std::to_string(kMostProgramLines) + " lines are read)"},
  };
  for (const Case& c : cases) {
    messages.Messages.clear();
    TAllSteps steps{test::Machine().Commands()};
    EXPECT_FALSE(steps.LoadFromFile(c.Path));
    EXPECT_EQ(messages.Messages, std::vector<std::string>{c.Message});
    EXPECT_EQ(steps.Count(), 1);
    EXPECT_EQ(steps.FileName, c.Path);
  }
  // As many bytes in fewer lines are read.
  TAllSteps steps{test::Machine().Commands()};
  EXPECT_TRUE(steps.LoadFromFile(folder.Write("long-note.prg", "# " + std::string(kMostProgramLines, 'x') + "\n")));
}

// A file read in part (one it could not read, or lines it cut) is not written over
// until the operator agrees; what changed can always go beside it.
TEST_F(ProgramFile, AFileReadInPartIsNotWrittenOverWithoutTheOperatorsWord) {
  // 300 characters are over the limit of 200, so this line loses text when it is read.
  const std::string cut_line = "  -: " + std::string(300, 'x') + "\r\n";
  const std::string huge = folder.Write("huge.prg", "");
  ASSERT_EQ(::truncate(huge.c_str(), kLargestReadFile + 1), 0);
  // One file loses part of a line, the other is not read at all. Both must count as a loss.
  for (const std::string& path : {folder.Write("cut.prg", cut_line + "Label: a\r\n"), huge}) {
    TAllSteps steps{test::Machine().Commands()};
    steps.LoadFromFile(path);
    EXPECT_TRUE(steps.Losses().Any()) << path;
    const auto size = std::filesystem::file_size(path);
    // Gives the steps content that differs from the file, so that a save would really overwrite
    // something.
    TLinesEdit(steps).InsertLine(0, test::Machine().Commands().IndexOfKeyword("Label"));
    steps.SetModified();
    // Being modified is not enough to save: as long as losses are recorded the file stays
    // untouched, which its size shows.
    EXPECT_FALSE(steps.SaveToFile()) << path;
    EXPECT_EQ(std::filesystem::file_size(path), size) << path;
    std::string error;
    EXPECT_EQ(steps.SaveAside(error), path + ".unsaved");
    EXPECT_EQ(test::FileText(path + ".unsaved"), steps.FileText());
    // Stands for the operator's consent. After it the same call writes the file.
    steps.DropLosses();
    EXPECT_TRUE(steps.SaveToFile()) << path;
    EXPECT_EQ(test::FileText(path), steps.FileText());
  }
}

TEST_F(ProgramFile, LineEndsAndOddBytes) {
  struct Case {
    std::string Bytes;
    std::string Saved;
  };
  // CR, LF and CR LF each end a line, and all are saved as CR LF. In "a\r\r\n" the first CR ends
  // the label and the CR LF an empty line. A last line without an end gets one. Texts with a zero
  // byte are given with their length, since the literal would otherwise end there.
  const Case cases[] = {
      {"", ""},
      {"Label: a\nLabel: b", "Label:              a\r\nLabel:              b\r\n"},
      {"Label: a\rLabel: b\r", "Label:              a\r\nLabel:              b\r\n"},
      {"Label: a\r\r\nLabel: b\n\n", "Label:              a\r\n\r\nLabel:              b\r\n\r\n"},
      {std::string("  -: a\0b\r\n\0", 11), std::string("  -:                a\0b\r\n\0\r\n", 28)},
      {"\xff\xfe\x01:\x80\n", "\xff\xfe\x01:\x80\r\n"},
      {"  -: " + std::string(10 << 20, 'x') + "\r\nLabel: b\r\n",
       "  -:                " + std::string(200, 'x') + "\r\nLabel:              b\r\n"},
      // Fields that stand far into their line read as they do near its start.
      {"  Double: x=" + std::string(70000, ' ') + "1.5" + std::string(70000, ' ') + "# far\r\n",
       Reloaded("  Double: x=1.5 # far\r\n")},
  };
  for (const Case& c : cases) EXPECT_EQ(Reloaded(c.Bytes), c.Saved) << c.Bytes.substr(0, 40);
  // Two of the files lead to a message: the one with odd bytes, which reads as an unknown command,
  // and the one whose 10 MiB line is cut to 200 characters.
  ASSERT_EQ(messages.Messages.size(), 2u);
  EXPECT_NE(messages.Messages[0].find(":\nno command, kept as written: 1 line\nline 1: Unknown command: "
                                      "\xff\xfe:\x80"),
            std::string::npos);
  EXPECT_NE(messages.Messages[1].find("line 1: more than 200 characters"), std::string::npos);
}

// A long file is read in stretches, on several threads: where one ends, between a CR
// and its LF too, makes no difference to the lines, to their numbers, to what is kept
// before them or to the line numbers told.
TEST_F(ProgramFile, ALongFileReadsAsItsPartsDo) {
  const std::string block = "# note\r\nLabel: a\r  Double: 1,5\n  Frobnicate: 1\r\n\r\n  -: text\r\n";
  constexpr int kLinesPerBlock = 6;
  constexpr int kBlocks = 1500;
  std::string blocks;
  for (int i = 0; i < kBlocks; ++i) blocks += block;
  const std::string saved_block = Reloaded(block);
  std::string saved_blocks;
  for (int i = 0; i < kBlocks; ++i) saved_blocks += saved_block;
  // Every place of the block comes to lie at every place where a stretch may end.
  for (std::size_t shift = 0; shift <= block.size(); ++shift) {
    const std::string first = "#" + std::string(shift, 'x') + "\r\n";
    messages.Messages.clear();
    TAllSteps steps{test::Machine().Commands()};
    steps.LoadFromText(first + blocks);
    // Stretches read on other threads are numbered where they stand, too; the levels
    // of the outline, gathered on several threads, are the lines' own.
    const std::vector<int> levels = steps.Levels();
    ASSERT_EQ(levels.size(), static_cast<std::size_t>(steps.Count()));
    for (int i = 0; i < steps.Count(); ++i) {
      ASSERT_EQ(steps.Line(i).Index, i) << shift;
      ASSERT_EQ(steps.Line(i).Step->Index, i) << shift;
      ASSERT_EQ(levels[static_cast<std::size_t>(i)], steps.Line(i).Step->GetLevel()) << shift << " " << i;
    }
    const std::string text = steps.FileText();
    const std::string expected = first + saved_blocks;
    // Where they part, not two texts of 90 000 bytes.
    const auto parted = std::mismatch(text.begin(), text.end(), expected.begin(), expected.end()).first - text.begin();
    ASSERT_TRUE(text == expected) << shift << ": from byte " << parted << ": "
                                  << text.substr(static_cast<std::size_t>(parted), 40);
    ASSERT_EQ(messages.Messages.size(), kBlocks + 1u) << shift;
    for (int i = 0; i < kBlocks; ++i)
      ASSERT_EQ(messages.Messages[static_cast<std::size_t>(i)],
                "Logic program file line " + std::to_string(4 + i * kLinesPerBlock) + ": \"1,5\" is taken as 15")
          << shift;
    EXPECT_NE(messages.Messages.back().find("kept as written: 1500 lines\nline 5: Unknown command: Frobnicate:1\n"
                                            "line 11: Unknown command: Frobnicate:1\n"),
              std::string::npos)
        << shift;
  }
}

TEST_F(ProgramFile, SaveOnlyWhenModified) {
  TAllSteps steps{test::Machine().Commands()};
  const std::string path = folder.Write("a.prg", "Label: a\r\n");
  steps.LoadFromFile(path);
  // Without changes a save succeeds but writes nothing, not even to a new name, and the steps keep
  // the name they were loaded from.
  EXPECT_TRUE(steps.SaveToFile(folder.Path("other.prg")));
  EXPECT_EQ(steps.FileName, path);
  EXPECT_EQ(access(folder.Path("other.prg").c_str(), F_OK), -1);

  DeleteLine(steps, 0);
  steps.SetModified();
  EXPECT_TRUE(steps.SaveToFile());
  EXPECT_FALSE(steps.Modified);
  // With its single label deleted the file is saved empty. It is neither left as it was nor
  // removed.
  EXPECT_EQ(folder.Read("a.prg"), "");
}

TEST_F(ProgramFile, FailedSaveKeepsTheOldFileAndTheChanges) {
  const std::string old_text = "Label:              a\r\n";
  const std::string path = folder.Write("a.prg", old_text);
  // A folder under the target's name makes the save fail in another way than a missing path does.
  mkdir(folder.Path("taken.prg").c_str(), 0755);
  for (const std::string& target : {folder.Path("no/such/folder.prg"), folder.Path("taken.prg")}) {
    messages.Messages.clear();
    TAllSteps steps{test::Machine().Commands()};
    steps.LoadFromFile(path);
    steps.SetModified();
    EXPECT_FALSE(steps.SaveToFile(target));
    // The flag must survive a failed save, or the next save would take the steps for unchanged and
    // write nothing.
    EXPECT_TRUE(steps.Modified);
    ASSERT_EQ(messages.Messages.size(), 1u);
    // Compares the beginning only, since the system's reason for the failure follows.
    EXPECT_EQ(messages.Messages[0].rfind("Logic program file: " + target + " can't be saved: ", 0), 0u)
        << messages.Messages[0];
  }
  EXPECT_EQ(folder.Read("a.prg"), old_text);
  struct stat info {};
  // The folder in the way must still be a folder, not replaced by the new file.
  EXPECT_EQ(stat(folder.Path("taken.prg").c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
}

// A large file's text is written piece by piece as it is made: a disk that fills up on
// the way fails the save as a whole.
TEST_F(ProgramFile, ASaveThatFillsTheDiskKeepsTheOldFileAndTheChanges) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "Label:              Begin" + std::to_string(i) + "\r\n";
  const std::string path = folder.Write("a.prg", text);
  TAllSteps steps{test::Machine().Commands()};
  steps.LoadFromFile(path);
  steps.SetModified();
  {
    const test::TFileSizeLimit limit(text.size() / 3);
    EXPECT_FALSE(steps.SaveToFile());
  }
  EXPECT_TRUE(steps.Modified);
  ASSERT_EQ(messages.Messages.size(), 1u);
  EXPECT_EQ(messages.Messages[0], "Logic program file: " + path + " can't be saved: File too large");
  EXPECT_EQ(folder.Read("a.prg"), text);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Root), {}), 1);
  EXPECT_TRUE(steps.SaveToFile());
  EXPECT_EQ(folder.Read("a.prg"), text);
}

TEST_F(ProgramFile, SaveKeepsPermissionsAndLinks) {
  const std::string path = folder.Write("real.prg", "Label: a\r\n");
  // Set with chmod so that the mode does not depend on the umask.
  chmod(path.c_str(), 0640);
  symlink(path.c_str(), folder.Path("link.prg").c_str());
  TAllSteps steps{test::Machine().Commands()};
  steps.LoadFromFile(folder.Path("link.prg"));
  // The temporary edit lasts to the end of the statement, so the text is set while the edit is
  // still open. Command 3 is Label, as the saved text shows.
  TLinesEdit(steps).InsertLine(0, 3).Step->SetParams("first");
  steps.SetModified();
  ASSERT_TRUE(steps.SaveToFile());
  struct stat info {};
  // lstat looks at the link itself. A save that put a new file in its place would leave a regular
  // file here and the old text in real.prg.
  ASSERT_EQ(lstat(folder.Path("link.prg").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(folder.Read("real.prg"), "Label:              first\r\nLabel:              a\r\n");
}

}  // namespace
}  // namespace sheetline
