// Loading and saving a 100 000-line program file, against the plainest handling of
// the same bytes: std::getline into a vector, and one write of the whole text.
//   build/bench/program_file_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/engine/model/all_steps.h"
#include "core/platform/file_io.h"
#include "core/station/machine.h"

namespace {

using namespace sheetline;

constexpr int kLines = 100000;

// A file shaped like a real one: block and program comments, labels, numbers with
// and without ids and comments, pure comments.
std::string ProgramText() {
  std::string text;
  for (int i = 0; i < kLines; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 8) {
      case 0:
        text += "  ---:              Station block " + n + "   |   1\r\n";
        break;
      case 1:
        text += "  --:               Program of station " + n + "\r\n";
        break;
      case 2:
        text += "Label:              Begin" + n + "                                # loop start\r\n";
        break;
      case 3:
        text += "  Double:           Delay" + n + "?=250.0000\r\n";
        break;
      case 4:
        text += "  Double:           Pop\r\n";
        break;
      case 5:
        text += "  -:                wait for the sheet to arrive at the knife\r\n";
        break;
      case 6:
        text += "  Double:           -12.5000                                 # offset in mm\r\n";
        break;
      default:
        text += "Label:              End" + n + "\r\n";
        break;
    }
  }
  return text;
}

class TFiles {
 public:
  TFiles() {
    Folder = std::filesystem::temp_directory_path() / ("sheetline-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(Folder);
    Text = ProgramText();
    std::ofstream(Input(), std::ios::binary) << Text;
  }
  ~TFiles() { std::filesystem::remove_all(Folder); }
  std::string Input() const { return (Folder / "in.prg").string(); }
  std::string Output() const { return (Folder / "out.prg").string(); }

  std::filesystem::path Folder;
  std::string Text;
  TMachine Machine;
};

TFiles& Files() {
  static TFiles files;
  return files;
}

void BM_PlainSplit(benchmark::State& state) {
  for (auto _ : state) {
    std::ifstream in(Files().Input(), std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(std::move(line));
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_PlainSplit)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state) {
  for (auto _ : state) {
    TAllSteps steps(Files().Machine.Commands());
    steps.LoadFromFile(Files().Input());
    benchmark::DoNotOptimize(steps.Count());
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

// The bytes written as they are, with and without flushing them to the disk.
void WritePlain(const std::string& bytes, bool sync) {
  const int fd = ::open(Files().Output().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
  if (sync) ::fsync(fd);
  ::close(fd);
}

void BM_PlainWrite(benchmark::State& state) {
  for (auto _ : state) WritePlain(Files().Text, false);
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond);

void BM_PlainWriteSynced(benchmark::State& state) {
  for (auto _ : state) WritePlain(Files().Text, true);
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_PlainWriteSynced)->Unit(benchmark::kMillisecond);

// The save's own way of writing, without making the text: a temporary file beside the
// target, flushed, renamed over it, and the folder flushed.
void BM_AtomicWrite(benchmark::State& state) {
  std::string error;
  for (auto _ : state) WriteFileAtomically(Files().Output(), Files().Text, error);
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_AtomicWrite)->Unit(benchmark::kMillisecond);

// Making the text alone, and the whole save: text, temporary file, flush, rename.
void BM_FileText(benchmark::State& state) {
  TAllSteps steps(Files().Machine.Commands());
  steps.LoadFromFile(Files().Input());
  for (auto _ : state) benchmark::DoNotOptimize(steps.FileText());
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_FileText)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State& state) {
  TAllSteps steps(Files().Machine.Commands());
  steps.LoadFromFile(Files().Input());
  for (auto _ : state) {
    steps.SetModified();
    steps.SaveToFile(Files().Output());
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
