/*
 * Ties each card bit to a line of the names file, which holds its name and flags. TIoBits reads
 * the lines and has each TIoBit apply its own to the card; inversion, filter and interrupt are
 * then kept on the card and read back from it when the line is written again. The untranslated
 * name serves for lookups and saving, while Caption is what is shown. SaveNames rebuilds the lines
 * and writes the file only when one differs.
 */
#include "core/io/io_bits.h"

#include "core/io/card_driver.h"
#include "core/platform/file_io.h"
#include "core/platform/services.h"
#include "core/util/number_text.h"
#include "core/util/text_fields.h"

namespace sheetline {
namespace {

constexpr int kDefaultFilter = 3;
// A letter's place here is the numeric value of its TeMust, for reading and writing alike, so the
// order must follow the enum.
constexpr std::string_view kMustLetters = "fOwW ";

std::vector<std::string> NameFileLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blank lines are kept, since dropping one would shift the names after it to other bits. A
    // newline at the end adds no line.
    lines.emplace_back(line);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

TReadResult ReadLines(const std::string& file, std::vector<std::string>& lines) {
  std::string text;
  std::string error;
  const TReadResult read = ReadWholeFile(file, text, error);
  if (read == TReadResult::Missing) UserMessages().ShowMessage("File \"" + file + "\" not found!");
  if (read == TReadResult::Failed) UserMessages().ShowMessage("File \"" + file + "\" can't be read: " + error);
  // Only a full read replaces lines; otherwise the caller's defaults stand.
  if (read == TReadResult::Read) lines = NameFileLines(text);
  return read;
}

// A line's place decides its bit; a leading number that says another is told once for
// the file, since the operator may have meant it.
void ReportMisplacedLines(const std::string& file, const std::vector<std::string>& lines) {
  constexpr int kShown = 8;
  std::string shown;
  int misplaced = 0;
  for (int n = 0; n < TIoBits::kBits && n < static_cast<int>(lines.size()); ++n) {
    const int number = BitNumberOf(lines[static_cast<std::size_t>(n)]);
    // A line without a usable leading number makes no claim about its bit and is not reported.
    if (number < 0 || number == n) continue;
    if (++misplaced <= kShown)
      shown += "\nline " + std::to_string(n + 1) + " \"" + lines[static_cast<std::size_t>(n)].substr(0, 60) +
               "\" is bit " + std::to_string(n);
  }
  if (misplaced == 0) return;
  // Counting goes on past the lines shown: 11 misplaced lines list 8 and "3 more".
  if (misplaced > kShown) shown += "\n... and " + std::to_string(misplaced - kShown) + " more";
  UserMessages().ShowMessage("File \"" + file + "\": a line's place decides its bit, not its number:" + shown);
}

// Takes the first character of `flags` that is in `set` out of it; its place in the set, or -1.
int TakeFlag(std::string& flags, std::string_view set) {
  const std::size_t at = flags.find_first_of(set);
  if (at == std::string::npos) return -1;
  const int position = static_cast<int>(set.find(flags[at]));
  flags.erase(at, 1);
  return position;
}

}  // namespace

// Reduces a name line or a typed name to the bare name: "7 Door=i" gives "Door", and "7" gives an
// empty view. The result points into text, which must outlive it.
std::string_view NormalName(std::string_view text) {
  const std::string_view rest = WithoutBitNumber(text);
  return Trim(rest.substr(0, rest.find('=')));
}

std::string_view WithoutBitNumber(std::string_view line) {
  // Only the first character is tested; then everything up to the first blank goes. "12 Door"
  // gives "Door", and "12" alone gives nothing.
  if (line.empty() || !IsDigit(line[0])) return line;
  const std::size_t blank = line.find(' ');
  return blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
}

int BitNumberOf(std::string_view text) {
  std::size_t end = text.find(' ');
  if (end == std::string_view::npos) end = text.find('=');
  const std::string_view number = end == std::string_view::npos ? text.substr(0, 9) : text.substr(0, end);
  // Decimal digits only: "$A" is a name, not bit 10.
  if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos) return -1;
  int value = 0;
  // A number past the last bit counts as no number.
  return ReadWholeNumber(number, value) && value < TIoBits::kBits ? value : -1;
}

// Writes to the card at once, so Bits.Card must be bound before the first bit is made.
TIoBit::TIoBit(TIoBits& bits, int bit_nr) : BitNr(bit_nr), Bits(bits) {
  SetInverted(false);
  SetFilter(kDefaultFilter);
}

