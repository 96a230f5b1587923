/*
 * Turns the operator's requests into changes of the program document's lines, and keeps the
 * outline, the selection and the check findings in step with them. An edit halts the programs,
 * changes the lines under a TLinesEdit, and ends in StepsChanged, which restarts the programs,
 * marks the list modified and asks for a new check. Undo and redo end the same way through
 * ApplyChange. Until the new check is made, MoveFindings carries the old findings along with their
 * lines. The window learns of all this through the On... callbacks, each of which may be empty.
 */
#include "ui/editor/prog_editor.h"

#include <algorithm>
#include <cmath>

#include "core/engine/model/lines_edit.h"
#include "core/engine/model/program_faults.h"
#include "core/engine/runtime/step_program.h"
#include "core/engine/steps/available_steps.h"
#include "core/engine/steps/dialog_service.h"
#include "core/errorlog/error_log.h"
#include "core/platform/services.h"
#include "core/util/text_fields.h"

namespace sheetline {
namespace {

// Seen only when the operator switches "Program debug" on.
void ReportDebug(const std::string& text) {
  // Both the log and its category may be missing; the text is then dropped.
  TErrorLog* log = ErrorLog();
  if (TCommError* debug = log ? log->FindCategory("pd") : nullptr) debug->Report(text);
}

}  // namespace

// Members are initialised in the order the class declares them: StepList is taken from Doc, and
// SpareLine is built on StepList, so their declarations must keep that order.
TProgEditor::TProgEditor(TProgramDocument& document, TProgOutline& outline)
    : Doc(document), StepList(Doc.Programs()), Lines(outline), SpareLine(TOneProgStep::kEndMarker, StepList.get()) {
  Doc.SetView(this);
  Lines.SetSteps(StepList.get());
  ShowDocument();
}

// Detaching the outline rebuilds it empty and tells its observer, so the outline must still exist
// when the editor goes.
TProgEditor::~TProgEditor() {
  Lines.SetSteps(nullptr);
  Doc.SetView(nullptr);
}

// StepList was taken once in the constructor and is not fetched again, so the outline shows the
// loaded lines only if the document reads them into that same list.
void TProgEditor::Load(const std::string& file_name) {
  Doc.Load(file_name);
  ShowDocument();
  StepList->RestartAll();
}

void TProgEditor::ShowDocument() {
  Lines.Rebuild();
  Recheck();
}

bool TProgEditor::Undo() {
  const TLinesChange* change = Doc.Record().TakeUndo();
  if (change) ApplyChange(*change, false);
  return change != nullptr;
}

bool TProgEditor::Redo() {
  const TLinesChange* change = Doc.Record().TakeRedo();
  if (change) ApplyChange(*change, true);
  return change != nullptr;
}

// Without items SelectedIndex is -1, which becomes 0; in an empty list 0 is not below the count,
// so the reference goes to SpareLine instead of a line.
const TOneProgStep& TProgEditor::CurrentLine() const {
  const int index = std::max(Lines.SelectedIndex(), 0);
  return index < StepList->Count() ? StepList->Line(index) : SpareLine;
}

std::string TProgEditor::Explanation(int command_index) const {
  const TStepBasic* prototype = StepList->Commands().At(command_index);
  return prototype ? prototype->GetExplanation() : std::string();
}

std::optional<TProgEditor::TPanels> TProgEditor::Panels() const {
  const TOneProgStep& line = CurrentLine();
  if (line.CommandIndex < 0 || !line.Step) return std::nullopt;
  TPanels panels;
  panels.CommandIndex = line.CommandIndex;
  panels.Explanation = Explanation(line.CommandIndex);
  panels.ExtraExplanation = line.Step->GetExtraExplanation();
  // Id "P1" with the comment "Pump" shows as "P1= Pump".
  panels.Comment = line.Step->Id + "= " + line.Step->Comment;
  // Counted from 1 as the file's lines are, as the check and sheetline-run --check count.
  panels.Row = std::to_string(FileLineOf(*StepList, Lines.SelectedIndex()));
  return panels;
}

// The inner block ends the edit before StepsChanged restarts the programs on the new lines. The
// halt is not lifted here: that is left to Run.
void TProgEditor::ChangeLines(const char* what, const std::function<void(TLinesEdit&)>& change) {
  StepList->SetHalted(true);
  {
    TLinesEdit edit(*StepList, what);
    change(edit);
  }
  StepsChanged();
}

void TProgEditor::StepsChanged() {
  StepList->RestartAll();
  StepList->SetModified();
  // Set before the callback, since CheckNow does nothing unless a check is due.
  CheckDue = true;
  if (OnCheckDue)
    OnCheckDue();
  else
    Recheck();
}

// Several edits before this call share one check, and a second call without a new edit costs
// nothing.
void TProgEditor::CheckNow() {
  if (CheckDue) Recheck();
}

void TProgEditor::Recheck() {
  CheckDue = false;
  Found = CheckPrograms(*StepList);
  // Told even when nothing was found, so that marks of earlier findings disappear.
  if (OnFindings) OnFindings();
}

// The predicate renumbers each finding as it tests it, and a negative line drops it. The result
// must stay in line order, because FindingsAt searches by halving.
void TProgEditor::MoveFindings(const TLinesChange& change, bool redo) {
  if (Found.empty()) return;
  std::erase_if(Found, [&](TProgramFinding& finding) {
    finding.Line = change.LineAfter(finding.Line, redo);
    return finding.Line < 0;
  });
  if (OnFindings) OnFindings();
}

std::span<const TProgramFinding> TProgEditor::FindingsAt(int line) const {
  // In line order, as the file's lines are.
  const auto first = std::partition_point(Found.begin(), Found.end(),
                                          [line](const TProgramFinding& finding) { return finding.Line < line; });
  const auto last =
      std::partition_point(first, Found.end(), [line](const TProgramFinding& finding) { return finding.Line == line; });
  return {first, last};
}

// The edit has already been made, so lines are mapped forward, as for a redo.
void TProgEditor::EditRecorded(const TLinesChange& change) { MoveFindings(change, true); }

void TProgEditor::ApplyChange(const TLinesChange& change, bool redo) {
  StepList->SetHalted(true);
  {
    TLinesEdit edit(*StepList);
    if (redo)
      change.Redo(edit);
    else
      change.Undo(edit);
  }
  MoveFindings(change, redo);
  // The lines changed without the outline's help, so the tree is made anew. Rebuild leaves the
  // last line selected, hence the selection of the changed place after it.
  Lines.Rebuild([&](int line) { return change.LineAfter(line, redo); });
  Lines.SelectIndex(change.FirstLine());
  StepsChanged();
}

// Each insertion goes above the selected line and leaves that line selected, so the order is kept:
// "A;B" above S gives A, B, S. Unknown keywords are skipped, and the lines get empty parameters
// without a dialog.
void TProgEditor::InsertCommands(TLinesEdit& edit, const std::string& keywords) {
  for (std::string rest = keywords; !rest.empty();) {
    const int command = StepList->Commands().IndexOfKeyword(NextField(rest, ";"));
    if (command < 0) continue;
    auto line = std::make_unique<TOneProgStep>(command, StepList.get());
    line->Step->SetParams("");
    Lines.InsertStep(edit, std::move(line));
  }
}

void TProgEditor::InsertLine(TLinesEdit& edit, std::unique_ptr<TOneProgStep> line) {
  // Both lists are read before the line is moved away. With A before and B after, a new line N
  // above S gives A, N, B, S.
  const std::string before = line->Step->GetInsertBefore();
  const std::string after = line->Step->GetInsertAfter();
  InsertCommands(edit, before);
  Lines.InsertStep(edit, std::move(line));
  InsertCommands(edit, after);
}

bool TProgEditor::InsertCommand(int command_index) {
  if (command_index < 0 || command_index >= StepList->Commands().Count()) return false;
  auto line = std::make_unique<TOneProgStep>(command_index, StepList.get());
  // The dialog works on a line not yet in the list, so cancelling it needs no halt and no undo.
  if (!TLinesEdit::EditNewLine(*line)) return false;
  ChangeLines("Insert", [&](TLinesEdit& edit) { InsertLine(edit, std::move(line)); });
  return true;
}

void TProgEditor::ReplaceCommand(int command_index) {
  if (command_index < 0 || command_index >= StepList->Commands().Count()) return;
  const int position = std::max(Lines.SelectedIndex(), 0);
  ChangeLines("Replace command", [&](TLinesEdit& edit) { Lines.ChangeCommand(edit, position, command_index); });
}

bool TProgEditor::EditSelected() {
  // The outline halts the programs itself once the dialog is confirmed, which leaves only the
  // restart and the check.
  if (!Lines.EditSelected()) return false;
  StepsChanged();
  return true;
}

bool TProgEditor::EditComment() {
  const int position = std::max(Lines.SelectedIndex(), 0);
  const bool changed = TLinesEdit::EditLine(*StepList, position, TLinesEdit::TDialog::CommentAndId, [&](TLinesEdit&) {
    StepList->SetHalted(true);
    Lines.SetItemText(position, StepList->Line(position).GetDisplayText());
  });
  if (changed) StepsChanged();
  return changed;
}

bool TProgEditor::DeleteSelected() {
  if (!UserMessages().Confirm("Sure to delete item", "Program", TUserMessages::TButtons::OkCancel)) return false;
  StepList->SetHalted(true);
  bool deleted = false;
  {
    TLinesEdit edit(*StepList, "Delete");
    // The result is carried out of the block so that the programs restart after the edit has
    // ended.
    deleted = Lines.DeleteStepAt(edit, Lines.SelectedIndex());
  }
  if (deleted) StepsChanged();
  return deleted;
}

void TProgEditor::ParametersChanged() {
  const int selected = Lines.SelectedIndex();
  // No line moved, so each maps to itself and the unfolded items stay unfolded; the selection is
  // put back by hand.
  Lines.Rebuild([](int line) { return line; });
  Lines.SelectIndex(selected);
  StepsChanged();
  Save();
}

bool TProgEditor::OpenDebugger(TDebuggerPlace* owner) {
  for (int index = std::min(Lines.SelectedIndex(), StepList->Count() - 1); index >= 0; --index) {
    if (TStepProgram* program = ProgramOf(StepList->Line(index).Step.get())) return program->OpenDebugger(owner);
  }
  return false;
}

bool TProgEditor::AskRow() {
  // In the file's lines, counted from 1; a line the reader kept as written goes to the
  // line it stands before.
  const std::vector<int> file_lines = FileLines(*StepList);
  double row = file_lines[static_cast<std::size_t>(std::clamp(Lines.SelectedIndex(), 0, StepList->Count() - 1))];
  if (!StepList->Dialogs().AskNumber("Which line to go?", row, 0, 1, file_lines.back())) return false;
  const auto at = std::lower_bound(file_lines.begin(), file_lines.end(), static_cast<int>(std::lround(row)));
  Lines.SelectIndex(static_cast<int>(at - file_lines.begin()));
  return true;
}

// Null is returned even when the operator agrees to add the program; a later call finds it by its
// id.
TStepProgram* TProgEditor::FindProgram(const std::string& name, TAutoAdd auto_add) {
  const int index = StepList->IndexOfId(name);
  if (index >= 0) {
    TStepProgram* program = ProgramOf(StepList->Line(index).Step.get());
    if (!program) UserMessages().ShowMessage("Step " + name + " is not a program!");
    return program;
  }
  const std::string missing = "Program " + name + " not found!";
  switch (auto_add) {
    case TAutoAdd::Unchecked:
      UserMessages().ShowMessage(missing);
      break;
    case TAutoAdd::Checked:
      if (UserMessages().Confirm(missing + "\n\r" + "Add program?", "Program", TUserMessages::TButtons::YesNo))
        AddProgram(name, StepList->FindId("AutoAddEnd", true));
      break;
    case TAutoAdd::Grayed:
      break;
  }
  return nullptr;
}

bool TProgEditor::StartProgram(const std::string& name, TAutoAdd auto_add) {
  ReportDebug("Start: " + name);
  TStepProgram* program = FindProgram(name, auto_add);
  if (program) program->StartAndRun();
  return program != nullptr;
}

bool TProgEditor::StopProgram(const std::string& name, TAutoAdd auto_add) {
  ReportDebug("Stop: " + name);
  TStepProgram* program = FindProgram(name, auto_add);
  if (program) program->Stop();
  return program != nullptr;
}

void TProgEditor::AddProgram(const std::string& name, int position) {
  const int command = StepList->Commands().IndexOfKeyword("Program");
  if (command < 0) return;
  auto line = std::make_unique<TOneProgStep>(command, StepList.get());
  if (!ProgramOf(line->Step.get())) return;
  line->Step->SetParams("");
  line->Step->Id = name;
  // InsertLine puts lines above the selection, so the place is selected first. Of 5 lines, a
  // negative position asks for 5, is cut to the last index 4, and the program goes above the last
  // line.
  Lines.SelectIndex(position < 0 ? StepList->Count() : position);
  ChangeLines("Add program", [&](TLinesEdit& edit) { InsertLine(edit, std::move(line)); });
}

void TProgEditor::ShowHalted(bool halted) {
  if (OnHalted) OnHalted(halted);
}

void TProgEditor::BreakpointsChanged() {
  if (OnBreakpoints) OnBreakpoints();
}

void TProgEditor::SelectLine(int index) {
  Lines.SelectIndex(index);
  if (OnSelected) OnSelected();
}

}  // namespace sheetline
