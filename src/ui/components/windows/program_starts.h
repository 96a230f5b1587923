#pragma once

#include <string>

namespace sheetline {

// How the operator's panels start and stop programs by name. The program editor
// answers: a program the file lacks is its to tell of, or to add.
class TProgramStarts {
 public:
  virtual ~TProgramStarts() = default;
  virtual bool StartProgram(const std::string& name) = 0;
  virtual bool StopProgram(const std::string& name) = 0;
};

// Passes the panels' starts on to the editor once it stands: the panels are made
// before it, so that their messages are registered when it starts the programs.
class TDeferredProgramStarts : public TProgramStarts {
 public:
  void SetEditor(TProgramStarts* editor) { Editor = editor; }
  bool StartProgram(const std::string& name) override { return Editor && Editor->StartProgram(name); }
  bool StopProgram(const std::string& name) override { return Editor && Editor->StopProgram(name); }

 private:
  TProgramStarts* Editor = nullptr;
};

}  // namespace sheetline
