/*
 * Reads a value change dump in one pass over its whitespace-separated words. Declarations fill a
 * map from code to name; the changes then find their variable through it and are stored twice,
 * under that variable and in one list in dump order. The first word that breaks the grammar ends
 * the reading with a reason, and vcd keeps what was read before it.
 */
#include "support/vcd_reader.h"

#include <sstream>

namespace sheetline::test {
namespace {

// The words of a declaration up to its "$end".
bool Words(std::istringstream& in, std::vector<std::string>& words) {
  words.clear();
  for (std::string word; in >> word;) {
    // The "$end" is consumed but not stored. Running out of text before it gives false.
    if (word == "$end") return true;
    words.push_back(word);
  }
  return false;
}

bool IsScalar(char c) { return c == '0' || c == '1' || c == 'x' || c == 'X' || c == 'z' || c == 'Z'; }

}  // namespace

bool ReadVcd(const std::string& text, TVcd& vcd, std::string& error) {
  std::istringstream in(text);
  std::map<std::string, std::string> names;  // code -> name
  std::vector<std::string> words;
  std::string word;
  for (;;) {
    if (!(in >> word)) {
      error = "no $enddefinitions";
      return false;
    }
    if (word == "$enddefinitions") {
      // The comma operator sets the reason first and then returns false; the other error returns
      // work the same way.
      if (!Words(in, words)) return error = "$enddefinitions without $end", false;
      break;
    }
    if (word == "$var") {
      if (!Words(in, words) || words.size() < 4) return error = "a $var needs TYPE SIZE CODE NAME $end", false;
      // "$var wire 1 ! Knife $end" gives the words wire, 1, ! and Knife: the code is words[2], the
      // name words[3]. Words after the fourth are ignored.
      TVcdVariable variable{words[0], std::stoi(words[1]), words[3], {}};
      if (names.contains(words[2]) || vcd.Variables.contains(words[3]))
        return error = "declared twice: " + words[2] + " " + words[3], false;
      names[words[2]] = words[3];
      vcd.Variables[words[3]] = variable;
    } else if (word == "$timescale") {
      if (!Words(in, words) || words.empty()) return error = "a $timescale needs a scale", false;
      vcd.Timescale = words[0];
    } else if (word == "$scope" || word == "$upscope" || word == "$version" || word == "$date" || word == "$comment") {
      if (!Words(in, words)) return error = word + " without $end", false;
    } else {
      return error = "unknown declaration " + word, false;
    }
  }
  // -1 means that no time mark has come yet; change() refuses a value until one has.
  std::int64_t time = -1;
  auto change = [&](const std::string& code, const std::string& value) {
    const auto found = names.find(code);
    if (found == names.end()) return error = "undeclared code " + code, false;
    if (time < 0) return error = "a change before the first time mark", false;
    vcd.Variables[found->second].Changes.push_back({time, value});
    vcd.InOrder.push_back({found->second, {time, value}});
    return true;
  };
  while (in >> word) {
    if (word[0] == '#') {
      const std::int64_t next = std::stoll(word.substr(1));
      // A repeated time passes; only a smaller one is an error.
      if (next < time) return error = "time goes back at " + word, false;
      time = next;
    } else if (word == "$dumpvars" || word == "$end") {
    } else if (word[0] == 'b' || word[0] == 'B' || word[0] == 'r' || word[0] == 'R') {
      std::string code;
      if (!(in >> code)) return error = "a vector or real change without its code", false;
      // "b10 #" is two words: the value "10" without its letter, then the code "#".
      if (!change(code, word.substr(1))) return false;
    } else if (IsScalar(word[0]) && word.size() > 1) {
      // "0!" is one word: the value "0", and the rest, "!", is the code.
      if (!change(word.substr(1), word.substr(0, 1))) return false;
    } else {
      return error = "not a value change: " + word, false;
    }
  }
  return true;
}

}  // namespace sheetline::test
