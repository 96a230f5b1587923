#include "core/engine/model/program_file.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/model/all_steps.h"
#include "core/engine/model/line_walk.h"
#include "core/engine/model/program_faults.h"
#include "core/engine/steps/available_steps.h"
#include "core/engine/steps/number_notes.h"
#include "core/platform/file_io.h"
#include "core/platform/services.h"
#include "core/util/line_scan.h"
#include "core/util/text_fields.h"

namespace sheetline {
namespace {

constexpr std::size_t kLongestParams = 200;
constexpr std::size_t kLongestComment = 400;
// Without a "#", the line counts as if one stood in column 400.
constexpr std::size_t kNoCommentColumn = 399;
constexpr std::size_t kCommandField = 20;
constexpr std::size_t kCommentColumn = 60;

constexpr std::string_view kIdForbiddenAnywhere = " ,;";
constexpr std::string_view kIdForbiddenFirst = "0123456789";

// Trimmed before it is cut: the blanks that fill the command field do not count, so a
// text the writer put there reads back whole. `cut` is set when some of it is left out.
std::string_view Cut(std::string_view text, std::size_t longest, bool& cut) {
  const std::string_view whole = TrimBlanks(text);
  cut = cut || whole.size() > longest;
  return Trim(whole.substr(0, longest));
}

// Calls `each` with every line of the text and its marks; CR LF, a lone LF and a lone
// CR all end a line.
template <class TEachLine>
void ForEachLine(std::string_view text, TEachLine each) {
  TLineMarks marks;
  while (!text.empty()) {
    const std::size_t length = ScanLine(text, marks);
    each(text.substr(0, length), marks);
    std::size_t next = length + 1;
    if (next < text.size() && text[length] == '\r' && text[next] == '\n') ++next;
    text.remove_prefix(std::min(next, text.size()));
  }
}

// The line's fields as ParseProgramLine gives them, cut where its marks say.
bool ParseMarkedLine(std::string_view line, const TLineMarks& marks, TIdRule rule, TProgramLine& fields) {
  constexpr std::size_t npos = std::string_view::npos;
  const std::size_t hash = marks.Hash == npos ? kNoCommentColumn : marks.Hash;
  const std::size_t first_colon = marks.Colon;
  // A ":" in column 400 of a line without a "#" is cut off with it.
  if (first_colon == npos || first_colon >= hash) return false;
  fields.Keyword = Trim(line.substr(0, first_colon));
  fields.Cut = false;
  fields.Comment = marks.Hash != npos ? Cut(line.substr(hash + 1), kLongestComment, fields.Cut) : std::string_view();
  const std::string_view rest = TrimBlanks(line.substr(0, hash));
  // Neither ":" nor "=" is a blank: the first of each before the comment is the rest's.
  const auto lead = static_cast<std::size_t>(rest.data() - line.data());
  const std::size_t colon = first_colon - lead;
  const std::size_t equals = marks.Equals < hash ? marks.Equals - lead : npos;
  if (equals != npos && equals <= colon) return false;
  fields.Id = {};
  if (equals != npos) {
    const std::string_view candidate = Trim(rest.substr(colon + 1, equals - colon - 1));
    const bool id_allowed = rule == TIdRule::Loose || static_cast<unsigned char>(rest[equals - 1]) > ' ';
    if (id_allowed && IsValidName(candidate, kIdForbiddenAnywhere, kIdForbiddenFirst)) fields.Id = candidate;
  }
  const std::size_t params = fields.Id.empty() ? colon + 1 : equals + 1;
  fields.Params = Cut(rest.substr(params), kLongestParams, fields.Cut);
  return true;
}

// A whole file of them is one report per line, not a message box each: they go where a
// program's faults go.
void ReportNumbersNotAsWritten(int line_number, const std::vector<std::string>& notes) {
  if (notes.empty()) return;
  std::string text = "Logic program file line " + std::to_string(line_number) + ": ";
  for (std::size_t i = 0; i < notes.size(); ++i) text += (i ? ", " : "") + notes[i];
  ReportProgramFault(text);
}

// A line of the file, cut into the fields of the command it names.
struct TCutLine {
  std::string_view Text;
  // False for a line without a ":" before its comment, or with an "=" before that ":".
  bool Parsed = false;
  int Command = -1;
  // None for a line that names no command.
  const TStepBasic* Prototype = nullptr;
  TProgramLine Fields;
};

// The flag of a cut text is the first reading's: a formula's line read again with the
// tight rule may come out otherwise.
void CutLine(std::string_view text, const TLineMarks& marks, const TAvailableSteps& registry, TCutLine& line) {
  line.Text = text;
  line.Parsed = ParseMarkedLine(text, marks, TIdRule::Loose, line.Fields);
  line.Command = line.Parsed ? registry.IndexOfKeyword(line.Fields.Keyword) : -1;
  line.Prototype = registry.At(line.Command);
  if (line.Prototype && !line.Fields.Id.empty() && line.Prototype->HasFormulaText()) {
    const bool cut = line.Fields.Cut;
    ParseMarkedLine(text, marks, TIdRule::Tight, line.Fields);
    line.Fields.Cut = cut;
  }
}

}  // namespace

std::string ShownLine(std::string_view line) {
  std::string shown;
  for (const char c : line.substr(0, 60)) shown += static_cast<unsigned char>(c) < ' ' ? '?' : c;
  return line.size() > 60 ? shown + "..." : shown;
}

bool IsStrayLine(std::string_view line) {
  const std::string_view shown = Trim(line);
  return !shown.empty() && shown.front() != '#';
}

void TLineList::Add(int line_number, const std::string& what) {
  ++Count;
  if (First.size() < kShown) First.push_back("line " + std::to_string(line_number) + ": " + what);
}

std::string TLineList::Text() const {
  std::string text = Count == 1 ? "1 line" : std::to_string(Count) + " lines";
  for (const std::string& line : First) text += "\n" + line;
  if (Count > static_cast<int>(First.size()))
    text += "\n... and " + std::to_string(Count - static_cast<int>(First.size())) + " more";
  return text;
}

bool ParseProgramLine(std::string_view line, TIdRule rule, TProgramLine& fields) {
  return ParseMarkedLine(line, MarksOf(line), rule, fields);
}

void AppendProgramLine(const TOneProgStep& line, std::string& out) {
  const TStepBasic& step = *line.Step;
  const bool label = step.IsLabel();
  const std::string_view keyword = step.KeywordText();
  const std::size_t begin = out.size();
  // The command field in one go, blanks and all; the keyword goes over its start.
  const std::size_t indent = label ? 0 : 2;
  out.append(std::max(kCommandField, indent + keyword.size() + 1), ' ');
  char* const field = out.data() + begin + indent;
  std::memcpy(field, keyword.data(), keyword.size());
  field[keyword.size()] = ':';
  // Labels and programs keep their name in the parameter text, not before an "=".
  if (!label && !step.Id.empty()) {
    out += step.Id;
    out += '=';
  }
  step.AppendParams(out);
  if (!step.Comment.empty()) {
    if (out.size() - begin < kCommentColumn) out.append(begin + kCommentColumn - out.size(), ' ');
    out += std::string_view(" # ");
    out += step.Comment;
  }
  out += std::string_view("\r\n");
}

namespace {

// A file of more lines than may be made: refused, told with its count. Every file of
// fewer bytes than that has fewer lines, and is not looked at.
TReadResult RefuseMoreLinesThanFit(std::string& text, std::string& error) {
  if (text.size() <= kMostProgramLines) return TReadResult::Read;
  const std::size_t lines = CountLines(text);
  if (lines <= kMostProgramLines) return TReadResult::Read;
  error = "its " + std::to_string(lines) + " lines would take more than " + std::to_string(kMostLinesMemory >> 30) +
          " GiB of memory (at most " + std::to_string(kMostProgramLines) + " lines are read)";
  text = std::string();
  return TReadResult::Failed;
}

}  // namespace

bool TAllSteps::LoadFromFile(const std::string& file_name) {
  std::string text;
  std::string error;
  TReadResult read = ReadWholeFile(file_name, text, error);
  if (read == TReadResult::Read) read = RefuseMoreLinesThanFit(text, error);
  if (read == TReadResult::Missing) UserMessages().ShowMessage("Logic program file: " + file_name + " not found!");
  if (read == TReadResult::Failed)
    UserMessages().ShowMessage("Logic program file: " + file_name + " can't be read: " + error);
  FileName = file_name;
  LoadFromText(text);
  // Written over, a file that could not be read would be lost for good.
  ReadLosses.Unreadable = read == TReadResult::Failed;
  return read == TReadResult::Read;
}

void TAllSteps::LoadFromText(std::string_view text) {
  // Threads still running end first: they could not while the lines are held.
  TerminateAll();
  TNumberNotesByLine number_notes;
  std::string told;
  {
    // The lines are replaced whole, held, so that whoever reads them beside the programs
    // (the trace's sampler) finds the old lines or the new; what is told, is told after.
    std::unique_lock held(LinesLock);
    DropLines();
    ReadLines(text, number_notes, told);
  }
  for (const auto& [line_number, notes] : number_notes) ReportNumbersNotAsWritten(line_number, notes);
  if (!told.empty()) ReportFileFault("Logic program file: " + FileName + ":" + told);
}

void TAllSteps::ReadLines(std::string_view text, TNumberNotesByLine& number_notes, std::string& told) {
  ReadLosses = {};
  BreakpointCount = 0;
  TNumberNotes notes;
  TCutLine line;
  // Lines that are no command are kept as written, before the next line that is.
  std::string kept;
  std::string params;
  TLineList unknown;
  int line_number = 0;
  ForEachLine(text, [&](std::string_view written, const TLineMarks& marks) {
    ++line_number;
    CutLine(written, marks, CommandList, line);
    const TProgramLine& fields = line.Fields;
    if (!line.Prototype) {
      kept.append(written).append("\r\n");
      if (IsStrayLine(written))
        unknown.Add(line_number, line.Parsed ? "Unknown command: " + ShownLine(std::string(fields.Keyword) + ":" +
                                                                               std::string(fields.Params))
                                             : "not a command line: " + ShownLine(written));
      return;
    }
    if (fields.Cut)
      ReadLosses.Cut.Add(line_number, "more than " + std::to_string(kLongestParams) + " characters of parameters or " +
                                          std::to_string(kLongestComment) + " of comment");
    params = fields.Params;
    auto added = std::make_unique<TOneProgStep>(line.Command, this, fields.Id, params);
    if (!kept.empty()) {
      added->ChangeExtras().KeptBefore = std::move(kept);
      kept.clear();
    }
    TStepBasic& step = *added->Step;
    if (!fields.Comment.empty()) step.Comment = fields.Comment;
    added->Index = step.Index = Count();
    if (std::vector<std::string> taken = notes.Take(); !taken.empty()) {
      added->ChangeExtras().NumberNotes = taken;
      number_notes.emplace_back(line_number, std::move(taken));
    }
    Lines.push_back(std::move(added));
  });
  AppendEndMarker();
  if (!kept.empty()) Lines.back()->ChangeExtras().KeptBefore = std::move(kept);
  Modified = false;
  // One message for the whole file, however much of it is garbage.
  if (unknown.Count > 0) told += "\nno command, kept as written: " + unknown.Text();
  if (ReadLosses.Cut.Count > 0)
    told += "\nlonger than a line keeps, so the file is written only when you save it and agree to cut them: " +
            ReadLosses.Cut.Text();
}

std::string TAllSteps::FileText() const {
  const std::size_t end = Lines.size();
  std::string text;
  // Most lines fit, so that the text is seldom moved as it grows.
  text.reserve(end * 80);
  for (std::size_t i = 0; i < end; ++i) {
    FetchLinesAhead(Lines, i, end);
    const TOneProgStep& line = *Lines[i];
    text += line.Extras().KeptBefore;
    if (i + 1 < end && line.Step) AppendProgramLine(line, text);
  }
  return text;
}

bool TAllSteps::WriteFile(const std::string& path, std::string& error) const {
  return WriteFileAtomically(path, FileText(), error);
}

bool TAllSteps::SaveToFile() { return SaveToFile(FileName); }

bool TAllSteps::SaveToFile(const std::string& file_name) {
  if (!Modified) return true;
  if (ReadLosses.Any() && file_name == FileName) return false;
  FileName = file_name;
  std::string error;
  if (!WriteFile(FileName, error)) {
    UserMessages().ShowMessage("Logic program file: " + FileName + " can't be saved: " + error);
    return false;
  }
  Modified = false;
  return true;
}

std::string TAllSteps::SaveAside(std::string& error) const {
  const std::string aside = FileName + ".unsaved";
  return WriteFile(aside, error) ? aside : std::string();
}

}  // namespace sheetline
