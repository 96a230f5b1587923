#include "ui/editor/prog_editor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "core/engine/runtime/step_program.h"
#include "core/engine/steps/available_steps.h"
#include "core/engine/steps/step_double.h"
#include "core/station/command_table.h"
#include "support/program_runner.h"
#include "support/scripted_dialogs.h"
#include "support/settings_workplace.h"
#include "support/temp_folder.h"
#include "support/test_machine.h"
#include "core/station/breakpoint_store.h"
#include "ui/editor/parameter_rows.h"

namespace sheetline {
namespace {

// A value typed for a parameter, as its keypad sets it.
void OperatorSets(TOneProgStep& line, double value) { dynamic_cast<TStepDouble&>(*line.Step).StepNumber.Set(value); }

using test::Eventually;
using test::TCollectedMessages;
using test::TScriptedDialogs;

int Command(const char* keyword) { return test::Machine().Commands().IndexOfKeyword(keyword); }

// The editor on a program file of the test's own: a counting program, a label and a
// few lines to select.
class ProgEditor : public testing::Test {
 public:
  void SetUp() override {
    File = Folder.Write("lines.prg",
                        "Program: Count start Loop, 1\n"
                        "Label: Loop\n"
                        "  Calc: p n? + 1\n"
                        "  Goto: Loop\n"
                        "  Double: n?=0\n"
                        "Label: AutoAddEnd\n"
                        "  Double: tail=1\n");
    MakeEditor();
    Editor->Load(File);
  }
  // A document of its own, as a station starting again has, and its editor.
  void MakeEditor() {
    Editor.reset();
    Document = std::make_unique<TProgramDocument>(std::make_shared<TAllSteps>(test::Machine().Commands()));
    Editor = std::make_unique<TProgEditor>(*Document, Outline);
  }

  std::vector<std::string> Keywords() const {
    std::vector<std::string> keywords;
    for (int i = 0; i < Editor->Steps().Count() - 1; ++i) keywords.push_back(Editor->Steps().Line(i).GetKeyword());
    return keywords;
  }
  double Counted() { return Editor->Steps().Line(4).Step->GetValue(); }

