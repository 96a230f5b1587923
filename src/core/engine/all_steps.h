#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/one_prog_step.h"

namespace sheetline {

// Every line of the program file in memory, always closed by the end marker line.
class TAllSteps {
 public:
  TAllSteps();
  TAllSteps(const TAllSteps&) = delete;
  TAllSteps& operator=(const TAllSteps&) = delete;
  virtual ~TAllSteps() = default;

  int Count() const { return static_cast<int>(Lines.size()); }
  TOneProgStep& Line(int index) { return *Lines[static_cast<std::size_t>(index)]; }
  const TOneProgStep& Line(int index) const { return *Lines[static_cast<std::size_t>(index)]; }
  // Inserts a line of that command before `index` (before the end marker at most) and renumbers.
  TOneProgStep& InsertLine(int index, int command_index);
  // False, and nothing changes, for an index outside the list and for the end marker.
  bool DeleteLine(int index);

  // The first step with exactly that Id; comments are never jump targets.
  virtual int IndexOfId(std::string_view name) const { return FindId(name, false); }
  virtual void Renumber();
  int FindId(std::string_view name, bool include_comments) const;
  void SetModified() { Modified = true; }

  // Replaces the list by the file's lines. False when the file could not be read; the
  // user has been told why, and the list holds only the end marker.
  bool LoadFromFile(const std::string& file_name);
  // The same for the bytes of a program file; unknown commands are reported.
  void LoadFromText(std::string_view text);
  // Writes the file when something changed, atomically: on failure the user is told,
  // the old file stays as it was and Modified stays true.
  bool SaveToFile();
  bool SaveToFile(const std::string& file_name);
  // The bytes SaveToFile writes.
  std::string FileText() const;

  bool Modified = false;
  std::string FileName;

 private:
  void Clear();
  void AppendEndMarker();

  std::vector<std::unique_ptr<TOneProgStep>> Lines;
};

// The step of that line, or none for an index outside the list.
TStepBasic* StepAt(TAllSteps& steps, int index);
const TStepBasic* StepAt(const TAllSteps& steps, int index);
bool DeleteLine(TAllSteps& steps, int index);

// The Ids of every step of that class or a class derived from it, in list order,
// then the extra entries: what the step dialogs offer in their lists.
template <class TStepClass>
std::vector<std::string> FillIdCombo(const TAllSteps& steps, const std::vector<std::string>& extra = {}) {
  std::vector<std::string> items;
  for (int i = 0; i < steps.Count(); ++i)
    if (const auto* step = dynamic_cast<const TStepClass*>(steps.Line(i).Step.get())) items.push_back(step->Id);
  items.insert(items.end(), extra.begin(), extra.end());
  return items;
}

// Every Id that names a program parameter (holds "?"), in list order.
std::vector<std::string> FillParamCombo(const TAllSteps& steps);

}  // namespace sheetline
