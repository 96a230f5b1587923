#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/platform/text_translation.h"

namespace sheetline {

// A bit's normal state; as the result of CheckState, the expectation that is broken
// (mustDoC: the bit is in order). The order counts: the smallest result is the worst.
enum TeMust { mustOff, mustOn, mustWaitOff, mustWaitOn, mustDoC };

class TIoBits;
class TCardDriver;

// One of the card's 48 bits as the station names and expects it: "12 Motor on=iO".
// The driver properties (inverted, filter, interrupt) live in the card and are read
// from it; the check box that shows the bit is the window's.
class TIoBit {
 public:
  TIoBit(TIoBits& bits, int bit_nr);

  void SetNameLine(std::string_view line);
  std::string GetNameLine() const;
  std::string GetNrText() const { return std::to_string(BitNr); }
  std::string GetFlagsText() const;
  std::string GetDisplayName() const;
  const std::string& OrigName() const;
  bool SameName(std::string_view text) const;
  // The state the card shows against the normal state; `checked` is the bit's box.
  TeMust CheckState(bool checked) const;

  bool Inverted() const;
  void SetInverted(bool inverted);
  bool Simulated() const;
  void SetSimulated(bool simulated);
  int Filter() const;
  // -10..-1 become 0.
  void SetFilter(int code);
  bool HWInterrupt() const;
  // Ignored for a bit that cannot raise an interrupt.
  void SetHWInterrupt(bool on);
  bool Value() const;
  void SetValue(bool on);
  // A standard name's caption in the language now in use: run after every change of
  // language, so that a name never stays in the one it was read in.
  void TrBitCaption();

  const int BitNr;
  TeMust MustBeOn = mustDoC;
  // Into the standard names; -1 for a free name.
  int PosIndex = -1;
  // The name as shown: the translated standard name, or the free name.
  std::string Caption;

 private:
  TIoBits& Bits;
};

// The 48 bits with their names and normal states, read from and saved to the name file.
class TIoBits {
 public:
  static constexpr int kBits = 48;

  // Reads the standard names (none when the file name is empty) and the name file; a
  // file that can't be read is reported and its defaults are used.
  TIoBits(TCardDriver& card, const std::string& names_file = "ionames.txt",
          const std::string& pos_names_file = "posnames.txt");

  TIoBit& Bit(int index) { return Bits[static_cast<std::size_t>(index)]; }
  const TIoBit& Bit(int index) const { return Bits[static_cast<std::size_t>(index)]; }
  // Writes the name file when the operator changed a name since it was read, each line
  // the operator did not change as the file had it; false (reported) when it can't be
  // written. A name file that could not be read is never written: the names go beside
  // it, to NAMES.unsaved.
  bool SaveNames();
  bool UpdateNameLine(int index);
  // By name first (exactly, letter case counts), then by a leading number; otherwise
  // -1 when `not_found` is set, else 0.
  int IndexOfName(std::string_view text, bool not_found) const;
  // By name only; -1 when no bit has that name.
  int IndexByName(std::string_view text) const;
  bool ValueOfName(std::string_view text) const;
  // What a step on the bit writes: its name line when that finds the bit again, else
  // its bare number (a name file without the line, or one naming two bits alike).
  std::string StepText(int index) const;
  // The smallest broken expectation over the bits, given their states (bit g*8+j is
  // bit j of gates[g]); the numbers of the bits that must be on or off and are not
  // are listed in `report`.
  TeMust RefreshBits(const int (&gates)[6], std::string& report) const;

  // The bits' name lines as the station writes them, then the file's lines beyond the
  // 48th as it had them.
  std::vector<std::string> OrigNames;
  std::vector<std::string> PosNames;
  std::string NamesFile;
  bool NamesChanged = false;
  // The card whose bits these are.
  TCardDriver& Card;

 private:
  std::vector<TIoBit> Bits;
  // The file's lines as read, and the bits' lines as they were then: what the operator
  // did not change is written back as it was.
  std::vector<std::string> FileLines;
  bool FileByteOrderMark = false;
  std::vector<std::string> LoadedNames;
  // False when the name file exists but could not be read.
  bool ReadWhole = true;
  bool AsideTold = false;
};

// The bit a text's leading number names (the text before its first blank, else before
// its first "=", else its first 9 characters); -1 when it names none.
int BitNumberOf(std::string_view text);

// The name line without its leading number: what follows the first blank of a line that
// begins with a digit.
std::string_view WithoutBitNumber(std::string_view line);
// The name part of a text as the bit finders compare it: without the number and flags.
std::string_view NormalName(std::string_view text);

}  // namespace sheetline
