/*
 * Turns the lines of a name file into names, normal states and card settings for the 48 bits, and
 * turns them back into lines when names are saved. The constructor reads the standard names, then
 * the name file, and hands one line per bit to SetNameLine, which puts inversion, filter and
 * interrupt into the card and switches the bit. GetNameLine builds the line again from the card's
 * settings and the bit's own fields. Saving compares these lines with the ones built at load, so
 * the raw file text survives wherever nothing was edited. The finders at the end map a step's text
 * to a bit and back.
 */
#include "core/io/io_bits.h"

#include "core/io/card_driver.h"
#include "core/io/name_file.h"
#include "core/platform/file_io.h"
#include "core/platform/services.h"
#include "core/util/number_text.h"
#include "core/util/text_fields.h"

namespace sheetline {
namespace {

// A filter of 3 is left out of a written line, so another default here would change the meaning of
// existing files that give no digit.
constexpr int kDefaultFilter = 3;
// A letter's place is its TeMust value: f is mustOff (0), O mustOn (1), w mustWaitOff (2), W
// mustWaitOn (3), and the blank mustDoC (4). The two orders must change together.
constexpr std::string_view kMustLetters = "fOwW ";

// On any result but Read, `read` is left as the caller passed it, so an empty one stays empty.
TReadResult ReadLines(const std::string& file, TNameFileText& read) {
  std::string text;
  std::string error;
  const TReadResult result = ReadWholeFile(file, text, error);
  if (result == TReadResult::Missing) UserMessages().ShowMessage("File \"" + file + "\" not found!");
  if (result == TReadResult::Failed) UserMessages().ShowMessage("File \"" + file + "\" can't be read: " + error);
  if (result == TReadResult::Read) read = ReadNameFileText(text);
  return result;
}

// A line's place decides its bit; a leading number that says another is told once for
// the file, since the operator may have meant it.
void ReportMisplacedLines(const std::string& file, const std::vector<std::string>& lines) {
  constexpr int kShown = 8;
  std::string shown;
  int misplaced = 0;
  for (int n = 0; n < TIoBits::kBits && n < static_cast<int>(lines.size()); ++n) {
    const int number = BitNumberOf(lines[static_cast<std::size_t>(n)]);
    if (number < 0 || number == n) continue;
    if (++misplaced <= kShown)
      shown += "\nline " + std::to_string(n + 1) + " \"" + lines[static_cast<std::size_t>(n)].substr(0, 60) +
               "\" is bit " + std::to_string(n);
  }
  if (misplaced == 0) return;
  if (misplaced > kShown) shown += "\n... and " + std::to_string(misplaced - kShown) + " more";
  UserMessages().ShowMessage("File \"" + file + "\": a line's place decides its bit, not its number:" + shown);
}

// Takes the first character of `flags` that is in `set` out of it; its place in the set, or -1.
int TakeFlag(std::string& flags, std::string_view set) {
  // With the must letters as the set, "iO" gives 1, the place of O, and leaves "i". The earliest
  // match in `flags` wins, not the earliest in the set: "Of" gives mustOn.
  const std::size_t at = flags.find_first_of(set);
  if (at == std::string::npos) return -1;
  const int position = static_cast<int>(set.find(flags[at]));
  flags.erase(at, 1);
  return position;
}

}  // namespace

// "12 Motor on=iO" gives "Motor on". The result is a view into `text`, which must outlive it.
std::string_view NormalName(std::string_view text) {
  const std::string_view rest = WithoutBitNumber(text);
  return Trim(rest.substr(0, rest.find('=')));
}

std::string_view WithoutBitNumber(std::string_view line) {
  if (line.empty() || !IsDigit(line[0])) return line;
  const std::size_t blank = line.find(' ');
  // A digit at the start and no blank means a number without a name, so "12" and "12=iO" both give
  // an empty rest.
  return blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
}

int BitNumberOf(std::string_view text) {
  // The blank is looked for first: "12 Motor=i" is cut to "12" there, while "12=i" needs the
  // second search.
  std::size_t end = text.find(' ');
  if (end == std::string_view::npos) end = text.find('=');
  const std::string_view number = end == std::string_view::npos ? text.substr(0, 9) : text.substr(0, end);
  // Decimal digits only: "$A" is a name, not bit 10.
  if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos) return -1;
  int value = 0;
  // "47" names a bit, "48" does not and gives -1.
  return ReadWholeNumber(number, value) && value < TIoBits::kBits ? value : -1;
}

