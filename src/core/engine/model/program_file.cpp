#include "core/engine/model/program_file.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/model/all_steps.h"
#include "core/engine/model/line_walk.h"
#include "core/engine/model/program_faults.h"
#include "core/engine/steps/available_steps.h"
#include "core/engine/steps/number_notes.h"
#include "core/platform/file_io.h"
#include "core/platform/parallel_pieces.h"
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

// A large file is read in stretches of this size, cut where a line ends, on every core.
constexpr std::size_t kStretchBytes = std::size_t{16} * 1024;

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

// A line of a stretch, cut into the fields of the command it names.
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

// What the operator is told of a line, by its place in its stretch.
struct TToldLine {
  int Line = 0;
  std::string What;
};

// A stretch's lines made; its line numbers count from its first line, 1.
struct TStretchRead {
  TLineVector Lines;
  int FileLines = 0;
  // Whether its lines are numbered from 0 instead of where they stand in the list: the
  // stretches before it had not all been made when it was.
  bool NumberedFromZero = false;
  // The lines after its last line that are no command, as written: they go before the
  // next line of a later stretch.
  std::string KeptAfter;
  std::vector<TToldLine> Unknown;
  // Lines whose parameters or comment were longer than a line keeps.
  std::vector<int> Shortened;
  std::vector<std::pair<int, std::vector<std::string>>> Notes;
};

// Where each stretch's lines begin in the list, -1 while a stretch before it is not yet
// made. Read on one thread, every stretch knows its place when it is made; on several,
// only the first run's do, and the lines of the others are numbered afterwards.
class TStretchPlaces {
 public:
  explicit TStretchPlaces(std::size_t stretches) : First(stretches + 1) {
    for (std::atomic<int>& first : First) first.store(-1, std::memory_order_relaxed);
    First[0].store(0, std::memory_order_relaxed);
  }
  int FirstLine(std::size_t stretch) const { return First[stretch].load(std::memory_order_acquire); }
  void SetLines(std::size_t stretch, int first, std::size_t count) {
    First[stretch + 1].store(first + static_cast<int>(count), std::memory_order_release);
  }

 private:
  std::vector<std::atomic<int>> First;
};

// Cuts the stretch's lines, then makes them. Cut into storage the thread keeps: one
// stretch's lines fit in its core's cache.
void ReadStretch(TAllSteps& steps, std::string_view stretch, std::size_t index, TStretchPlaces& places,
                 TStretchRead& read) {
  thread_local std::vector<TCutLine> cut;
  cut.clear();
  std::size_t commands = 0;
  ForEachLine(stretch, [&](std::string_view text, const TLineMarks& marks) {
    TCutLine& line = cut.emplace_back();
    CutLine(text, marks, steps.Commands(), line);
    commands += line.Prototype ? 1 : 0;
  });
  read.FileLines = static_cast<int>(cut.size());
  const int known = places.FirstLine(index);
  read.NumberedFromZero = known < 0;
  const int first = std::max(known, 0);
  read.Lines.reserve(commands);
  TNumberNotes notes;
  // Lines that are no command are kept as written, before the next line that is.
  std::string kept;
  std::string params;
  int line_number = 0;
  for (const TCutLine& line : cut) {
    ++line_number;
    const TProgramLine& fields = line.Fields;
    if (!line.Prototype) {
      kept.append(line.Text).append("\r\n");
      if (IsStrayLine(line.Text))
        read.Unknown.push_back({line_number, line.Parsed ? "Unknown command: " + ShownLine(std::string(fields.Keyword) +
                                                                                           ":" + std::string(fields.Params))
                                                         : "not a command line: " + ShownLine(line.Text)});
      continue;
    }
    if (fields.Cut) read.Shortened.push_back(line_number);
    params = fields.Params;
    auto added = std::make_unique<TOneProgStep>(line.Command, &steps, fields.Id, params);
    if (!kept.empty()) {
      added->ChangeExtras().KeptBefore = std::move(kept);
      kept.clear();
    }
    TStepBasic& step = *added->Step;
    if (!fields.Comment.empty()) step.Comment = fields.Comment;
    added->Index = step.Index = first + static_cast<int>(read.Lines.size());
    if (std::vector<std::string> taken = notes.Take(); !taken.empty()) {
      added->ChangeExtras().NumberNotes = taken;
      read.Notes.emplace_back(line_number, std::move(taken));
    }
    read.Lines.push_back(std::move(added));
  }
  read.KeptAfter = std::move(kept);
  if (known >= 0) places.SetLines(index, known, read.Lines.size());
}