bool TIoBit::Inverted() const { return Bits.Card.GetBitInverted(BitNr); }
void TIoBit::SetInverted(bool inverted) { Bits.Card.SetBitInverted(BitNr, inverted); }
bool TIoBit::Simulated() const { return Bits.Card.GetBitSimulated(BitNr); }
void TIoBit::SetSimulated(bool simulated) { Bits.Card.SetBitSimulated(BitNr, simulated); }
int TIoBit::Filter() const { return Bits.Card.GetBitFilter(BitNr); }
// The codes -10 to -1 reach the card as 0; others, such as 5 or -11, pass unchanged.
void TIoBit::SetFilter(int code) { Bits.Card.SetBitFilter(BitNr, code >= -10 && code <= -1 ? 0 : code); }
bool TIoBit::HWInterrupt() const { return Bits.Card.GetBitHWIRQ(BitNr); }
void TIoBit::SetHWInterrupt(bool on) {
  // A bit that can't interrupt ignores the request without a message.
  if (Bits.Card.PossibleBitHWIRQ(BitNr)) Bits.Card.SetBitHWIRQ(BitNr, on);
}
bool TIoBit::Value() const { return Bits.Card.GetBit(BitNr); }
void TIoBit::SetValue(bool on) { Bits.Card.SetBit(BitNr, on); }

void TIoBit::TrBitCaption() {
  // A name outside the position list has no index and keeps its caption untranslated.
  if (PosIndex >= 0 && PosIndex < static_cast<int>(Bits.PosNames.size()))
    Caption = TranslateText(Bits.PosNames[static_cast<std::size_t>(PosIndex)]);
}

// Gives the list's own spelling for a listed name, so lookups and the saved file don't depend on
// the language shown.
std::string TIoBit::OrigName() const {
  return PosIndex >= 0 && PosIndex < static_cast<int>(Bits.PosNames.size())
             ? Bits.PosNames[static_cast<std::size_t>(PosIndex)]
             : Caption;
}

void TIoBit::SetNameLine(std::string_view line) {
  const std::string rest(WithoutBitNumber(line));
  if (rest.find(';') != std::string::npos) {
    // The older form: name;inverted;state;filter;interrupt
    std::vector<std::string> fields;
    SplitFields(rest, ";;;;", fields);
    Caption = fields[0];
    // Names in this form are not looked up in the position list, so the caption stays as written.
    PosIndex = -1;
    SetInverted(!fields[1].empty());
    // A letter and the digit of its place mean the same: 'w' and '2' both give 2. An empty field
    // reads as a blank, place 4, and an unknown character gives mustDoC.
    const char state = fields[2].empty() ? ' ' : fields[2][0];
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
    // Each TakeFlag below removes what it finds, so the flags may stand in any order: "Door=iw5h"
    // is inverted, has must value 2, filter 5 and the interrupt on.
    std::string flags = equals == std::string::npos ? std::string() : rest.substr(equals + 1);
    PosIndex = -1;
    // The match ignores case and the first one wins. PosIndex must be set before TrBitCaption,
    // which translates through it.
    for (std::size_t i = 0; i < Bits.PosNames.size(); ++i)
      if (SameTextIgnoringCase(Bits.PosNames[i], Caption)) {
        PosIndex = static_cast<int>(i);
        break;
      }
    TrBitCaption();
    SetInverted(TakeFlag(flags, "i") >= 0);
    const int must = TakeFlag(flags, kMustLetters);
    MustBeOn = must >= 0 ? static_cast<TeMust>(must) : mustDoC;
    // The digit's place in this set is its own value.
    const int filter = TakeFlag(flags, "0123456789");
    SetFilter(filter >= 0 ? filter : kDefaultFilter);
    SetHWInterrupt(TakeFlag(flags, "h") >= 0);
  }
  // Reading a name line also switches the bit: on for mustOn and mustWaitOn, off for the rest.
  Bits.Card.SetBit(BitNr, MustBeOn == mustOn || MustBeOn == mustWaitOn);
}

// Leaves out what SetNameLine assumes anyway: an inverted bit with filter 5 and no other flag
// gives "=i5", one with only defaults an empty text.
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

// Case counts here, unlike in the match against the position list.
bool TIoBit::SameName(std::string_view text) const { return NormalName(text) == OrigName(); }

