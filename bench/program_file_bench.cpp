// Loading and saving a program file of 10 000 and of 100 000 lines, against the
// plainest handling of the same bytes: std::getline into a vector, and one write of the
// whole text. All of it runs on the calling thread; on one core:
//   taskset -c 2 build/bench/program_file_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/engine/model/all_steps.h"
#include "core/platform/file_io.h"
#include "core/station/machine.h"
#include "core/util/line_scan.h"

namespace {

using namespace sheetline;

// A file shaped like a real one: block and program comments, labels, numbers with
// and without ids and comments, pure comments.
std::string ProgramText(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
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
  explicit TFiles(int lines) {
    Folder = std::filesystem::temp_directory_path() /
             ("sheetline-bench-" + std::to_string(::getpid()) + "-" + std::to_string(lines));
    std::filesystem::create_directories(Folder);
    Text = ProgramText(lines);
    std::ofstream(Input(), std::ios::binary) << Text;
  }
  ~TFiles() { std::filesystem::remove_all(Folder); }
  std::string Input() const { return (Folder / "in.prg").string(); }
  std::string Output() const { return (Folder / "out.prg").string(); }

  std::filesystem::path Folder;
  std::string Text;
  TMachine Machine;
};

// The files of the run's line count, made once.
TFiles& Files(const benchmark::State& state) {
  static std::map<int, std::unique_ptr<TFiles>> files;
  const auto lines = static_cast<int>(state.range(0));
  std::unique_ptr<TFiles>& made = files[lines];
  if (!made) made = std::make_unique<TFiles>(lines);
  return *made;
}

void BM_PlainSplit(benchmark::State& state) {
  for (auto _ : state) {
    std::ifstream in(Files(state).Input(), std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(std::move(line));
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainSplit)->Unit(benchmark::kMillisecond)->Arg(10000)->Arg(100000);

// What a load of a file this large does first: its lines counted, so that a file of
// more lines than may be made is refused before any is.
void BM_CountLines(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(CountLines(Files(state).Text));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CountLines)->Unit(benchmark::kMillisecond)->Arg(100000);

void BM_Load(benchmark::State& state) {
  for (auto _ : state) {
    TAllSteps steps(Files(state).Machine.Commands());
    steps.LoadFromFile(Files(state).Input());
    benchmark::DoNotOptimize(steps.Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->Arg(10000)->Arg(100000);

// The bytes written as they are, with and without flushing them to the disk.
void WritePlain(const std::string& path, const std::string& bytes, bool sync) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
  if (sync) ::fsync(fd);
  ::close(fd);
}

void BM_PlainWrite(benchmark::State& state) {
  for (auto _ : state) WritePlain(Files(state).Output(), Files(state).Text, false);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond)->Arg(10000)->Arg(100000);

void BM_PlainWriteSynced(benchmark::State& state) {
  for (auto _ : state) WritePlain(Files(state).Output(), Files(state).Text, true);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainWriteSynced)->Unit(benchmark::kMillisecond)->Arg(10000)->Arg(100000);

// The save's own way of writing, without making the text: a temporary file beside the
// target, flushed, renamed over it, and the folder flushed.
void BM_AtomicWrite(benchmark::State& state) {
  std::string error;
  for (auto _ : state) WriteFileAtomically(Files(state).Output(), Files(state).Text, error);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AtomicWrite)->Unit(benchmark::kMillisecond)->Arg(10000)->Arg(100000);

// Making the text alone, and the whole save: text, temporary file, flush, rename.
void BM_FileText(benchmark::State& state) {
  TAllSteps steps(Files(state).Machine.Commands());
  steps.LoadFromFile(Files(state).Input());
  for (auto _ : state) benchmark::DoNotOptimize(steps.FileText());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FileText)->Unit(benchmark::kMillisecond)->Arg(10000)->Arg(100000);

void BM_Save(benchmark::State& state) {
  TAllSteps steps(Files(state).Machine.Commands());
  steps.LoadFromFile(Files(state).Input());
  for (auto _ : state) {
    steps.SetModified();
    steps.SaveToFile(Files(state).Output());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->Arg(10000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
