// sheetline-run at the edges of what its process and its files allow: more programs than
// the files it may open leave room for, and a record that can't be written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "support/run_command.h"
#include "support/temp_folder.h"

namespace sheetline {
namespace {

using test::FileText;
using test::RunCommand;
using test::TTempFolder;

// The parameters the run printed at the end that hold `value`.
int ParamsAt(const std::string& out, const std::string& value) {
  std::istringstream lines(out);
  int found = 0;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("param\t", 0) == 0 && line.ends_with("\t" + value)) ++found;
  return found;
}

// Under a soft limit of 64 open files and a hard one of 200, which the station raises
// it to: each program holds two at most and 64 stay for the files, so 68 of the 150
// programs run and the others are refused, told once with the count.
TEST(RunLimits, ProgramsBeyondTheFilesTheProcessMayOpenAreRefusedAndTheOthersRun) {
  TTempFolder folder;
  std::string text;
  for (int i = 0; i < 150; ++i) {
    const std::string n = std::to_string(i);
    text += "Program: P" + n + " start L" + n + ", 10\nLabel: L" + n + "\n  Calc: p c" + n + "? + 1.0000\n  Pause:\n" +
            "  Double: c" + n + "?=0\n";
  }
  const std::string file = folder.Write("many.prg", text);
  const test::TCommandRun run = RunCommand("prlimit --nofile=64:200 " SHEETLINE_RUN " --for 1000 --params '" + file +
                                           "' 2>'" + folder.Path("err") + "'");
  const std::string err = FileText(folder.Path("err"));
  EXPECT_EQ(run.Status, 0) << err;
  EXPECT_EQ(ParamsAt(run.Out, "1.0000"), 68) << run.Out;
  EXPECT_EQ(ParamsAt(run.Out, "0.0000"), 150 - 68);
  EXPECT_EQ(err,
            "Program P68 not started, nor the programs started after it: 68 programs run, the most that the limit "
            "of 200 open files allows (2 for each, 64 kept for the station's files and links); the station raises "
            "its limit to the hard one, which its service's LimitNOFILE or ulimit -Hn sets\n");
}

// A record that can't be written is told before anything runs, with its path; one that
// fails only at the end (its folder gone during the run) loses nothing else the run
// prints.
TEST(RunLimits, ARecordThatCantBeWrittenIsToldAtTheStartAndLosesNothingElse) {
  TTempFolder folder;
  const std::string program = folder.Write(
      "wait.prg", "Program: P start L, 1\nLabel: L\n  Calc: p n? + 1.0000\n  Wait: 0.001\n  Goto: L\n  Double: n?=0\n");
  const std::string read_only = folder.Write("read-only.csv", "");
  ASSERT_EQ(::chmod(read_only.c_str(), 0444), 0);
  std::filesystem::create_directory(folder.Path("folder.csv"));
  struct Case {
    std::string Record;
    std::string Reason;
  };
  const Case cases[] = {
      {folder.Path("no-such/run.csv"), "No such file or directory"},
      {folder.Path("folder.csv"), "it is a folder, not a file"},
      {read_only, "the file is read-only"},
  };
  for (const Case& c : cases) {
    const test::TCommandRun run = RunCommand(SHEETLINE_RUN " --for 100 --params --bits --record '" + c.Record + "' '" +
                                             program + "' 2>'" + folder.Path("err") + "'");
    EXPECT_EQ(run.Status, 1) << c.Record;
    EXPECT_EQ(run.Out, "") << c.Record;
    EXPECT_EQ(FileText(folder.Path("err")),
              "sheetline-run: the record can't be written to " + c.Record + ": " + c.Reason + "\n");
  }

  const std::string gone = folder.Path("gone");
  std::filesystem::create_directory(gone);
  const test::TCommandRun run = RunCommand(
      "cd '" + folder.Root + "' && " SHEETLINE_RUN " --for 2000 --trace --params --bits --record gone/run.csv '" +
      program + "' >out 2>err & pid=$!; until [ -s '" + folder.Path("out") + "' ]; do sleep 0.02; done; rm -r '" +
      gone + "'; wait $pid; echo status=$?");
  EXPECT_EQ(run.Out, "status=1\n");
  const std::string out = FileText(folder.Path("out"));
  EXPECT_EQ(ParamsAt(out, "0.0000"), 0) << out.substr(out.size() - std::min<std::size_t>(out.size(), 400));
  EXPECT_NE(out.find("\nparam\tn?\t"), std::string::npos);
  EXPECT_NE(out.find("\nbit\t47\t0\t"), std::string::npos);
  EXPECT_EQ(FileText(folder.Path("err")),
            "sheetline-run: the record can't be written to gone/run.csv: No such file or directory\n");
}

}  // namespace
}  // namespace sheetline
