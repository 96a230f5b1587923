#include "core/station/program_document.h"

#include <algorithm>
#include <filesystem>

#include "core/engine/model/program_faults.h"
#include "core/platform/services.h"
#include "core/settings/ini_document.h"
#include "core/settings/ini_read_order.h"
#include "core/settings/settings_file_name.h"
#include "core/station/breakpoint_store.h"
#include "core/util/number_text.h"
#include "core/util/text_fields.h"

namespace sheetline {
namespace {

// Where the editor's "Timer" entry keeps its value.
constexpr const char* kPeriodSection = "FormProg-Params";
constexpr const char* kPeriodKey = "TimerPeriod";
constexpr int kDefaultPeriodMs = 10;
constexpr int kLongestPeriodMs = 20;

int StoredPeriod() {
  int ms = kDefaultPeriodMs;
  const double stored = ParseSettingsNumber(ReadSetting("", kPeriodSection, kPeriodKey, ""), kDefaultPeriodMs);
  if (stored >= 0 && stored <= kLongestPeriodMs) ms = static_cast<int>(stored);
  return ms;
}

}  // namespace

TProgramDocument::TProgramDocument(std::shared_ptr<TAllSteps> programs)
    : StepList(std::move(programs)), Period(StoredPeriod()) {
  StepList->Form = this;
}

// Its programs end before it goes: a step may ask it to show a line.
TProgramDocument::~TProgramDocument() {
  StepList->TerminateAll();
  StepList->Form = nullptr;
}

std::string TProgramDocument::ChosenFileName() {
  // The name keeps its letter case: on Linux another case is another file.
  const std::string settings_file = SettingsFileName("", ".ini");
  const std::string fallback = std::filesystem::path(settings_file).replace_extension(".prg").string();
  std::string name;
  if (ReadIniFile(settings_file).ReadValue("Logic Programs", "PrgFileName", name) && !Trim(name).empty())
    return std::string(Trim(name));
  return fallback;
}

bool TProgramDocument::Load(const std::string& file_name, bool with_breakpoints) {
  const bool read = StepList->LoadFromFile(file_name);
  RestoringBreakpoints = true;
  if (with_breakpoints)
    for (const int line : ReadBreakpoints(file_name)) StepList->SetBreakpoint(line, true);
  RestoringBreakpoints = false;
  Edits.Clear();
  return read;
}

bool TProgramDocument::Save() {
  const bool changed = StepList->Modified;
  if (!StepList->SaveToFile()) return false;
  Edits.SetClean();
  // The rows of the file as it now stands; those of a file that stayed are kept already.
  if (changed) WriteBreakpoints(StepList->FileName, StepList->Breakpoints());
  return true;
}

bool TProgramDocument::SaveAsked() {
  const TReadLosses& losses = StepList->Losses();
  if (StepList->Modified && losses.Any()) {
    const std::string what = losses.Unreadable
                                 ? " could not be read at the start."
                                 : " has lines longer than a line keeps; a save cuts them:" + losses.Cut.Text();
    if (!UserMessages().Confirm("Logic program file: " + StepList->FileName + what + "\nSave anyway?", "Save",
                                TUserMessages::TButtons::YesNo))
      return false;
    StepList->DropLosses();
  }
  return Save();
}

std::string TProgramDocument::SaveAtEnd() {
  if (Save()) return {};
  std::string failure = "Logic program file: " + StepList->FileName +
                        (StepList->Losses().Any() ? " was not read whole and is kept as it is" : " can't be saved");
  std::string error;
  const std::string aside = StepList->SaveAside(error);
  failure +=
      aside.empty() ? "; the changes could not be kept beside it either: " + error : "; the changes are in " + aside;
  ReportProgramFault(failure);
  return failure;
}

void TProgramDocument::SetTimerPeriod(int ms) {
  Period = ms;
  ApplyTimerPeriod();
  WriteSetting("", kPeriodSection, kPeriodKey, std::to_string(ms));
}

void TProgramDocument::ApplyTimerPeriod() { StepList->TimerSlack.Set(Period); }

void TProgramDocument::ShowHalted(bool halted) {
  if (View) View->ShowHalted(halted);
}

void TProgramDocument::SelectLine(int index) {
  if (View) View->SelectLine(index);
}

void TProgramDocument::BreakpointsChanged() {
  if (RestoringBreakpoints) return;
  // At once, so that a station that is killed keeps them: as rows of the file on disk,
  // where the lines were edited since; one on a line the file lacks waits for the save.
  std::vector<int> rows;
  for (const int line : StepList->Breakpoints())
    if (const int row = Edits.FileLine(line); row >= 0) rows.push_back(row);
  std::sort(rows.begin(), rows.end());
  WriteBreakpoints(StepList->FileName, rows);
  if (View) View->BreakpointsChanged();
}

void TProgramDocument::LinesEdited(TLinesChange&& change) {
  const TLinesChange& kept = Edits.Push(std::move(change));
  if (View) View->EditRecorded(kept);
}

}  // namespace sheetline
