// Runs sheetline-run on every program file under tests/programs and compares what it
// prints with the expected files beside it: NAME.dump (--dump), NAME.list (--list)
// and NAME.messages (standard error, for either); and NAME.run, what the programs
// post and leave in their parameters when run with the options on the file's first
// line ("# run: OPTIONS", %DIR% standing for this folder), the times taken out, on the
// compiled lines and step by step.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "support/run_command.h"
#include "support/settings_workplace.h"
#include "support/temp_folder.h"
#include "support/vcd_reader.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) { return sheetline::test::FileText(path.string()); }

struct TRun {
  std::string Out;
  std::string Err;
  int Status = -1;
};

TRun RunTool(const std::string& options, const fs::path& file) {
  const fs::path err = fs::temp_directory_path() / ("sheetline-golden-" + std::to_string(::getpid()) + ".err");
  const std::string command =
      std::string(SHEETLINE_RUN) + " " + options + " '" + file.string() + "' 2>'" + err.string() + "'";
  const sheetline::test::TCommandRun output = sheetline::test::RunCommand(command);
  TRun run{.Out = output.Out, .Status = output.Status};
  run.Err = ReadFile(err);
  fs::remove(err);
  // Messages name the file as it was given: the expectations name it without its folder.
  const std::string folder = file.parent_path().string() + "/";
  for (std::size_t at; (at = run.Err.find(folder)) != std::string::npos;) run.Err.erase(at, folder.size());
  return run;
}