// This already writes to the card through Bits, so the owner's Card must be bound before a bit is
// built.
TIoBit::TIoBit(TIoBits& bits, int bit_nr) : BitNr(bit_nr), Bits(bits) {
  SetInverted(false);
  SetFilter(kDefaultFilter);
}

bool TIoBit::Inverted() const { return Bits.Card.GetBitInverted(BitNr); }
void TIoBit::SetInverted(bool inverted) { Bits.Card.SetBitInverted(BitNr, inverted); }
bool TIoBit::Simulated() const { return Bits.Card.GetBitSimulated(BitNr); }
void TIoBit::SetSimulated(bool simulated) { Bits.Card.SetBitSimulated(BitNr, simulated); }
int TIoBit::Filter() const { return Bits.Card.GetBitFilter(BitNr); }
void TIoBit::SetFilter(int code) { Bits.Card.SetBitFilter(BitNr, code >= -10 && code <= -1 ? 0 : code); }
bool TIoBit::HWInterrupt() const { return Bits.Card.GetBitHWIRQ(BitNr); }
void TIoBit::SetHWInterrupt(bool on) {
  if (Bits.Card.PossibleBitHWIRQ(BitNr)) Bits.Card.SetBitHWIRQ(BitNr, on);
}
bool TIoBit::Value() const { return Bits.Card.GetBit(BitNr); }
void TIoBit::SetValue(bool on) { Bits.Card.SetBit(BitNr, on); }

void TIoBit::TrBitCaption() {
  // A free name has PosIndex -1 and keeps its caption in any language.
  if (PosIndex >= 0 && PosIndex < static_cast<int>(Bits.PosNames.size()))
    Caption = TranslateText(Bits.PosNames[static_cast<std::size_t>(PosIndex)]);
}

// A standard name comes back untranslated, so saved lines and name searches do not depend on the
// language shown.
const std::string& TIoBit::OrigName() const {
  return PosIndex >= 0 && PosIndex < static_cast<int>(Bits.PosNames.size())
             ? Bits.PosNames[static_cast<std::size_t>(PosIndex)]
             : Caption;
}

// The line's own number is dropped unread; BitNr was fixed when the bit was built.
void TIoBit::SetNameLine(std::string_view line) {
  const std::string rest(WithoutBitNumber(line));
  if (rest.find(';') != std::string::npos) {
    // The older form: name;inverted;state;filter;interrupt
    std::vector<std::string> fields;
    SplitFields(rest, ";;;;", fields);
    Caption = fields[0];
    PosIndex = -1;
    SetInverted(!fields[1].empty());
    const char state = fields[2].empty() ? ' ' : fields[2][0];
    // Letters and digits mean the same states: "W" and "3" are both mustWaitOn. An empty field
    // counts as a blank, and an unknown character also ends as mustDoC.
    const std::size_t letter = kMustLetters.find(state);
    MustBeOn = letter != std::string_view::npos ? static_cast<TeMust>(letter)
               : (state >= '0' && state <= '4') ? static_cast<TeMust>(state - '0')
                                                : mustDoC;
    int filter = kDefaultFilter;
    SetFilter(ReadWholeNumber(fields[3], filter) ? filter : kDefaultFilter);
    SetHWInterrupt(!fields[4].empty());
  } else {
    const std::size_t equals = rest.find('=');
    Caption = rest.substr(0, equals);
    std::string flags = equals == std::string::npos ? std::string() : rest.substr(equals + 1);
    PosIndex = -1;
    // Letter case is ignored here, so a name that differs from a standard one only in case takes
    // the standard spelling when the line is written again. The first match wins.
    for (std::size_t i = 0; i < Bits.PosNames.size(); ++i)
      if (SameTextIgnoringCase(Bits.PosNames[i], Caption)) {
        PosIndex = static_cast<int>(i);
        break;
      }
    TrBitCaption();
    // The sets looked for share no character, so "=iO" and "=Oi" read alike. Whatever no call
    // takes is dropped.
    SetInverted(TakeFlag(flags, "i") >= 0);
    const int must = TakeFlag(flags, kMustLetters);
    MustBeOn = must >= 0 ? static_cast<TeMust>(must) : mustDoC;
    const int filter = TakeFlag(flags, "0123456789");
    SetFilter(filter >= 0 ? filter : kDefaultFilter);
    SetHWInterrupt(TakeFlag(flags, "h") >= 0);
  }
  // Reading a line switches the bit: on for O and W, off for the rest, mustDoC included. A call on
  // a running station therefore acts on the card.
  Bits.Card.SetBit(BitNr, MustBeOn == mustOn || MustBeOn == mustWaitOn);
}

