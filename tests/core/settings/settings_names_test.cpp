/*
 * Checks the small rules by which settings are found and read: which file a short name means,
 * which root a registry path names, what an ini text keeps through writes, and how variables are
 * loaded from a section. The file tests work in the folders of a TSettingsWorkplace; the root and
 * ini document tests need no files at all. Most cases compare a plain input with the exact result.
 */
#include <gtest/gtest.h>

#include "core/platform/file_io.h"
#include "core/platform/program_identity.h"
#include "core/settings/ini_document.h"
#include "core/settings/macro_var_file.h"
#include "core/settings/registry_root.h"
#include "core/settings/settings_file_name.h"
#include "core/util/macro_vars.h"
#include "support/settings_workplace.h"

namespace sheetline {
namespace {

using test::TSettingsWorkplace;
using test::WriteText;

TEST(SettingsFileName, FollowsTheNameRule) {
  TSettingsWorkplace place;
  // Just these two files are there, so a name that resolves to the working folder was found, and
  // others fall back to the program's folder.
  WriteText(place.WorkFile("here.ini"), "");
  WriteText(place.WorkFile("sheetline.cfg"), "");
  const std::string work = place.Work + "/";
  const std::string prog = ProgramDir();
  // The extension is added only to a name without one. "here" becomes here.ini, is found in the
  // working folder and stays there; "HERE" is not found and goes to the program's folder, whether
  // or not a file is there.
  struct Case {
    std::string Name, Extension, Expected;
  } cases[] = {
      {"here", ".ini", work + "here.ini"},        // found in the working folder
      {"HERE", ".ini", prog + "HERE.ini"},        // file names are case-sensitive here
      {"there.txt", ".ini", prog + "there.txt"},  // an extension of its own is kept
      {"", ".ini", prog + "sheetline.ini"},       // the program's own file
      {".cfg", ".ini", work + "sheetline.cfg"},   // a leading dot is the extension
      {"-", ".ini", ""},                          // no file
      {"/etc/x", ".ini", "/etc/x"},               // a path is taken as it is
      {"sub/x", ".ini", "sub/x"},
  };
  for (const Case& c : cases) EXPECT_EQ(SettingsFileName(c.Name, c.Extension), c.Expected) << c.Name;

  // The name's own extension is replaced: station.bin gives station.ini. This comes after the
  // table, whose cases expect the name sheetline.
  SetProgramName("station.bin");
  EXPECT_EQ(SettingsFileName("", ".ini"), prog + "station.ini");
}

TEST(SettingsFileName, CanAppendOnlyToAFileThatIsThere) {
  TSettingsWorkplace place;
  WriteText(place.WorkFile("a.ini"), "x");
  EXPECT_TRUE(CanAppendFile(place.WorkFile("a.ini")));
  EXPECT_FALSE(CanAppendFile(place.WorkFile("missing.ini")));
  // A folder is no file to append to, though it exists.
  EXPECT_FALSE(CanAppendFile(place.Work));
  // Asking must not change the file.
  EXPECT_EQ(test::FileText(place.WorkFile("a.ini")), "x");
}

TEST(RegistryRoot, FirstElementNamesTheRoot) {
  struct Case {
    std::string Path;
    TRegistryRoot Root;
    std::string Rest;
  } cases[] = {
      {"", TRegistryRoot::CurrentUser, ""},
      {"HKEY_LOCAL_MACHINE\\software\\x", TRegistryRoot::LocalMachine, "software\\x"},
      {"\\HKLM\\software", TRegistryRoot::LocalMachine, "software"},
      {"HKCR\\a", TRegistryRoot::ClassesRoot, "a"},
      {"HKU\\a", TRegistryRoot::Users, "a"},
      {"HKCC\\a", TRegistryRoot::CurrentConfig, "a"},
      {"HKDD\\a", TRegistryRoot::DynData, "a"},
      {"Machine\\a", TRegistryRoot::LocalMachine, "a"},
      {"User\\a", TRegistryRoot::CurrentUser, "a"},
      {"Users\\a", TRegistryRoot::Users, "a"},
      {"HKLM", TRegistryRoot::CurrentUser, "HKLM"},                      // no separator: a key below the user
      {"hklm\\software", TRegistryRoot::CurrentUser, "hklm\\software"},  // names are case-sensitive
      {"software\\Vemla", TRegistryRoot::CurrentUser, "software\\Vemla"},
  };
  for (Case c : cases) {
    // RegistryRootOf cuts the root off the string it is given, so it gets a copy and c.Path stays
    // whole for the messages. "\HKLM\software" loses its leading backslash and its root and leaves
    // "software".
    std::string path = c.Path;
    EXPECT_EQ(RegistryRootOf(path), c.Root) << c.Path;
    EXPECT_EQ(path, c.Rest) << c.Path;
  }
}

// A user's notes stay where they were through every write: before the first section,
// between keys, and after the last key of the file.
TEST(IniDocument, CommentsSurviveWrites) {
  const std::string file =
      "; before the first section\n[Pos]\nA=1\n; between keys\nB=2\n\n; at the end\n;   and its second line\n";
  TIniDocument ini;
  std::string error;
  ASSERT_TRUE(ini.Parse(file, error));
  ini.WriteValue("Pos", "A", "5");
  ini.WriteValue("Pos", "C", "3");
  std::string text = ini.Text();
  // The first round checks the text after a change and a new key; the second checks it after one
  // more parse and write, where a note attached wrongly could move or be doubled.
  for (int round = 0; round < 2; ++round) {
    const std::size_t before = text.find("; before the first section");
    const std::size_t between = text.find("; between keys");
    const std::size_t end = text.find("; at the end\n;   and its second line\n");
    ASSERT_NE(before, std::string::npos) << text;
    ASSERT_NE(between, std::string::npos) << text;
    ASSERT_NE(end, std::string::npos) << text;
    EXPECT_LT(before, text.find("[Pos]"));
    EXPECT_LT(text.find("A=5"), between);
    EXPECT_LT(between, text.find("B=2"));
    // A new key goes in before the closing notes, not after them.
    EXPECT_LT(text.find("C=3"), end);
    EXPECT_EQ(text.find("; at the end"), text.rfind("; at the end")) << "written once";
    TIniDocument again;
    ASSERT_TRUE(again.Parse(text, error));
    again.WriteValue("Pos", "D", "4");
    text = again.Text();
  }
}

TEST(IniDocument, CaseInsensitiveAndKeepsComments) {
  TIniDocument ini;
  std::string error;
  ASSERT_TRUE(ini.Parse("; the station's settings\n[Pos]\n; where the editor was\nFormProg=1,2\nformprog=9\n", error));
  std::string value;
  ASSERT_TRUE(ini.ReadValue("POS", "FORMPROG", value));
  EXPECT_EQ(value, "1,2");  // the first of two lines counts
  // The section and key are matched whatever their case, and the file keeps its own spelling,
  // "[Pos]" and "FormProg".
  ini.WriteValue("pos", "FormProg", "3,4");
  ini.WriteValue("New", "Key", "two\nlines");
  const std::string text = ini.Text();
  EXPECT_NE(text.find("; the station's settings"), std::string::npos);
  EXPECT_NE(text.find("; where the editor was"), std::string::npos);
  EXPECT_NE(text.find("FormProg=3,4"), std::string::npos);
  TIniDocument again;
  ASSERT_TRUE(again.Parse(text, error));
  ASSERT_TRUE(again.ReadValue("new", "key", value));
  EXPECT_EQ(value, "two lines");  // a break would have made a line of its own
  // A value that begins with "<<<" must stay one plain line: if it took in the lines after it, the
  // key "After" would be lost.
  ini.WriteValue("S", "K", "<<<END");
  ini.WriteValue("S", "After", "kept");
  ASSERT_TRUE(again.Parse(ini.Text(), error));
  ASSERT_TRUE(again.ReadValue("S", "After", value));
  EXPECT_EQ(value, "kept");
}

// A name that stands twice, in another letter case too, takes its first line's value on every line.
TEST(MacroVars, LoadVarsTakesTheFirstLineAndDropsOneQuote) {
  TSettingsWorkplace place;
  // One leading quote, single or double, is dropped from a name: "'Q" becomes Q, while "''R" keeps
  // its second quote and becomes 'R.
  WriteText(place.WorkFile("vars.ini"),
            "[Other]\nA=no\n[Vars]\n\"%SUBKEY%=one\n'Q=two\n%X%=first\n%x%=second\n''R=three\n");
  TvMacroVarList vars;
  std::vector<std::string> changed;
  // Set before the load, so it sees each variable as it is set, in the order of the lines.
  vars.OnChange = [&](TvMacroVarList& list, int index) { changed.push_back(list.ValueAt(index)); };
  LoadVars(vars, place.WorkFile("vars.ini"), "vars");
  EXPECT_EQ(vars.ValueOf("%SUBKEY%"), "one");
  EXPECT_EQ(vars.ValueOf("Q"), "two");
  EXPECT_EQ(vars.ValueOf("%X%"), "first");
  EXPECT_EQ(vars.ValueOf("%x%"), "first");
  EXPECT_EQ(vars.ValueOf("'R"), "three");
  // A stands in another section and must not be loaded.
  EXPECT_EQ(vars.IndexOfVar("A"), -1);
  // Five lines in the section make five changes. The line "%x%=second" makes one too, but with
  // "first", since its value is looked up by name and the first match counts.
  EXPECT_EQ(changed, (std::vector<std::string>{"one", "two", "first", "first", "three"}));
}

}  // namespace
}  // namespace sheetline