// The program files that have expectations of that kind beside them.
std::vector<std::string> ProgramFiles(const std::string& expected_extension) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(PROGRAMS_DIR))
    if (entry.path().extension() == ".prg" && fs::exists(fs::path(entry.path()).replace_extension(expected_extension)))
      names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string TestName(const testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// "post MS ID NAME W L" without its MS: when a message comes depends on the machine.
std::string WithoutTimes(const std::string& output) {
  std::istringstream lines(output);
  std::string result;
  for (std::string line; std::getline(lines, line);) {
    for (const char* timed : {"post\t", "out\t"}) {
      const std::size_t after = std::string(timed).size();
      if (line.rfind(timed, 0) == 0) line.erase(after, line.find('\t', after) - after + 1);
    }
    result += line + "\n";
  }
  return result;
}

class GoldenFiles : public testing::TestWithParam<std::string> {};

TEST_P(GoldenFiles, DumpAndListAsExpected) {
  const fs::path base = fs::path(PROGRAMS_DIR) / GetParam();
  const fs::path program = fs::path(base).replace_extension(".prg");
  const fs::path messages = fs::path(base).replace_extension(".messages");
  const std::string expected_messages = fs::exists(messages) ? ReadFile(messages) : "";
  for (const auto& [option, extension] : {std::pair{"--dump", ".dump"}, std::pair{"--list", ".list"}}) {
    const TRun run = RunTool(option, program);
    EXPECT_EQ(run.Status, 0) << option;
    EXPECT_EQ(run.Out, ReadFile(fs::path(base).replace_extension(extension))) << option;
    EXPECT_EQ(run.Err, expected_messages) << option;
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, GoldenFiles, testing::ValuesIn(ProgramFiles(".dump")), TestName);

class GoldenRuns : public testing::TestWithParam<std::string> {};

TEST_P(GoldenRuns, PostsAndParametersAsExpected) {
  const fs::path base = fs::path(PROGRAMS_DIR) / GetParam();
  const fs::path program = fs::path(base).replace_extension(".prg");
  std::string first_line;
  std::getline(std::istringstream(ReadFile(program)), first_line);
  ASSERT_EQ(first_line.rfind("# run: ", 0), 0u) << "the first line names the options";
  std::string options = first_line.substr(7, first_line.find_last_not_of("\r") - 6);
  for (std::size_t at; (at = options.find("%DIR%")) != std::string::npos;) options.replace(at, 5, PROGRAMS_DIR);
  // The compiled lines and the steps taken one by one give the same.
  for (const char* path : {"", " --step-by-step"}) {
    const TRun run = RunTool(options + path, program);
    EXPECT_EQ(run.Status, 0) << path;
    EXPECT_EQ(run.Err, "") << path;
    EXPECT_EQ(WithoutTimes(run.Out), ReadFile(fs::path(base).replace_extension(".run"))) << path;
  }
}

// The bit a dump's variable is: "2_Knife_down" or "Bit_7"; -1 for another signal.
int BitOfVariable(const std::string& name) {
  const std::string digits = name.rfind("Bit_", 0) == 0 ? name.substr(4) : name;
  return std::isdigit(static_cast<unsigned char>(digits[0])) ? std::stoi(digits) : -1;
}

// The run recorded as a dump: a dump by the grammar, in which the outputs change in the
// order the run printed them ("out" lines that switch a bit to the state it has are no
// change), from the programs' first start on (the name file may switch outputs before).
TEST_P(GoldenRuns, RecordHoldsTheOutputsInOrder) {
  const fs::path base = fs::path(PROGRAMS_DIR) / GetParam();
  const fs::path program = fs::path(base).replace_extension(".prg");
  std::string first_line;
  std::getline(std::istringstream(ReadFile(program)), first_line);
  std::string options = first_line.substr(7, first_line.find_last_not_of("\r") - 6);
  for (std::size_t at; (at = options.find("%DIR%")) != std::string::npos;) options.replace(at, 5, PROGRAMS_DIR);
  const sheetline::test::TTempFolder folder;
  const std::string record = folder.Path("run.vcd");
  const TRun run = RunTool(options + " --record '" + record + "'", program);
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(WithoutTimes(run.Out), ReadFile(fs::path(base).replace_extension(".run")));

  sheetline::test::TVcd vcd;
  std::string error;
  ASSERT_TRUE(sheetline::test::ReadVcd(ReadFile(record), vcd, error)) << error;
  EXPECT_EQ(vcd.Timescale, "1us");
  std::map<int, std::string> state;
  std::map<int, std::string> printed_state;
  std::vector<std::pair<int, std::string>> recorded;
  for (const auto& [name, change] : vcd.InOrder) {
    if (name.rfind("Start_", 0) == 0 && printed_state.empty()) printed_state = state;
    const int bit = BitOfVariable(name);
    if (bit < 0) continue;
    if (!printed_state.empty()) recorded.push_back({bit, change.Value});
    state[bit] = change.Value;
  }
  std::vector<std::pair<int, std::string>> printed;
  std::istringstream lines(run.Out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("out\t", 0) != 0) continue;
    std::istringstream fields(line.substr(4));
    std::string ms, bit, value;
    std::getline(fields, ms, '\t');
    std::getline(fields, bit, '\t');
    std::getline(fields, value, '\t');
    if (printed_state[std::stoi(bit)] != value) printed.push_back({std::stoi(bit), value});
    printed_state[std::stoi(bit)] = value;
  }
  // The inputs the run sets change too: only the outputs' changes are compared.
  std::erase_if(recorded, [&printed](const auto& change) {
    return std::none_of(printed.begin(), printed.end(),
                        [&change](const auto& out) { return out.first == change.first; });
  });
  EXPECT_EQ(recorded, printed);
}

INSTANTIATE_TEST_SUITE_P(Programs, GoldenRuns, testing::ValuesIn(ProgramFiles(".run")), TestName);

// --check finds each mistake of the fixture once, on its line, in the form compilers
// use; the demo is clean.
TEST(SheetlineRun, CheckFindsEachMistakeAndTheDemoIsClean) {
  const std::string names = std::string("--names ") + PROGRAMS_DIR + "/io_names.txt ";
  const fs::path fixture = fs::path(PROGRAMS_DIR) / "check_findings.prg";
  const TRun run = RunTool(names + "--check", fixture);
  EXPECT_EQ(run.Status, 1) << run.Err;
  const std::string file = fixture.string() + ":";
  const std::string expected[] = {
      file + "4: warning: label \"Nowhere\" is not in the file",
      file + "5: warning: IfFalseGoto without a target",
      file + "6: warning: program \"Ghost\" is not in the file",
      file + "7: warning: label \"Begin\" is not in program \"Press\"",
      file + "8: warning: program \"Ghost\" is not in the file",
      file + "9: warning: parameter \"missing?\" is defined nowhere",
      file +
          "10: warning: \"FormCreasing.ParamCreasingCounter\" is a window's component, not a parameter: "
          "\"CalcVParam\" computes with it",
      file + "11: warning: \"7 Glue on\" is taken as bit 7",
      file + "12: warning: message 99 is taken by no window of the station",
      file + "13: warning: window \"FormCreasing\" has no component \"ParamNoSuch\"",
      file + "14: warning: no window of the station has a component \"Nothing\"",
      file + "15: warning: \"1,5\" is taken as 15",
      file + "16: warning: parameter \"x?\" is defined again in this program; only its first line counts",
      file + "17: warning: \"48\" is taken as no bit: it switches and reads none",
      file + "18: error: \"Wiat: Pop\" is no command: it is kept as written and does nothing",
      file + "19: error: \"garbage without a colon\" is no command: it is kept as written and does nothing",
      file + "23: warning: no jump reaches this line",
      file + "26: warning: start \"Elsewhere\" is not in the file",
      file + "28: warning: parameter \"x?\" is defined on line 15 too, with another value; only line 15 counts",
      file + "30: warning: start \"Begin\" is not in program \"Other\"",
  };
  std::string want;
  for (const std::string& line : expected) want += line + "\n";
  EXPECT_EQ(run.Out, want);

  const auto demo = sheetline::test::RunCommand("cd '" + std::string(SOURCE_DIR) + "' && " + SHEETLINE_RUN +
                                                " --names examples/ionames.txt --check examples/sheetline.prg");
  EXPECT_EQ(demo.Status, 0);
  EXPECT_EQ(demo.Out, "");
}

TEST(SheetlineRun, BadUseExitsWithTwo) {
  struct Case {
    std::string Option;
    std::string File;
    std::string Message;
  };
  const Case cases[] = {
      {"--frob", "x", "unknown option '--frob'"},
      {"--start Nobody", std::string(PROGRAMS_DIR) + "/run_calls.prg", "no program named 'Nobody'"},
      {"--for soon", "x", "--for needs whole milliseconds"},
      {"--list", std::string(PROGRAMS_DIR) + "/no-such.prg", "not found!"},
      {"--dump", PROGRAMS_DIR, "it is a folder, not a file"},
      {"--dump", "/dev/zero", "it is not a regular file (a device, a pipe or a socket)"},
      {"--counter 99999=5@0", "x", "--counter needs N=RATE@MS, N a counter of the card (1 to 8)"},
      {"--counter 0=5@0", "x", "--counter needs N=RATE@MS, N a counter of the card (1 to 8)"},
      {"--input 3=2@0", "x", "--input needs BIT=0|1@MS"},
  };
  for (const Case& c : cases) {
    const TRun run = RunTool(c.Option, c.File);
    EXPECT_EQ(run.Status, 2) << c.Option;
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    EXPECT_EQ(run.Out, "");
  }
}

// "TraceRecords" 0 records nothing, a record of such a run holds no records; a size out
// of range is told with the range and the default ring records instead.
TEST(SheetlineRun, ARecordWithTheRingsSizeAtItsBounds) {
  struct Case {
    std::string Size;
    bool Records;
    std::string Told;
  };
  const Case cases[] = {
      {"0", false, ""},
      {"2000000000", true, "TraceRecords \"2000000000\" is not a number of records from 0 to 100000000"},
      {"-1", true, "from 0 to 100000000; the trace keeps 1000000"},
      {"many", true, "TraceRecords \"many\""},
  };
  for (const Case& c : cases) {
    const sheetline::test::TSettingsWorkplace place;
    sheetline::test::WriteText(place.WorkFile("sheetline.ini"), "[Trace]\nTraceRecords=" + c.Size + "\n");
    sheetline::test::WriteText(place.WorkFile("p.prg"), "Program: P, 0\n  DoAOutOn: 3\n  Pause:\n");
    const auto run = sheetline::test::RunCommand("cd '" + place.Work + "' && " + SHEETLINE_RUN +
                                                 " --for 20 --record out.csv p.prg 2>&1");
    EXPECT_EQ(run.Status, 0) << c.Size << run.Out;
    const std::string csv = ReadFile(place.WorkFile("out.csv"));
    EXPECT_EQ(csv.find("Bit 3,1") != std::string::npos, c.Records) << c.Size << csv;
    EXPECT_EQ(csv == "time,signal,value\n", !c.Records) << c.Size;
    EXPECT_EQ(run.Out.find(c.Told) != std::string::npos, true) << run.Out;
  }
}

}  // namespace

