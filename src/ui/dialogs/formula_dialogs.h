#pragma once

#include <QDialog>

#include "core/engine/steps/dialog_service.h"

class QCheckBox;
class QComboBox;

namespace sheetline {

class TCounter;
class TvParam;

// A parameter calculation or condition: the parameter, the operator, the operand.
class TFormAskCalc : public QDialog {
  Q_OBJECT
 public:
  explicit TFormAskCalc(const TFormulaQuestion& question);
  QComboBox* CBParam;
  QComboBox* CBOperator;
  TvParam* ParamValue;
  QCheckBox* CBPop;
};

// A calculation or condition on a window's numeric component or check box.
class TFormAskCalcParam : public QDialog {
  Q_OBJECT
 public:
  explicit TFormAskCalcParam(const TFormulaQuestion& question);
  QComboBox* CBForm;
  QComboBox* CBParam;
  QComboBox* CBOperator;
  TvParam* ParamValue;
  QCheckBox* CBPop;

 private:
  void CBFormChange();
};

// A stack calculation or condition: the operator, and the operand where it takes one.
class TFormAskCalcStack : public QDialog {
  Q_OBJECT
 public:
  explicit TFormAskCalcStack(const TFormulaQuestion& question);
  QComboBox* CBOperator;
  TvParam* ParamValue;
  QCheckBox* CBPop;
  TCounter* CounterFS;

 private:
  void CBOperatorChange();
  const std::vector<int> Takes;
  const std::vector<bool> UsesOperand;
};

// The dialog of the question's kind, placed with its OK under the mouse; only OK
// changes the question's answers.
bool AskFormula(TFormulaQuestion& question);

}  // namespace sheetline