  test::TSettingsWorkplace Place;
  test::TTempFolder Folder;
  std::string File;
  TProgOutline Outline;
  std::unique_ptr<TProgramDocument> Document;
  std::unique_ptr<TProgEditor> Editor;
};

TEST_F(ProgEditor, InsertingAProgramBringsItsCommentAndRepeatAboveTheSelection) {
  TScriptedDialogs dialogs(Editor->Steps());
  dialogs.Answers = {{.Name = "Feed"}};
  Outline.SelectIndex(5);
  ASSERT_TRUE(Editor->InsertCommand(Command("Program")));
  EXPECT_EQ(Keywords(), (std::vector<std::string>{"Program", "Label", "Calc", "Goto", "Double", "--", "Program",
                                                  "Repeat", "Label", "Double"}));
  EXPECT_EQ(Editor->Steps().Line(6).Step->Id, "Feed");
  EXPECT_EQ(Outline.SelectedIndex(), 8);  // still on the line that was selected
  EXPECT_EQ(Editor->CurrentLine().GetKeyword(), "Label");
  EXPECT_TRUE(Editor->Steps().IsHalted());
  EXPECT_TRUE(Editor->SaveEnabled());
  EXPECT_EQ(Outline.Tree().ItemCount(), Editor->Steps().Count());
}

TEST_F(ProgEditor, ACancelledInsertChangesNothingAndHoldsNothing) {
  TScriptedDialogs dialogs(Editor->Steps());
  dialogs.Answers = {{.Cancel = true}};
  Outline.SelectIndex(2);
  EXPECT_FALSE(Editor->InsertCommand(Command("Label")));
  EXPECT_FALSE(Editor->InsertCommand(-1));
  EXPECT_EQ(Keywords().size(), 7u);
  EXPECT_FALSE(Editor->Steps().IsHalted());
  EXPECT_FALSE(Editor->SaveEnabled());
  const double counted = Counted();
  EXPECT_TRUE(Eventually([&] { return Counted() > counted; }));
}

// "<=" with the comment command turns a jump into a comment that keeps it, and back.
TEST_F(ProgEditor, ReplacingWithTheCommentCommandAndBack) {
  Outline.SelectIndex(3);
  Editor->ReplaceCommand(Command("-"));
  EXPECT_EQ(Editor->Steps().Line(3).GetText(), "- Goto::Loop");
  EXPECT_TRUE(Editor->Steps().IsHalted());
  Editor->ReplaceCommand(Command("-"));
  EXPECT_EQ(Editor->Steps().Line(3).GetText(), "Goto Loop");
  const std::optional<TProgEditor::TPanels> panels = Editor->Panels();
  ASSERT_TRUE(panels);
  EXPECT_EQ(panels->CommandIndex, Command("Goto"));
  EXPECT_EQ(panels->Row, "4");  // counted from 1, as the file's lines and the check count
}

TEST_F(ProgEditor, DeleteAsksFirstAndNeverTakesTheEndMarker) {
  TCollectedMessages messages;
  messages.Answers = {false, true, true};
  Outline.SelectIndex(6);
  EXPECT_FALSE(Editor->DeleteSelected());  // Cancel
  EXPECT_FALSE(Editor->Steps().IsHalted());
  EXPECT_TRUE(Editor->DeleteSelected());
  EXPECT_EQ(Keywords().size(), 6u);
  Outline.SelectIndex(Editor->Steps().Count() - 1);
  EXPECT_FALSE(Editor->DeleteSelected());  // the end marker: held, nothing deleted
  EXPECT_TRUE(Editor->Steps().IsHalted());
  EXPECT_EQ(Keywords().size(), 6u);
  EXPECT_FALSE(Editor->Panels());  // the end marker leaves the panels as they are
  EXPECT_EQ(messages.Messages, std::vector<std::string>(3, "Program: Sure to delete item"));
}

// The operator answers a step's dialog while the programs run on; only the confirmed
// answer holds them.
TEST_F(ProgEditor, ProgramsRunWhileAStepsDialogIsOpen) {
  class TSlowAnswer : public TScriptedDialogs {
   public:
    explicit TSlowAnswer(ProgEditor& test) : TScriptedDialogs(test.Editor->Steps()), Test(test) {}
    bool AskNumber(const std::string& prompt, double& value, int decimals, double lowest, double highest) override {
      const double counted = Test.Counted();
      EXPECT_TRUE(Eventually([&] { return Test.Counted() > counted + 10; }));
      EXPECT_FALSE(Test.Editor->Steps().IsHalted());
      return TScriptedDialogs::AskNumber(prompt, value, decimals, lowest, highest);
    }
    ProgEditor& Test;
  } dialogs(*this);
  dialogs.Answers = {{.Cancel = true}, {.Number = 2.5}};
  Outline.SelectIndex(6);
  EXPECT_FALSE(Editor->EditSelected());
  EXPECT_FALSE(Editor->Steps().IsHalted());
  EXPECT_TRUE(Editor->EditSelected());
  EXPECT_TRUE(Editor->Steps().IsHalted());
  EXPECT_EQ(Editor->Steps().Line(6).Step->GetValue(), 2.5);
  EXPECT_EQ(Outline.Tree().TextOf(7), "Double 2.5000");
  dialogs.Answers = {{.Text = "the rest", .Id = "rest?"}};
  EXPECT_TRUE(Editor->EditComment());
  EXPECT_EQ(Editor->Panels()->Comment, "rest?= the rest");
}

TEST_F(ProgEditor, ProgramsByName) {
  TCollectedMessages messages;
  EXPECT_FALSE(Editor->StartProgram("Loop", TProgEditor::TAutoAdd::Grayed));
  EXPECT_FALSE(Editor->StartProgram("Missing", TProgEditor::TAutoAdd::Unchecked));
  EXPECT_FALSE(Editor->StartProgram("Missing", TProgEditor::TAutoAdd::Grayed));
  EXPECT_EQ(messages.Messages, (std::vector<std::string>{"Step Loop is not a program!", "Program Missing not found!"}));
  EXPECT_EQ(Keywords().size(), 7u);
  EXPECT_TRUE(Editor->StopProgram("Count", TProgEditor::TAutoAdd::Unchecked));
  EXPECT_TRUE(Eventually([&] { return !Editor->Steps().FindProgram("Count")->IsRunning(); }));
  EXPECT_TRUE(Editor->StartProgram("Count", TProgEditor::TAutoAdd::Unchecked));
  EXPECT_TRUE(Eventually([&] { return Editor->Steps().FindProgram("Count")->IsRunning(); }));

  // Checked and Yes: added before "AutoAddEnd", and still not started by this call.
  messages.Messages.clear();
  messages.Answers = {true};
  EXPECT_FALSE(Editor->StartProgram("Feed", TProgEditor::TAutoAdd::Checked));
  EXPECT_EQ(messages.Messages, std::vector<std::string>{"Program: Program Feed not found!\n\rAdd program?"});
  EXPECT_EQ(Keywords(), (std::vector<std::string>{"Program", "Label", "Calc", "Goto", "Double", "--", "Program",
                                                  "Repeat", "Label", "Double"}));
  EXPECT_EQ(Editor->Steps().Line(6).GetText(), "Program Feed start Pause, 100");
}

TEST_F(ProgEditor, AnAddedProgramGoesBeforeTheEndMarkerWithoutAutoAddEnd) {
  Editor->AddProgram("Feed", -1);
  EXPECT_EQ(Editor->Steps().Line(Editor->Steps().Count() - 3).Step->Id, "Feed");
  EXPECT_EQ(Editor->Steps().Line(Editor->Steps().Count() - 2).GetKeyword(), "Repeat");
}

// Saving: written at once after the parameters changed; a file that can't be written
// keeps the old file and the edits, and "S&ave" stays on.
TEST_F(ProgEditor, Saving) {
  TCollectedMessages messages;
  Outline.SelectIndex(6);
  OperatorSets(Editor->Steps().Line(6), 42);  // one the program does not count
  Editor->ParametersChanged();
  EXPECT_FALSE(Editor->SaveEnabled());
  EXPECT_NE(test::FileText(File).find("tail=42"), std::string::npos);
  // What a program counts in a parameter is its running value: the file keeps the
  // operator's, so the next start begins where this one began.
  Editor->Steps().Line(6).Step->SetValue(3);
  Editor->Steps().SetModified();
  ASSERT_TRUE(Editor->Save());
  EXPECT_NE(test::FileText(File).find("tail=42"), std::string::npos);
  EXPECT_EQ(Editor->Steps().Line(6).Step->GetValue(), 3);
  EXPECT_EQ(Outline.SelectedIndex(), 6);

  // A folder where the file was: no one, not even root, writes the file there.
  Outline.SelectIndex(3);
  Editor->ReplaceCommand(Command("-"));
  const std::string moved = Folder.Path("moved.prg");
  ASSERT_EQ(::rename(File.c_str(), moved.c_str()), 0);
  ASSERT_EQ(::mkdir(File.c_str(), 0755), 0);
  EXPECT_FALSE(Editor->Save());
  EXPECT_TRUE(Editor->SaveEnabled());
  ASSERT_EQ(messages.Messages.size(), 1u);
  EXPECT_EQ(messages.Messages[0].rfind("Logic program file: " + File + " can't be saved", 0), 0u);
  ASSERT_EQ(::rmdir(File.c_str()), 0);
  EXPECT_TRUE(Editor->Save());
  EXPECT_NE(test::FileText(File).find("Goto::Loop"), std::string::npos);
}

// A file whose lines were longer than a line keeps: the automatic saves pass it by,
// "S&ave" asks first, and the end puts the changes beside it.
TEST_F(ProgEditor, AFileReadInPartIsWrittenOnlyWithTheOperatorsWord) {
  TCollectedMessages messages;
  const std::string text = "  -: " + std::string(300, 'x') + "\r\n  Double: tail=1\r\n";
  for (const bool agreed : {false, true}) {
    const std::string path = Folder.Write("cut.prg", text);
    MakeEditor();
    Editor->Load(path);
    OperatorSets(Editor->Steps().Line(1), 42);
    Editor->ParametersChanged();
    EXPECT_EQ(test::FileText(path), text);
    messages.Answers = {agreed};
    EXPECT_EQ(Editor->SaveAsked(), agreed);
    EXPECT_EQ(test::FileText(path) == text, !agreed);
    const std::string failed = Document->SaveAtEnd();
    EXPECT_EQ(failed.empty(), agreed);
    EXPECT_EQ(std::filesystem::exists(path + ".unsaved"), !agreed) << failed;
    if (!agreed) {
      EXPECT_NE(test::FileText(path + ".unsaved").find("tail=42"), std::string::npos);
    }
    std::filesystem::remove(path + ".unsaved");
  }
}

// Breakpoints live in the settings, under the program file's name, as rows of the file
// as it is on disk; the file itself never holds them.
TEST_F(ProgEditor, BreakpointsAreKeptWithTheFileInTheSettings) {
  const std::string text = test::FileText(File);
  Editor->Steps().SetBreakpoint(3, true);
  Editor->Steps().SetBreakpoint(6, true);
  EXPECT_EQ(ReadBreakpoints(File), (std::vector<int>{3, 6}));
  EXPECT_TRUE(ReadBreakpoints(Folder.Path("other.prg")).empty());

  // The deleted line takes its breakpoint along; one set on unsaved lines is kept at
  // once as the file's rows, which follow when the file is written.
  TCollectedMessages messages;
  messages.Answers = {true};
  Outline.SelectIndex(3);
  ASSERT_TRUE(Editor->DeleteSelected());
  Editor->Steps().SetBreakpoint(1, true);
  EXPECT_EQ(ReadBreakpoints(File), (std::vector<int>{1, 6}));
  EXPECT_TRUE(Editor->SaveEnabled());
  ASSERT_TRUE(Editor->Save());
  EXPECT_EQ(ReadBreakpoints(File), (std::vector<int>{1, 5}));
  EXPECT_EQ(test::FileText(File).find("Breakpoint"), std::string::npos);
  EXPECT_NE(test::FileText(File), text);

  MakeEditor();
  Editor->Load(File);
  EXPECT_EQ(Editor->Steps().Breakpoints(), (std::vector<int>{1, 5}));
}

// Every edit of the editor and the windows it opens is undone and redone to the very
// text it had; "S&ave" follows whether the lines are the file's.
TEST_F(ProgEditor, EveryEditIsUndoneAndRedone) {
  // No program that counts: the text stands still between the edits.
  const std::string quiet = Folder.Write("quiet.prg",
                                         "# kept notes\r\n"
                                         "Label: Loop\r\n"
                                         "  Calc: p n? + 1\r\n"
                                         "  Goto: Loop\r\n"
                                         "  Double: n?=0.5 # the count\r\n"
                                         "Label: AutoAddEnd\r\n"
                                         "  Double: tail?=1\r\n");
  struct Case {
    const char* name;
    std::function<void(TProgEditor&)> edit;
    // Written at once, as the parameters are: undone, the lines differ from the file.
    bool saved = false;
  };
  TScriptedDialogs dialogs(Editor->Steps());
  TCollectedMessages messages;
  const std::vector<Case> cases = {
      {"insert",
       [&](TProgEditor& editor) {
         dialogs.Answers = {{.Name = "Feed"}};
         editor.Outline().SelectIndex(2);
         editor.InsertCommand(Command("Program"));
       }},
      {"replace",
       [](TProgEditor& editor) {
         editor.Outline().SelectIndex(2);
         editor.ReplaceCommand(Command("-"));
       }},
      {"edit",
       [&](TProgEditor& editor) {
         dialogs.Answers = {{.Number = 1.0 / 3.0}};
         editor.Outline().SelectIndex(3);
         editor.EditSelected();
       }},
      {"comment and id",
       [&](TProgEditor& editor) {
         dialogs.Answers = {{.Text = "counted", .Id = "m?"}};
         editor.Outline().SelectIndex(1);
         editor.EditComment();
       }},
      {"delete the line after the notes",
       [&](TProgEditor& editor) {
         messages.Answers = {true};
         editor.Outline().SelectIndex(0);
         editor.DeleteSelected();
       }},
      {"parameter value",
       [&](TProgEditor& editor) {
         dialogs.Answers = {{.Number = 7}};
         std::vector<TParameterRow> rows = ParameterRows(editor.Steps());
         EditParameterValue(editor.Steps(), rows.back());
         editor.ParametersChanged();
       },
       true},
      {"AutoAdd's program",
       [](TProgEditor& editor) { editor.AddProgram("Feed", editor.Steps().FindId("AutoAddEnd", true)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editor->Load(quiet);
    const std::string before = Editor->Steps().FileText();
    EXPECT_FALSE(Editor->SaveEnabled());
    EXPECT_FALSE(Editor->History().CanUndo());
    c.edit(*Editor);
    const std::string after = Editor->Steps().FileText();
    ASSERT_NE(after, before);
    EXPECT_EQ(Editor->SaveEnabled(), !c.saved);
    for (int round = 0; round < 2; ++round) {
      ASSERT_TRUE(Editor->Undo());
      EXPECT_EQ(Editor->Steps().FileText(), before);
      EXPECT_EQ(Editor->SaveEnabled(), c.saved);
      EXPECT_TRUE(Editor->Steps().IsHalted()) << "held as by every edit";
      EXPECT_FALSE(Editor->Undo());
      ASSERT_TRUE(Editor->Redo());
      EXPECT_EQ(Editor->Steps().FileText(), after);
      EXPECT_FALSE(Editor->Redo());
    }
    EXPECT_EQ(Outline.Tree().ItemCount(), Editor->Steps().Count());
    Editor->Run();
  }
}

// Undone to the text that was saved, there is nothing to save; an edit after an undo
// ends the redo.
TEST_F(ProgEditor, SaveFollowsTheHistory) {
  Outline.SelectIndex(3);
  Editor->ReplaceCommand(Command("-"));
  Editor->ReplaceCommand(Command("Wait"));
  ASSERT_TRUE(Editor->Save());
  EXPECT_FALSE(Editor->SaveEnabled());
  ASSERT_TRUE(Editor->Undo());
  EXPECT_TRUE(Editor->SaveEnabled());
  EXPECT_EQ(Editor->History().UndoWhat(), "Replace command");
  ASSERT_TRUE(Editor->Redo());
  EXPECT_FALSE(Editor->SaveEnabled());
  ASSERT_TRUE(Editor->Undo());
  Editor->ReplaceCommand(Command("Goto"));
  EXPECT_FALSE(Editor->History().CanRedo());
  EXPECT_TRUE(Editor->SaveEnabled());
  EXPECT_EQ(Editor->History().Count(), 2);
  // A file read: nothing to undo.
  Editor->Load(File);
  EXPECT_FALSE(Editor->History().CanUndo());
}

// The check follows the lines: a finding goes with the line that made it and comes
// back with its undo; a number read as something else is told until the line is edited.
TEST_F(ProgEditor, FindingsFollowTheLines) {
  TScriptedDialogs dialogs(Editor->Steps());
  TCollectedMessages messages;
  Editor->Load(Folder.Write("mistakes.prg",
                            "Label: Loop\n"
                            "  Calc: p missing? + 1\n"
                            "  Goto: Loop\n"
                            "  Double: x?=1,5\n"));
  const auto texts = [&](int line) {
    std::vector<std::string> found;
    for (const TProgramFinding& finding : Editor->FindingsAt(line)) found.push_back(finding.Text());
    return found;
  };
  EXPECT_EQ(texts(1), std::vector<std::string>{"parameter \"missing?\" is defined nowhere"});
  EXPECT_EQ(texts(3), std::vector<std::string>{"\"1,5\" is taken as 15"});
  EXPECT_EQ(Editor->Findings().size(), 2u);
  messages.Answers = {true};
  Outline.SelectIndex(1);
  ASSERT_TRUE(Editor->DeleteSelected());
  EXPECT_TRUE(texts(1).empty());
  EXPECT_EQ(texts(2).size(), 1u) << "the note moved up with its line";
  dialogs.Answers = {{.Number = 2}};
  Outline.SelectIndex(2);
  ASSERT_TRUE(Editor->EditSelected());
  EXPECT_TRUE(Editor->Findings().empty());
  ASSERT_TRUE(Editor->Undo());
  ASSERT_TRUE(Editor->Undo());
  EXPECT_EQ(texts(1), std::vector<std::string>{"parameter \"missing?\" is defined nowhere"});

  // Left to the window, the check runs when it says; the findings move meanwhile.
  int due = 0;
  Editor->OnCheckDue = [&] { ++due; };
  messages.Answers = {true};
  Outline.SelectIndex(0);
  ASSERT_TRUE(Editor->DeleteSelected());
  EXPECT_EQ(due, 1);
  EXPECT_EQ(texts(0), std::vector<std::string>{"parameter \"missing?\" is defined nowhere"});
  EXPECT_TRUE(texts(1).empty());
  Editor->CheckNow();
  EXPECT_EQ(texts(1), std::vector<std::string>{"label \"Loop\" is not in the file"});
  Editor->OnCheckDue = nullptr;
}

// The file named in the settings, else the settings file's own name with ".prg", its
// letter case kept.
TEST(ProgEditorFile, NamedInTheSettings) {
  test::TSettingsWorkplace place;
  test::WriteText(place.WorkFile("sheetline.ini"), "[Other]\nPrgFileName=no.prg\n");
  EXPECT_EQ(TProgramDocument::ChosenFileName(), place.WorkFile("sheetline.prg"));
  test::WriteText(place.WorkFile("sheetline.ini"), "[Logic Programs]\nPrgFileName= Lines/Press.prg \n");
  EXPECT_EQ(TProgramDocument::ChosenFileName(), "Lines/Press.prg");
}

TEST_F(ProgEditor, WhichLineToGo) {
  TScriptedDialogs dialogs(Editor->Steps());
  // The file's lines, counted from 1.
  dialogs.Answers = {{.Number = 3.6}, {.Cancel = true}};
  EXPECT_TRUE(Editor->AskRow());
  EXPECT_EQ(Outline.SelectedIndex(), 3);
  EXPECT_FALSE(Editor->AskRow());
  EXPECT_EQ(Outline.SelectedIndex(), 3);
  EXPECT_EQ(dialogs.Asked, (std::vector<std::string>(2, "Which line to go? [0 decimals, 1 .. 8]")));
}

}  // namespace
}  // namespace sheetline
