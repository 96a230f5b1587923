// sheetline-run: reads a program file without a display, for operators checking a
// file and for tests. Messages go to standard error, one per line.

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "engine/all_steps.h"
#include "engine/command_table.h"
#include "util/number_locale.h"

namespace {

using namespace sheetline;

constexpr int kUsageError = 2;

constexpr std::string_view kHelp =
    "Usage: sheetline-run --dump FILE\n"
    "       sheetline-run --list FILE\n"
    "\n"
    "Reads a logic program file and reports every unknown command on standard error.\n"
    "\n"
    "  --dump FILE   write the file as the station would save it (CR LF line ends)\n"
    "  --list FILE   one line per step, the end marker included:\n"
    "                position, keyword, id, parameters, comment and outline level,\n"
    "                separated by TAB\n"
    "  --help        show this text\n"
    "\n"
    "Exit status: 0 when the file was read, 2 for a bad option or a file that can't be read.\n";

int Usage(const std::string& problem) {
  std::cerr << "sheetline-run: " << problem << "\nTry 'sheetline-run --help'.\n";
  return kUsageError;
}

void WriteList(const TAllSteps& steps) {
  std::string out;
  for (int i = 0; i < steps.Count(); ++i) {
    const TOneProgStep& line = steps.Line(i);
    const TStepBasic& step = *line.Step;
    out += std::to_string(i) + '\t' + line.GetKeyword() + '\t' + step.Id + '\t' + step.GetParams() + '\t' +
           step.Comment + '\t' + std::to_string(step.GetLevel()) + '\n';
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
}

}  // namespace

int main(int argc, char** argv) {
  SetNumberLocaleFromSystem();
  RegisterCommandTable();
  std::string mode;
  std::string file;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kHelp;
      return 0;
    }
    if (arg == "--dump" || arg == "--list") {
      if (!mode.empty()) return Usage("give --dump or --list once");
      if (i + 1 >= argc) return Usage(std::string(arg) + " needs a FILE");
      mode = arg;
      file = argv[++i];
    } else {
      return Usage("unknown option '" + std::string(arg) + "'");
    }
  }
  if (mode.empty()) return Usage("nothing to do: give --dump FILE or --list FILE");

  TAllSteps steps;
  if (!steps.LoadFromFile(file)) return kUsageError;
  if (mode == "--dump") {
    const std::string text = steps.FileText();
    std::fwrite(text.data(), 1, text.size(), stdout);
  } else {
    WriteList(steps);
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
