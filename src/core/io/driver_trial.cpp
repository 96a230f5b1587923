/*
 * Holds both sides of a driver library's trial. In the child, RunDriverTrial says a stage line
 * before each step that may crash or hang; in the parent, TryDriverLibrary runs the child with a
 * time limit and reads its output back. The last stage line found tells where the library stopped,
 * so both sides use the same texts.
 */
#include "core/io/driver_trial.h"

#include <array>

#include "core/io/card_driver.h"
#include "core/io/driver_loader.h"
#include "core/platform/child_process.h"
#include "core/platform/program_identity.h"

namespace sheetline {
namespace {

struct TStage {
  std::string_view Said;
  std::string_view Where;
};

// In the order the check program goes through them.
constexpr std::string_view kLoading = "stage: loading";
constexpr std::string_view kCreating = "stage: creating";
constexpr std::string_view kEnabling = "stage: enabling";
constexpr std::string_view kReading = "stage: reading";
constexpr std::string_view kEnding = "stage: ending";
// The first entry also serves as the place when the output holds no stage line.
constexpr std::array<TStage, 5> kStages{{
    {kLoading, "as it was loaded"},
    {kCreating, "in CreateDriver"},
    {kEnabling, "in EnableIO"},
    {kReading, "as its bits were read"},
    {kEnding, "as the check ended"},
}};
constexpr std::string_view kPassed = "passed";
constexpr int kGates = 6;

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // Without a further newline, end is npos and the whole rest is taken, so a line cut short by a
    // crash still counts.
    lines.push_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return lines;
}

// The last stage the check program reached, and the last line it wrote that was no
// stage (the library's own words, or the check's reason for refusing).
void ReadOutput(std::string_view output, std::string_view& where, std::string_view& last_words, bool& passed) {
  where = kStages.front().Where;
  passed = false;
  for (const std::string_view line : Lines(output)) {
    bool stage = false;
    for (const TStage& s : kStages)
      if (line == s.Said) {
        where = s.Where;
        stage = true;
      }
    // Marked as a stage only to keep it out of last_words; where stays as it was.
    if (line == kPassed) passed = stage = true;
    if (!stage && !line.empty()) last_words = line;
  }
}

}  // namespace

TDriverTrial DefaultDriverTrial() { return {ProgramDir() + "sheetline-driver-check"}; }

bool TryDriverLibrary(const std::string& path, const TDriverTrial& trial, std::string& error) {
  const TChildResult result = RunChild({trial.CheckProgram, path}, trial.Timeout);
  std::string_view where, last_words;
  bool passed = false;
  // last_words points into result.Output, so result must outlive it.
  ReadOutput(result.Output, where, last_words, passed);
  const std::string place = std::string(where) + " in its trial";
  switch (result.End) {
    case TChildEnd::NotStarted:
      error = "its trial could not be run: " + result.Output;
      return false;
    case TChildEnd::TimedOut:
      error = path + " did not answer within " + std::to_string(trial.Timeout.count()) + " ms " + place;
      return false;
    case TChildEnd::Signalled:
      error = path + " crashed " + place + ": " + SignalName(result.Code);
      return false;
    case TChildEnd::Exited:
      // Status 0 alone is not enough: a library that calls exit(0) while loading gives 0 but never
      // reaches the passed line.
      if (result.Code == 0 && passed) return true;
      error = path + " ended " + place + " with status " + std::to_string(result.Code);
      if (!last_words.empty()) error += ": " + std::string(last_words);
      return false;
  }
  return false;
}

int RunDriverTrial(const std::string& path, const std::function<void(std::string_view)>& say) {
  say(kLoading);
  std::string error;
  const auto functions = LoadDriverLibrary(path, error);
  if (!functions) {
    say(error);
    return 1;
  }
  TLibraryCard card(*functions);
  say(kCreating);
  card.CreateDriver();
  say(kEnabling);
  card.EnableIO(true);
  say(kReading);
  for (int gate = 0; gate < kGates; ++gate) card.GetGate(gate);
  // Comes before the ending stage, so a crash during the child's shutdown is placed there, and its
  // signal refuses the library although it passed.
  say(kPassed);
  say(kEnding);
  return 0;
}

}  // namespace sheetline