// Defaults are left out: an inverted mustOn bit gives "=iO", with filter 5 and interrupt "=iO5h",
// and a bit with nothing special gives no "=" at all.
std::string TIoBit::GetFlagsText() const {
  std::string flags;
  if (Inverted()) flags += 'i';
  if (MustBeOn != mustDoC) flags += kMustLetters[static_cast<std::size_t>(MustBeOn)];
  const int filter = Filter();
  if (filter != kDefaultFilter) flags += std::to_string(filter);
  if (HWInterrupt()) flags += 'h';
  return flags.empty() ? flags : "=" + flags;
}

std::string TIoBit::GetNameLine() const { return GetNrText() + " " + OrigName() + GetFlagsText(); }

std::string TIoBit::GetDisplayName() const { return GetNrText() + " " + Caption; }

bool TIoBit::SameName(std::string_view text) const { return NormalName(text) == OrigName(); }

// The box is compared with the expectation: a mustOn bit with its box clear returns mustOn, with
// it ticked mustDoC.
TeMust TIoBit::CheckState(bool checked) const {
  switch (MustBeOn) {
    case mustOn:
      return checked ? mustDoC : mustOn;
    case mustOff:
      return checked ? mustOff : mustDoC;
    case mustWaitOn:
      return checked ? mustDoC : mustWaitOn;
    case mustWaitOff:
      return checked ? mustWaitOff : mustDoC;
    default:
      return mustDoC;
  }
}

TIoBits::TIoBits(TCardDriver& card, const std::string& names_file, const std::string& pos_names_file)
    : NamesFile(names_file), Card(card) {
  TNameFileText read;
  // The standard names must be in place before the first SetNameLine, which looks its name up in
  // them.
  if (!pos_names_file.empty() && ReadLines(pos_names_file, read) == TReadResult::Read) PosNames = read.Lines;
  read = {};
  const TReadResult result = ReadLines(NamesFile, read);
  if (result == TReadResult::Read) ReportMisplacedLines(NamesFile, read.Lines);
  // A missing file counts as whole, so a later save may create it.
  ReadWhole = result != TReadResult::Failed;
  FileLines = std::move(read.Lines);
  FileByteOrderMark = read.ByteOrderMark;
  Bits.reserve(kBits);
  for (int n = 0; n < kBits; ++n) {
    Bits.emplace_back(*this, n);
    // A short file's missing lines are free names "?"; without a file, the numbers alone.
    const auto line = static_cast<std::size_t>(n);
    // A bare number such as "7" leaves the bit with an empty name, unlike "?".
    Bits.back().SetNameLine(line < FileLines.size() ? FileLines[line]
                            : result == TReadResult::Read ? "?"
                                                          : std::to_string(n));
    OrigNames.push_back(Bits.back().GetNameLine());
  }
  // How the file had them is how they are: the station's own spelling of a line is no
  // change of a name.
  LoadedNames = OrigNames;
  for (std::size_t n = kBits; n < FileLines.size(); ++n) OrigNames.push_back(FileLines[n]);
}

// True means the line was already up to date; false means it was replaced and NamesChanged set.
bool TIoBits::UpdateNameLine(int index) {
  const std::string line = Bit(index).GetNameLine();
  if (OrigNames[static_cast<std::size_t>(index)] == line) return true;
  OrigNames[static_cast<std::size_t>(index)] = line;
  NamesChanged = true;
  return false;
}