namespace {

// Every sheetline-run command of the README's and the user's guide's examples, as
// written there, from the repository's folder with FILE the demo: each must run and end well.
TEST(SheetlineRun, TheReadmesCommandsRunAsWritten) {
  std::string guide = ReadFile(fs::path(SOURCE_DIR) / "README.md");
  for (const auto& entry : fs::directory_iterator(fs::path(SOURCE_DIR) / "docs"))
    if (entry.path().extension() == ".md") guide += ReadFile(entry.path());
  std::istringstream readme(guide);
  const std::string tool = "build/bin/sheetline-run ";
  int commands = 0;
  for (std::string line; std::getline(readme, line);) {
    if (line.rfind(tool, 0) != 0) continue;
    std::string arguments = line.substr(tool.size());
    arguments = arguments.substr(0, arguments.find('#'));
    for (std::size_t at; (at = arguments.find("FILE")) != std::string::npos;)
      arguments.replace(at, 4, "examples/sheetline.prg");
    const auto run = sheetline::test::RunCommand("cd '" + std::string(SOURCE_DIR) + "' && " + SHEETLINE_RUN + " " +
                                                 arguments + " >/dev/null 2>&1");
    EXPECT_EQ(run.Status, 0) << line;
    ++commands;
  }
  EXPECT_GE(commands, 6);
}

// The demo as run.sh runs it: three sheets cut, lifted and pressed, and no more (given
// more time than run.sh does, for the sanitizer builds).
TEST(SheetlineRun, TheDemoPressesThreeSheets) {
  const auto run = sheetline::test::RunCommand(
      "cd '" + std::string(SOURCE_DIR) + "' && " + SHEETLINE_RUN +
      " --names examples/ionames.txt --model examples/sheetline.machine --params --for 8000 examples/sheetline.prg");
  ASSERT_EQ(run.Status, 0);
  std::istringstream out(run.Out);
  int pressed = 0;
  for (std::string line; std::getline(out, line);)
    if (line.find("\tPressDone\t") != std::string::npos) ++pressed;
  EXPECT_EQ(pressed, 3) << run.Out;
}

}  // namespace

