#include "core/engine/model/program_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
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
#include "core/util/two_threads.h"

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

// A line as the operator can recognise it in a list, without the bytes of a garbage file.
std::string Shown(std::string_view line) {
  std::string shown;
  for (const char c : line.substr(0, 60)) shown += static_cast<unsigned char>(c) < ' ' ? '?' : c;
  return line.size() > 60 ? shown + "..." : shown;
}

// Reading a large file is mostly making its steps: the lines are cut into their
// fields a stretch of this size ahead, on a thread of their own.
constexpr std::size_t kStretchBytes = std::size_t{16} * 1024;
constexpr std::size_t kStretchesAhead = 8;

// The text cut into stretches of at least `size` bytes where a line ends; a CR LF
// stays in one stretch.
std::vector<std::string_view> Stretches(std::string_view text, std::size_t size) {
  std::vector<std::string_view> stretches;
  while (text.size() > size) {
    std::size_t end = text.find_first_of("\r\n", size);
    if (end == std::string_view::npos) break;
    end += text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1;
    stretches.push_back(text.substr(0, end));
    text.remove_prefix(end);
  }
  if (!text.empty()) stretches.push_back(text);
  return stretches;
}

// Cuts the line into the fields of the command it names and gives that command's index,
// -1 for none. The flag of a cut text is the first reading's: a formula's line read
// again with the tight rule may come out otherwise.
int CutLine(std::string_view text, const TLineMarks& marks, const TAvailableSteps& registry, TProgramLine& fields) {
  if (!ParseMarkedLine(text, marks, TIdRule::Loose, fields)) return -1;
  const int command = registry.IndexOfKeyword(fields.Keyword);
  const TStepBasic* prototype = registry.At(command);
  if (prototype && !fields.Id.empty() && prototype->HasFormulaText()) {
    const bool cut = fields.Cut;
    ParseMarkedLine(text, marks, TIdRule::Tight, fields);
    fields.Cut = cut;
  }
  return command;
}

// Where a field stands in its line.
struct TFieldPlace {
  std::uint16_t Offset = 0;
  std::uint16_t Size = 0;
};

// A line of the file as CutLine found it, for the thread that makes its step. That is not
// the thread that cut it: in 40 bytes, a stretch of them crosses between the cores in
// less than half the cache lines that views of the fields took. A line whose fields
// stand more than 64 KiB into it is cut again where it is used.
struct TReadLine {
  const char* Start = nullptr;
  std::size_t Length = 0;
  std::int32_t Command = -1;
  bool Placed = false;
  bool Cut = false;
  TFieldPlace Id;
  TFieldPlace Params;
  TFieldPlace Comment;

  std::string_view Text() const { return {Start, Length}; }
  // The fields; the command's index is the result.
  int Fields(const TAvailableSteps& registry, TProgramLine& fields) const {
    if (!Placed) return CutLine(Text(), MarksOf(Text()), registry, fields);
    fields.Id = Field(Id);
    fields.Params = Field(Params);
    fields.Comment = Field(Comment);
    fields.Cut = Cut;
    return Command;
  }

 private:
  std::string_view Field(TFieldPlace place) const { return {Start + place.Offset, place.Size}; }
};
static_assert(sizeof(TReadLine) <= 40);

bool Place(std::string_view field, std::string_view line, TFieldPlace& place) {
  if (field.empty()) {
    place = {};
    return true;
  }
  const auto offset = static_cast<std::size_t>(field.data() - line.data());
  constexpr std::size_t most = UINT16_MAX;
  if (offset > most || field.size() > most) return false;
  place = {static_cast<std::uint16_t>(offset), static_cast<std::uint16_t>(field.size())};
  return true;
}

