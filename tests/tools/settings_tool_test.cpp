/*
 * Runs the settings program through the shell as a user would and checks its output, its exit
 * status and the files it leaves. Every test has its own workplace, and each command is a new
 * process, so what one command stores reaches the next only through the workplace's files. That
 * makes the order of the commands within a test matter.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_command.h"
#include "support/settings_workplace.h"

namespace sheetline {
namespace {

using test::FileText;
using test::TSettingsWorkplace;
using test::WriteText;

using TRun = test::TCommandRun;

// sheetline-settings run from the workplace's program folder (so that the ini file
// beside the program is the workplace's, not the build's), in its working folder, with
// its registry folders.
class TSettingsTool {
 public:
  TSettingsTool() : Path(Place.ProgFile("sheetline-settings")) { std::filesystem::copy_file(SHEETLINE_SETTINGS, Path); }

  // Standard error is joined to the output, so an expected empty Out also means that no message
  // was printed.
  TRun operator()(const std::string& arguments) const { return test::RunCommand(Path + " " + arguments + " 2>&1"); }

  // Must stay declared before Path: members are initialized in this order, and Path is computed
  // from Place.
  TSettingsWorkplace Place;
  const std::string Path;
};

TEST(SettingsTool, GetSetAndSources) {
  const TSettingsTool settings;
  const TSettingsWorkplace& place = settings.Place;
  const std::string beside = place.ProgFile("sheetline.ini");
  EXPECT_EQ(settings("sources").Out,
            "registry\tHKEY_CURRENT_USER\\software\\Vemla\\sheetline\t-\tmissing\n"
            "ini\t" +
                place.WorkFile("sheetline.ini") +
                "\tn\tmissing\n"
                "registry\tHKEY_LOCAL_MACHINE\\software\\Vemla\\sheetline\t-\tmissing\n"
                "ini\t" +
                beside + "\t-\tmissing\n");

  // The cases run in order on one store. Pos FormProg is missing until the set, so the first get
  // exits 1, while the second prints the default it was given and exits 0. After the set, the key
  // is found in lower case too, but not in the machine's registry alone (order M) nor under
  // another program name.
  struct Case {
    std::string Arguments, Out;
    int Status;
  } cases[] = {
      {"get Pos FormProg", "", 1},
      {"get Pos FormProg 0,0", "0,0\n", 0},
      {"set Pos FormProg '1,2,3,4'", "", 0},
      {"get pos formprog", "1,2,3,4\n", 0},
      {"get --order M Pos FormProg", "", 1},
      {"set --order - Pos X 1", "", 0},
      {"get Pos X", "", 1},
      {"get --progname other Pos FormProg", "", 1},
  };
  for (const Case& c : cases) {
    const TRun run = settings(c.Arguments);
    EXPECT_EQ(run.Out, c.Out) << c.Arguments;
    EXPECT_EQ(run.Status, c.Status) << c.Arguments;
  }
  // The whole file is compared, so this also shows that the set of X with order "-" left nothing
  // here although it exited 0.
  EXPECT_EQ(FileText(place.UserStore()), "[software\\Vemla\\sheetline\\Pos]\nFormProg=1,2,3,4\n");
  // Wrong usage exits 2, which keeps it apart from the 1 of a value that was not found.
  for (const char* bad : {"", "get Pos", "set Pos K", "frobnicate", "--order", "--bogus get S K"})
    EXPECT_EQ(settings(bad).Status, 2) << bad;
}

// A set that stores nothing says so and exits 1: here the machine's registry folder
// would have to be made inside a file.
TEST(SettingsTool, ASetThatStoresNothingFails) {
  const TSettingsTool settings;
  const TSettingsWorkplace& place = settings.Place;
  // A regular file by this name makes it impossible to create the folder "a-file/registry" below
  // it.
  WriteText(place.WorkFile("a-file"), "");
  // The command is built by hand because the variable has to stand before the program's path,
  // where the shell sets it for this one run.
  const TRun run = test::RunCommand("SHEETLINE_MACHINE_REGISTRY=" + place.WorkFile("a-file") + "/registry " +
                                    settings.Path + " set --order M Pos K 1 2>&1");
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Out.find("nothing was stored: no source of the order 'M' could take the value"), std::string::npos)
      << run.Out;
}

TEST(SettingsTool, FollowsViniLikeTheStation) {
  const TSettingsTool settings;
  const TSettingsWorkplace& place = settings.Place;
  // WriteAll makes one set write to several sources, and %COMPANY% changes the company part of the
  // registry keys; the checks below see both.
  WriteText(place.WorkFile("vini.ini"), "[IniReadOrder]\nWriteAll=1\n[IniReadOrderVars]\n%COMPANY%=Acme\n");
  WriteText(place.WorkFile("sheetline.ini"), "; kept\n[S]\nK=old\n");
  ASSERT_EQ(settings("set S K new").Status, 0);
  // The comment stays; blank lines between sections are SimpleIni's.
  EXPECT_EQ(FileText(place.WorkFile("sheetline.ini")), "; kept\n\n\n[S]\nK=new\n");
  // The same single set has also reached the user's and the machine's registry, under the new
  // company.
  EXPECT_NE(FileText(place.UserStore()).find("[software\\Acme\\sheetline\\S]\nK=new"), std::string::npos);
  EXPECT_NE(FileText(place.MachineStore()).find("[software\\Acme\\sheetline\\S]\nK=new"), std::string::npos);
  // Order L leaves out the user's registry. The program name changes both the ini file names and
  // the last part of the key, so press.ini is missing although sheetline.ini was just written.
  EXPECT_EQ(settings("sources --order L --progname press").Out,
            "ini\t" + place.WorkFile("press.ini") +
                "\tn\tmissing\n"
                "registry\tHKEY_LOCAL_MACHINE\\software\\Acme\\press\t-\tmissing\n"
                "ini\t" +
                place.ProgFile("press.ini") + "\t-\tmissing\n");
}

}  // namespace
}  // namespace sheetline
