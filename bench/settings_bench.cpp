// The settings the station writes when its windows close: 500 values through
// WriteSetting into the user's registry store, held and written together as the
// station does it, and one by one; against 500 writes of the same lines into one file.
//   build/bench/settings_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/platform/program_identity.h"
#include "core/settings/ini_read_order.h"

namespace {

using namespace sheetline;

constexpr int kSettings = 500;

struct TSetting {
  std::string Section, Key, Value;
};

// Shaped like the station's: twenty windows, each with its parameters and positions.
std::vector<TSetting> StationSettings() {
  std::vector<TSetting> settings;
  for (int i = 0; i < kSettings; ++i)
    settings.push_back({"Form" + std::to_string(i / 25) + "-Params", "Param" + std::to_string(i % 25),
                        std::to_string(i * 37 % 1000) + ".25"});
  return settings;
}

// A settings world in a temporary folder, for the whole run.
class TBenchFolder {
 public:
  TBenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sheetline-bench-XXXXXX").string();
    Root = ::mkdtemp(pattern.data());
    ::setenv("SHEETLINE_USER_REGISTRY", (Root + "/user").c_str(), 1);
    ::setenv("SHEETLINE_MACHINE_REGISTRY", (Root + "/machine").c_str(), 1);
    std::filesystem::current_path(Root);
    SetProgramName("sheetline");
    StartSettings();
  }
  ~TBenchFolder() {
    StopSettings();
    std::filesystem::remove_all(Root);
  }
  std::string Root;
};

void BM_WriteSettingsHeld(benchmark::State& state) {
  const TBenchFolder folder;
  const std::vector<TSetting> settings = StationSettings();
  for (auto _ : state) {
    const TSettingsWriteBatch batch;
    for (const TSetting& setting : settings) WriteSetting("U", setting.Section, setting.Key, setting.Value);
  }
}
BENCHMARK(BM_WriteSettingsHeld)->Unit(benchmark::kMillisecond);

void BM_WriteSettingsOneByOne(benchmark::State& state) {
  const TBenchFolder folder;
  const std::vector<TSetting> settings = StationSettings();
  for (auto _ : state)
    for (const TSetting& setting : settings) WriteSetting("U", setting.Section, setting.Key, setting.Value);
}
BENCHMARK(BM_WriteSettingsOneByOne)->Unit(benchmark::kMillisecond);

void BM_PlainWritesIntoOneFile(benchmark::State& state) {
  const TBenchFolder folder;
  const std::vector<TSetting> settings = StationSettings();
  for (auto _ : state) {
    const int fd = ::open((folder.Root + "/plain.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (const TSetting& setting : settings) {
      const std::string line = setting.Key + '=' + setting.Value + '\n';
      benchmark::DoNotOptimize(::write(fd, line.data(), line.size()));
    }
    ::close(fd);
  }
}
BENCHMARK(BM_PlainWritesIntoOneFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
