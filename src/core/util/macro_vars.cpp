/*
 * Keeps named text variables and expands a text through them. The list finds a variable by a
 * linear search and reports changes through OnChange. An expansion cuts the text into pieces,
 * replaces codes or names in each and feeds a changed piece back in, while limits on rounds,
 * pieces and length make it end. Pieces that no longer change are joined into the result.
 */
#include "core/util/macro_vars.h"

#include "core/util/text_fields.h"

namespace sheetline {

int TvMacroVarList::IndexOfVar(std::string_view name) const {
  for (std::size_t i = 0; i < Vars.size(); ++i)
    if (Vars[i]->Name == name) return static_cast<int>(i);
  return -1;
}

void TvMacroVarList::AddVar(std::unique_ptr<TvBaseMacroVar> var) {
  const int index = IndexOfVar(var->Name);
  // A new variable is compared with Missing, the value its name gave until now, so adding one with
  // that same value reports nothing. SetVar reports a new variable in any case.
  const std::string before = index < 0 ? Missing : Vars[static_cast<std::size_t>(index)]->GetValue();
  const bool differs = before != var->GetValue();
  int at = index;
  if (index < 0) {
    Vars.push_back(std::move(var));
    at = Count() - 1;
  } else {
    Vars[static_cast<std::size_t>(index)] = std::move(var);
  }
  if (differs) Changed(at);
}

void TvMacroVarList::SetVar(std::string_view name, std::string_view value) {
  const int index = IndexOfVar(name);
  if (index < 0) {
    Vars.push_back(std::make_unique<TvStringMacroVar>(std::string(name), std::string(value)));
    Changed(Count() - 1);
    return;
  }
  TvBaseMacroVar& var = *Vars[static_cast<std::size_t>(index)];
  if (var.GetValue() == value) return;
  var.SetValue(std::string(value));
  Changed(index);
}

void TvMacroVarList::RemoveVar(std::string_view name) {
  const int index = IndexOfVar(name);
  // Later variables move down by one, so indexes obtained before are no longer valid. OnChange is
  // not called.
  if (index >= 0) Vars.erase(Vars.begin() + index);
}

std::string TvMacroVarList::ValueOf(std::string_view name) const { return ValueAt(IndexOfVar(name)); }

std::string TvMacroVarList::ValueAt(int index) const {
  if (index < 0 || index >= Count()) return Missing;
  return Vars[static_cast<std::size_t>(index)]->GetValue();
}

std::string TvMacroVarList::LetterValue(std::string_view text) const {
  const int index = IndexOfVar(text);
  // A text that names no variable stands for itself, which lets letters without a code pass
  // through unchanged.
  return index < 0 ? std::string(text) : Vars[static_cast<std::size_t>(index)]->GetValue();
}

void TvMacroVarList::Changed(int index) {
  if (OnChange) OnChange(*this, index);
}

// One expansion: the result being built and the work done so far.
class TMacroExpansion {
 public:
  explicit TMacroExpansion(const TvMacroVarList& list) : List(list) {}

  // Pieces shorter than ShortLimit are read letter by letter, the others searched for names. The
  // limits are tested before each piece, and what remains when one is passed is dropped.
  void Into(std::string_view text, int round) {
    std::string rest(text);
    while (!rest.empty() && !Exhausted()) {
      ++Pieces;
      const std::string piece = NextField(rest, List.Separators);
      if (static_cast<int>(piece.size()) < List.ShortLimit)
        Letters(piece, round);
      else
        Names(piece, round);
    }
  }

  std::string Result;

 private:
  using Limits = TvMacroVarList;

  bool Exhausted() const { return Pieces > Limits::kMostPieces || Result.size() > Limits::kLongestText; }

  void Letters(std::string_view piece, int round) {
    if (piece.empty()) return;
    std::string joined;
    // With A = "in1," and B = "in2", the piece "AB" becomes "in1,in2", which goes round again and
    // is cut at the comma if that is a separator.
    for (const char c : piece) joined += List.LetterValue(std::string_view(&c, 1));
    Again(piece, joined, round);
  }

  void Names(std::string_view piece, int round) {
    std::string written;
    std::size_t at = 0;
    while (at < piece.size() && written.size() <= Limits::kLongestText) {
      const TvBaseMacroVar* match = nullptr;
      // The first variable in list order that fits wins, not the longest: with "%A" before "%AB",
      // the text "%AB" gives the value of "%A" followed by "B". An empty name is passed over,
      // since it would match everywhere without moving on.
      for (const auto& var : List.Vars) {
        const std::string& name = var->Name;
        if (!name.empty() && static_cast<int>(name.size()) > List.MinNameLength &&
            piece.compare(at, name.size(), name) == 0) {
          match = var.get();
          break;
        }
      }
      if (match) {
        written += match->GetValue();
        at += match->Name.size();
      } else {
        written += piece[at++];
      }
    }
    Again(piece, written, round);
  }

  // A changed text may hold further codes and separators: expand it once more.
  void Again(std::string_view piece, const std::string& changed, int round) {
    // A replacement that grew too long is discarded and the piece kept as it was. At the last
    // round the changed text is kept without expanding it further.
    if (changed.size() > Limits::kLongestText)
      Append(piece);
    else if (changed != piece && round < Limits::kMostRounds)
      Into(changed, round + 1);
    else
      Append(changed);
  }

  void Append(std::string_view text) {
    // Whichever separator cut the text, the result is joined with the first one.
    if (!Result.empty() && !List.Separators.empty()) Result += List.Separators[0];
    Result += text;
  }

  const TvMacroVarList& List;
  std::size_t Pieces = 0;
};

std::string TvMacroVarList::Expand(std::string_view text) const {
  TMacroExpansion expansion(*this);
  expansion.Into(text, 0);
  return std::move(expansion.Result);
}

}  // namespace sheetline