namespace {

// What a new user tries first: a start by name, a trace, a driver library that loads
// and ones that do not, one of them crashing (the simulated card runs instead).
TEST(SheetlineRun, FirstUses) {
  struct Case {
    std::string Options;
    std::string Out;
    std::string Err;
  };
  const std::string demo = "--names examples/ionames.txt --input 'Sheet in=1@50' ";
  const std::string crashing = FAULTY_DRIVERS_DIR "/libfaulty_driver_CreateDriver_crash.so";
  const Case cases[] = {
      {demo + "--start Cut --until-post CutDone", "\t1\tCutDone\t", ""},
      {"--trace --for 300", "step\t", ""},
      {std::string("--for 100 --driver ") + SIMULATED_CARD_LIBRARY, "", ""},
      {"--for 100 --driver /no/such/driver.so", "", "Card driver not loaded, the simulated card is used: "},
      // The demo's cycle cuts once a sheet is in: on the simulated card that took over.
      {demo + "--for 300 --driver " + crashing, "\tCutIsNotUp\t",
       "Card driver not loaded, the simulated card is used: " + crashing +
           " crashed in CreateDriver in its trial: Segmentation fault (signal 11)\n"},
  };
  for (const Case& c : cases) {
    const fs::path err = fs::temp_directory_path() / ("sheetline-first-" + std::to_string(::getpid()) + ".err");
    const auto run = sheetline::test::RunCommand("cd '" + std::string(SOURCE_DIR) + "' && " + SHEETLINE_RUN + " " +
                                                 c.Options + " examples/sheetline.prg 2>'" + err.string() + "'");
    const std::string errors = ReadFile(err);
    fs::remove(err);
    EXPECT_EQ(run.Status, 0) << c.Options;
    EXPECT_NE(run.Out.find(c.Out), std::string::npos) << c.Options << "\n" << run.Out;
    if (c.Err.empty())
      EXPECT_EQ(errors, "") << c.Options;
    else
      EXPECT_EQ(errors.rfind(c.Err, 0), 0u) << c.Options << "\n" << errors;
  }
}

}  // namespace

