// sheetline-run at the edges of what its process allows: more programs than the files it
// may open leave room for.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace sheetline
