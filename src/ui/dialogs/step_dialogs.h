#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "core/engine/steps/post_msgs.h"

class QComboBox;
class QLineEdit;
class QListWidget;

namespace sheetline {

class TAllSteps;
class TvParam;

// "Give the program information": a program's name, where it starts, its interval.
class TFormAskProg : public QDialog {
  Q_OBJECT
 public:
  TFormAskProg(const TAllSteps* steps, const std::string& name, const std::string& start_id, double interval);
  QLineEdit* EditProg;
  QComboBox* EditId;
  TvParam* vParamInterval;
};

// A label's name or a comment's text; a block comment's level too.
class TFormAskLabel : public QDialog {
  Q_OBJECT
 public:
  TFormAskLabel(const std::string& caption, const std::string& text, const int* level);
  QLineEdit* EditId;
  TvParam* ParamLevel;
};

// Where a jump, a call or a program command goes: the target and its program.
class TFormAskGoto : public QDialog {
  Q_OBJECT
 public:
  TFormAskGoto(const std::string& caption, const TAllSteps* steps, const std::string& target,
               const std::string& program_name);
  QComboBox* EditID;
  QComboBox* EditProg;
};

// "Select message to post": the named message and its two numbers.
class TFormAskPost : public QDialog {
  Q_OBJECT
 public:
  TFormAskPost(const std::vector<TPostMsg>& messages, int message_id, std::uint16_t w, std::int32_t l);
  // The Id of the selected entry, or `otherwise` when none is selected.
  int SelectedId(int otherwise) const;
  QListWidget* ListBox;
  TvParam* vParamW;
  TvParam* vParamL;
};

// The dialogs as the step's edit asks them: each placed with its OK under the mouse;
// only OK changes the arguments.
bool AskProgram(const TAllSteps* steps, std::string& name, std::string& start_id, double& interval);
bool AskLabel(const std::string& caption, std::string& text, int* level);
bool AskTarget(const std::string& caption, const TAllSteps* steps, std::string& target, std::string& program_name);
bool AskPost(const std::vector<TPostMsg>& messages, int& message_id, std::uint16_t& w, std::int32_t& l);

}  // namespace sheetline
