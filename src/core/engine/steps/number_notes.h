#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sheetline {

// A number of a program file that does not read as written ("1,5", "1e400", a message
// number too wide for its field) keeps the value it has always been read as: stored
// files rely on it. While a file is read, each such number is noted, so that the reader
// can tell the operator which line holds what.
class TNumberNotes {
 public:
  // Collects the notes made on this thread while it lives; scopes nest.
  TNumberNotes();
  ~TNumberNotes();
  TNumberNotes(const TNumberNotes&) = delete;
  TNumberNotes& operator=(const TNumberNotes&) = delete;

  // The notes since the last call, each as `"written" is taken as taken`.
  std::vector<std::string> Take();

  // Does nothing outside a scope: an edit in a dialog takes its number as it is.
  static void Note(std::string_view written, const std::string& taken);

 private:
  TNumberNotes* Outer;
  std::vector<std::string> Notes;
};

// A number of a step's parameter text as the file reader has always taken it (blanks
// and commas dropped, 0 for what is no number), noted when that is not what it says.
double ReadStepNumber(std::string_view text);

}  // namespace sheetline
