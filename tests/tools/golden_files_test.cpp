// Runs sheetline-run on every program file under tests/programs and compares what it
// prints with the expected files beside it: NAME.dump (--dump), NAME.list (--list)
// and NAME.messages (standard error, for either).

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

struct TRun {
  std::string Out;
  std::string Err;
  int Status = -1;
};

TRun RunTool(const std::string& option, const fs::path& file) {
  const fs::path err = fs::temp_directory_path() / ("sheetline-golden-" + std::to_string(::getpid()) + ".err");
  const std::string command = std::string(SHEETLINE_RUN) + " " + option + " '" + file.string() + "' 2>'" +
                              err.string() + "'";
  TRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.Out.append(buffer, n);
  const int status = ::pclose(pipe);
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.Err = ReadFile(err);
  fs::remove(err);
  return run;
}

std::vector<std::string> ProgramFiles() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(PROGRAMS_DIR))
    if (entry.path().extension() == ".prg" && fs::exists(fs::path(entry.path()).replace_extension(".dump")))
      names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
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

INSTANTIATE_TEST_SUITE_P(Programs, GoldenFiles, testing::ValuesIn(ProgramFiles()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST(SheetlineRun, BadUseExitsWithTwo) {
  struct Case {
    std::string Option;
    std::string File;
    std::string Message;
  };
  const Case cases[] = {
      {"--frob", "x", "unknown option '--frob'"},
      {"--list", std::string(PROGRAMS_DIR) + "/no-such.prg", "not found!"},
      {"--dump", PROGRAMS_DIR, "it is a folder, not a file"},
  };
  for (const Case& c : cases) {
    const TRun run = RunTool(c.Option, c.File);
    EXPECT_EQ(run.Status, 2) << c.Option;
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    EXPECT_EQ(run.Out, "");
  }
}

}  // namespace