bool TIoBits::SaveNames() {
  // Names and flags may have changed without UpdateNameLine being called, so all lines are rebuilt
  // before the comparison.
  for (int n = 0; n < kBits; ++n) UpdateNameLine(n);
  // Written only for a name the operator changed, and then line by line: every other
  // line stays as the file had it, read or not (the station may be what is wrong).
  std::vector<std::string> lines = FileLines;
  lines.resize(std::max<std::size_t>(lines.size(), kBits));
  bool changed = false;
  for (std::size_t n = 0; n < kBits; ++n) {
    // Compared with the state at load or last save, so a name changed and changed back causes no
    // write.
    const bool renamed = OrigNames[n] != LoadedNames[n];
    changed = changed || renamed;
    if (renamed || n >= FileLines.size()) lines[n] = OrigNames[n];
  }
  if (!changed) {
    NamesChanged = false;
    return true;
  }
  const std::string text = WriteNameFileText(lines, FileByteOrderMark);
  std::string error;
  if (!ReadWhole) {
    // The file the station could not read stays as it is; the names go beside it.
    const std::string aside = NamesFile + ".unsaved";
    // Each further save writes this file again, but the operator is told once. NamesChanged stays
    // set, since the name file itself lacks the changes.
    const bool kept = WriteFileAtomically(aside, text, error);
    if (!AsideTold)
      UserMessages().ShowMessage("File \"" + NamesFile + "\" could not be read at the start and is kept as it is; " +
                                 (kept ? "the names are in \"" + aside + "\"" : "the names can't be kept: " + error));
    AsideTold = true;
    return false;
  }
  if (!WriteFileAtomically(NamesFile, text, error)) {
    UserMessages().ShowMessage("File \"" + NamesFile + "\" can't be saved: " + error);
    return false;
  }
  NamesChanged = false;
  // The written lines become the new base for comparison, and only after success: a failed write
  // leaves the old base, so the next save tries again.
  FileLines = std::move(lines);
  LoadedNames.assign(OrigNames.begin(), OrigNames.begin() + kBits);
  return true;
}

int TIoBits::IndexByName(std::string_view text) const {
  const std::string_view name = NormalName(text);
  // Without a name file the bits' names are empty, and an empty text would match bit 0. Of two
  // bits named alike, the lower one is found.
  if (!name.empty())
    for (const TIoBit& bit : Bits)
      if (bit.OrigName() == name) return bit.BitNr;
  return -1;
}

int TIoBits::IndexOfName(std::string_view text, bool not_found) const {
  // The name outranks the number: "12 Motor on" finds bit 15 if that bit now has the name, and
  // falls back to 12 if none has.
  if (const int named = IndexByName(text); named >= 0) return named;
  const int number = BitNumberOf(text);
  return number >= 0 ? number : (not_found ? -1 : 0);
}

std::string TIoBits::StepText(int index) const {
  const std::string& line = OrigNames[static_cast<std::size_t>(index)];
  const std::string_view name = NormalName(line);
  // "?" stands for a line the file lacks: no name to find a bit by.
  const bool names_it = name.empty() ? BitNumberOf(line) == index : name != "?" && IndexByName(line) == index;
  return names_it ? line : std::to_string(index);
}

bool TIoBits::ValueOfName(std::string_view text) const {
  const int index = IndexOfName(text, true);
  return index >= 0 && Bit(index).Value();
}

TeMust TIoBits::RefreshBits(const int (&gates)[6], std::string& report) const {
  report.clear();
  TeMust worst = mustDoC;
  for (const TIoBit& bit : Bits) {
    // Bit 13 is bit 5 of gates[1]; six gates of eight give the 48 bits.
    const bool checked = (gates[bit.BitNr / 8] >> (bit.BitNr % 8)) & 1;
    const TeMust state = bit.CheckState(checked);
    // Broken wait states are not listed, yet they still count in the result: mustWaitOn (3) is
    // returned if nothing worse is found.
    if (state == mustOff || state == mustOn) report += bit.GetNrText() + " ";
    if (state < worst) worst = state;
  }
  return worst;
}

}  // namespace sheetline