// Returns mustDoC when the bit meets its condition, otherwise the unmet condition: mustOn stays
// mustOn while the bit is off.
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
  if (!pos_names_file.empty()) ReadLines(pos_names_file, PosNames);
  for (int n = 0; n < kBits; ++n) OrigNames.push_back(std::to_string(n));
  std::vector<std::string> read;
  const TReadResult result = ReadLines(NamesFile, read);
  if (result == TReadResult::Read) {
    // Lines beyond the last bit stay in the list, and SaveNames writes them back.
    OrigNames = read;
    ReportMisplacedLines(NamesFile, read);
  }
  // A missing file counts as read, since there is nothing to overwrite and SaveNames may create
  // it.
  ReadWhole = result != TReadResult::Failed;
  Bits.reserve(kBits);
  for (int n = 0; n < kBits; ++n) {
    // The bit keeps a reference to this object, which must therefore stay where it is in memory.
    Bits.emplace_back(*this, n);
    if (static_cast<int>(OrigNames.size()) < n + 1) OrigNames.push_back("?");
    Bits.back().SetNameLine(OrigNames[static_cast<std::size_t>(n)]);
    // The defaults in place of a file that could not be read are no change of a name.
    if (!ReadWhole) UpdateNameLine(n);
  }
  NamesChanged = false;
}

// Returns true when the line was already up to date.
bool TIoBits::UpdateNameLine(int index) {
  const std::string line = Bit(index).GetNameLine();
  if (OrigNames[static_cast<std::size_t>(index)] == line) return true;
  OrigNames[static_cast<std::size_t>(index)] = line;
  NamesChanged = true;
  return false;
}

bool TIoBits::SaveNames() {
  // The comparison is by text, so a file in the older form or with too few lines counts as changed
  // and is rewritten in the newer form.
  for (int n = 0; n < kBits; ++n) UpdateNameLine(n);
  if (!NamesChanged) return true;
  std::string text;
  for (const std::string& line : OrigNames) text += line + "\r\n";
  std::string error;
  if (!ReadWhole) {
    // The file the station could not read stays as it is; the names go beside it.
    const std::string aside = NamesFile + ".unsaved";
    const bool kept = WriteFileAtomically(aside, text, error);
    if (!AsideTold)
      UserMessages().ShowMessage("File \"" + NamesFile + "\" could not be read at the start and is kept as it is; " +
                                 (kept ? "the names are in \"" + aside + "\"" : "the names can't be kept: " + error));
    // Only the message is limited to once: NamesChanged stays set, so a later SaveNames writes the
    // file beside it again.
    AsideTold = true;
    return false;
  }
  if (!WriteFileAtomically(NamesFile, text, error)) {
    UserMessages().ShowMessage("File \"" + NamesFile + "\" can't be saved: " + error);
    return false;
  }
  // Cleared only after the write succeeded, so a failed save is tried again next time.
  NamesChanged = false;
  return true;
}

int TIoBits::IndexByName(std::string_view text) const {
  const std::string_view name = NormalName(text);
  // An empty name would otherwise match the first bit without a name.
  if (!name.empty())
    for (const TIoBit& bit : Bits)
      if (bit.OrigName() == name) return bit.BitNr;
  return -1;
}

int TIoBits::IndexOfName(std::string_view text, bool not_found) const {
  // The name goes before the number: "5 Door" finds the bit named Door even if that is bit 7, and
  // falls back to bit 5 only when no bit has the name.
  if (const int named = IndexByName(text); named >= 0) return named;
  const int number = BitNumberOf(text);
  return number >= 0 ? number : (not_found ? -1 : 0);
}

bool TIoBits::ValueOfName(std::string_view text) const {
  // Asks for -1, so an unknown name reads as off rather than as the state of bit 0.
  const int index = IndexOfName(text, true);
  return index >= 0 && Bit(index).Value();
}

TeMust TIoBits::RefreshBits(const int (&gates)[6], std::string& report) const {
  report.clear();
  TeMust worst = mustDoC;
  for (const TIoBit& bit : Bits) {
    // Eight bits to a gate, lowest first: bit 13 is bit 5 of gates[1].
    const bool checked = (gates[bit.BitNr / 8] >> (bit.BitNr % 8)) & 1;
    const TeMust state = bit.CheckState(checked);
    // Unmet wait conditions affect the returned state but are not listed in the report.
    if (state == mustOff || state == mustOn) report += bit.GetNrText() + " ";
    // The lowest TeMust value wins, so the enum's order sets which unmet condition is returned.
    if (state < worst) worst = state;
  }
  return worst;
}

}  // namespace sheetline