// Moves lines numbered from 0 to where they stand.
void NumberFrom(int first, TLineVector& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    FetchLinesAhead(lines, i, lines.size());
    TOneProgStep& line = *lines[i];
    line.Index += first;
    line.Step->Index += first;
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
  const std::vector<std::string_view> stretches = Stretches(text, kStretchBytes);
  const int pieces = static_cast<int>(stretches.size());
  std::vector<TStretchRead> read(stretches.size());
  TStretchPlaces places(stretches.size());
  ForEachPieceInParallel(pieces, [&](int piece) {
    const auto index = static_cast<std::size_t>(piece);
    ReadStretch(*this, stretches[index], index, places, read[index]);
  });
  // Numbered where they stand by the thread that made them, so that they are still in
  // its core's cache.
  std::vector<int> first(stretches.size());
  for (std::size_t i = 1; i < read.size(); ++i) first[i] = first[i - 1] + static_cast<int>(read[i - 1].Lines.size());
  ForEachPieceInParallel(pieces, [&](int piece) {
    const auto index = static_cast<std::size_t>(piece);
    if (read[index].NumberedFromZero) NumberFrom(first[index], read[index].Lines);
  });
  std::size_t count = 0;
  for (const TStretchRead& stretch : read) count += stretch.Lines.size();
  Lines.reserve(count + 1);
  // What the stretches so far kept after their last line, for the next line.
  std::string kept;
  int first_line = 0;
  TLineList unknown;
  for (TStretchRead& stretch : read) {
    for (const TToldLine& line : stretch.Unknown) unknown.Add(first_line + line.Line, line.What);
    for (const int line : stretch.Shortened)
      ReadLosses.Cut.Add(first_line + line, "more than " + std::to_string(kLongestParams) +
                                                " characters of parameters or " + std::to_string(kLongestComment) +
                                                " of comment");
    for (auto& [line, notes] : stretch.Notes) number_notes.emplace_back(first_line + line, std::move(notes));
    if (!stretch.Lines.empty() && !kept.empty()) {
      stretch.Lines.front()->ChangeExtras().KeptBefore.insert(0, kept);
      kept.clear();
    }
    Lines.insert(Lines.end(), std::make_move_iterator(stretch.Lines.begin()),
                 std::make_move_iterator(stretch.Lines.end()));
    kept += stretch.KeptAfter;
    first_line += stretch.FileLines;
  }
  AppendEndMarker();
  if (!kept.empty()) Lines.back()->ChangeExtras().KeptBefore = std::move(kept);
  Modified = false;
  // One message for the whole file, however much of it is garbage.
  if (unknown.Count > 0) told += "\nno command, kept as written: " + unknown.Text();
  if (ReadLosses.Cut.Count > 0)
    told += "\nlonger than a line keeps, so the file is written only when you save it and agree to cut them: " +
            ReadLosses.Cut.Text();
}

// A large file's text is made in pieces of so many lines, on every core.
constexpr std::size_t kLinesPerPiece = 512;
// A large file's text goes out in writes of at least so many bytes: each write and each
// start of a flush costs the file system some microseconds, whatever it takes. Saves of
// 5 MB, as the ratio to a plain write with fsync in alternating rounds, medians: each
// made piece written at once 1.11, in writes of 64 KiB 1.04, of 256 KiB and of 1 MiB 1.13.
constexpr std::size_t kBytesPerWrite = std::size_t{64} << 10;

std::size_t TAllSteps::TextPieces() const {
  return (static_cast<std::size_t>(Count()) + kLinesPerPiece - 1) / kLinesPerPiece;
}

void TAllSteps::MakeTextPiece(std::size_t piece, std::string& text) const {
  const auto end = static_cast<std::size_t>(Count());
  const std::size_t begin = piece * kLinesPerPiece;
  const std::size_t stop = std::min(end, begin + kLinesPerPiece);
  // Most lines fit, so that the text is seldom moved as it grows.
  text.reserve((stop - begin) * 80);
  for (std::size_t i = begin; i < stop; ++i) {
    FetchLinesAhead(Lines, i, stop);
    const TOneProgStep& line = *Lines[i];
    text += line.Extras().KeptBefore;
    if (i + 1 < end && line.Step) AppendProgramLine(line, text);
  }
}

std::string TAllSteps::FileText() const {
  std::vector<std::string> pieces(TextPieces());
  ForEachPieceInParallel(static_cast<int>(pieces.size()), [&](int piece) {
    MakeTextPiece(static_cast<std::size_t>(piece), pieces[static_cast<std::size_t>(piece)]);
  });
  std::size_t size = 0;
  for (const std::string& piece : pieces) size += piece.size();
  std::string text;
  text.reserve(size);
  for (const std::string& piece : pieces) text += piece;
  return text;
}

// The pieces are written as soon as they are made, while the helpers make the next, and
// the disk is given each while the next are made: the flush at the end then waits for
// the last ones only.
bool TAllSteps::WriteFile(const std::string& path, std::string& error) const {
  return WriteFileAtomically(
      path,
      [&](const TPiecesWriter& write) {
        std::vector<std::string> pieces(TextPieces());
        bool written = true;
        std::size_t unwritten = 0;
        std::size_t bytes = 0;
        MakeInParallelUseInOrder(
            static_cast<int>(pieces.size()),
            [&](int piece) { MakeTextPiece(static_cast<std::size_t>(piece), pieces[static_cast<std::size_t>(piece)]); },
            [&](int first, int end) {
              for (int piece = first; piece < end; ++piece) bytes += pieces[static_cast<std::size_t>(piece)].size();
              const auto last = static_cast<std::size_t>(end);
              if (bytes < kBytesPerWrite && last < pieces.size()) return;
              written = written && write(std::span<const std::string>(pieces).subspan(unwritten, last - unwritten));
              unwritten = last;
              bytes = 0;
            });
        return written;
      },
      error);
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