namespace {

// The posts and outputs of a run in their order, without their times.
std::string PostsAndOutputs(const std::string& out) {
  std::istringstream lines(out);
  std::string kept;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("post\t", 0) != 0 && line.rfind("out\t", 0) != 0) continue;
    const std::size_t time_end = line.find('\t', line.find('\t') + 1);
    kept += line.substr(0, line.find('\t')) + line.substr(time_end) + "\n";
  }
  return kept;
}

// The demo's machine answers its programs as the timeline of the demo's run does: the
// same posts and outputs in the same order without any input; the model's edges are
// recorded as the card's; a start by name cuts one sheet.
TEST(SheetlineRun, TheDemosCycleRunsOnItsModelAsOnItsTimeline) {
  const std::string run = "cd '" + std::string(SOURCE_DIR) + "' && " + SHEETLINE_RUN + " --names examples/ionames.txt ";
  const auto timeline = sheetline::test::RunCommand(run + "--input 'Sheet in=1@50' --for 6000 examples/sheetline.prg");
  const fs::path record = fs::temp_directory_path() / ("sheetline-model-" + std::to_string(::getpid()) + ".csv");
  const auto modelled = sheetline::test::RunCommand(run + "--model examples/sheetline.machine --record '" +
                                                    record.string() + "' --for 6000 examples/sheetline.prg");
  ASSERT_EQ(timeline.Status, 0);
  ASSERT_EQ(modelled.Status, 0);
  EXPECT_EQ(PostsAndOutputs(modelled.Out), PostsAndOutputs(timeline.Out));
  std::size_t pressed = 0;
  for (std::size_t at = 0; (at = modelled.Out.find("\tPressDone\t", at)) != std::string::npos; ++at) ++pressed;
  EXPECT_EQ(pressed, 3u) << modelled.Out;
  // The knife left its top and came back for each of the three sheets.
  const std::string csv = ReadFile(record);
  fs::remove(record);
  std::size_t knife_up = 0;
  for (std::size_t at = 0; (at = csv.find(",2 Knife up,1\n", at)) != std::string::npos; ++at) ++knife_up;
  EXPECT_EQ(knife_up, 4u) << csv;

  const auto cut = sheetline::test::RunCommand(
      run + "--model examples/sheetline.machine --start Cut --until-post CutDone --bits examples/sheetline.prg");
  EXPECT_EQ(cut.Status, 0);
  EXPECT_NE(cut.Out.find("\tCutDone\t"), std::string::npos) << cut.Out;
  EXPECT_NE(cut.Out.find("out\t"), std::string::npos);
}

}  // namespace