void ReadStretch(std::string_view stretch, const TAvailableSteps& registry, std::vector<TReadLine>& lines) {
  lines.clear();
  TProgramLine fields;
  ForEachLine(stretch, [&](std::string_view text, const TLineMarks& marks) {
    TReadLine& line = lines.emplace_back();
    line.Start = text.data();
    line.Length = text.size();
    line.Command = CutLine(text, marks, registry, fields);
    line.Cut = fields.Cut;
    // A line that names no command is kept as written: its fields are not used.
    line.Placed = line.Command < 0 || (Place(fields.Id, text, line.Id) && Place(fields.Params, text, line.Params) &&
                                       Place(fields.Comment, text, line.Comment));
  });
}

}  // namespace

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

bool TAllSteps::LoadFromFile(const std::string& file_name) {
  std::string text;
  std::string error;
  const TReadResult read = ReadWholeFile(file_name, text, error);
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
  const TAvailableSteps& registry = CommandList;
  const std::vector<std::string_view> stretches = Stretches(text, kStretchBytes);
  // The stretches read ahead, each in the place of the one so many before it.
  std::array<std::vector<TReadLine>, kStretchesAhead> read;
  std::string params;
  TNumberNotes notes;
  int line_number = 0;
  // Lines that are no command are kept as written, before the next line that is.
  std::string kept;
  TLineList unknown;
  const auto add = [&](const TReadLine& line) {
    ++line_number;
    TProgramLine fields;
    const int command = line.Fields(registry, fields);
    const TStepBasic* prototype = registry.At(command);
    if (!prototype) {
      const std::string_view text = line.Text();
      kept.append(text).append("\r\n");
      const std::string_view first = Trim(text);
      // Blank lines and notes ("# ...") are the writer's own; anything else is told.
      if (!first.empty() && first.front() != '#')
        unknown.Add(line_number,
                    ParseProgramLine(text, TIdRule::Loose, fields)
                        ? "Unknown command: " + Shown(std::string(fields.Keyword) + ":" + std::string(fields.Params))
                        : "not a command line: " + Shown(text));
      return;
    }
    if (fields.Cut)
      ReadLosses.Cut.Add(line_number, "more than " + std::to_string(kLongestParams) + " characters of parameters or " +
                                          std::to_string(kLongestComment) + " of comment");
    params = fields.Params;
    auto added = std::make_unique<TOneProgStep>(command, this, fields.Id, params);
    if (!kept.empty()) {
      added->ChangeExtras().KeptBefore = std::move(kept);
      kept.clear();
    }
    TStepBasic& step = *added->Step;
    if (!fields.Comment.empty()) step.Comment = fields.Comment;
    added->Index = step.Index = Count();
    Lines.push_back(std::move(added));
    if (std::vector<std::string> taken = notes.Take(); !taken.empty()) {
      Lines.back()->ChangeExtras().NumberNotes = taken;
      number_notes.emplace_back(line_number, std::move(taken));
    }
  };
  MakeAheadAndUseInOrder(
      static_cast<int>(stretches.size()), kStretchesAhead,
      [&](int piece) {
        ReadStretch(stretches[static_cast<std::size_t>(piece)], registry,
                    read[static_cast<std::size_t>(piece) % kStretchesAhead]);
      },
      [&](int piece) {
        for (const TReadLine& line : read[static_cast<std::size_t>(piece) % kStretchesAhead]) add(line);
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
  std::string text;
  // Most lines fit, so that the text is seldom moved as it grows.
  text.reserve(static_cast<std::size_t>(Count()) * 80);
  const auto end = static_cast<std::size_t>(Count());
  for (std::size_t i = 0; i < end; ++i) {
    FetchLinesAhead(Lines, i, end);
    const TOneProgStep& line = *Lines[i];
    text += line.Extras().KeptBefore;
    if (i + 1 < end && line.Step) AppendProgramLine(line, text);
  }
  return text;
}

// The text is made whole on this thread: made in pieces on two threads it took as long
// on a machine whose idle second core needed milliseconds to wake, and each piece
// written while the next was made did not shorten the flush.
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
