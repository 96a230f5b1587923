#pragma once

class QWidget;

namespace sheetline {

class TFormCreasing;
class TFormIO;
class TFormSelWind;

// The station's windows that the main window opens and reaches. They are made after
// it, so each is none until it stands.
class TOtherWindows {
 public:
  virtual ~TOtherWindows() = default;
  virtual QWidget* ProgramEditor() = 0;
  virtual TFormIO* InputOutput() = 0;
  virtual TFormCreasing* CreasingPanel() = 0;
  virtual TFormSelWind* WindowSelector() = 0;
};

}  // namespace sheetline
