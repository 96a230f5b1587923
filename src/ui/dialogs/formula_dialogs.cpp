/*
 * Asks the operator for one formula in one of three dialogs and writes the answers back into the
 * question. AskFormula picks the dialog by the question's kind; the constructor fills the controls
 * from the question, and they are read back only after RunAtMouse returns true. The operator,
 * operand and Pop controls are made, laid out and read by shared helpers, so the three kinds treat
 * them alike. Cancelling leaves the question as it was.
 */
#include "ui/dialogs/formula_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>

#include "core/engine/model/all_steps.h"
#include "ui/components/painted/vparam.h"
#include "ui/components/windows/app_windows.h"
#include "ui/dialogs/dialog_buttons.h"

namespace sheetline {
namespace {

// The rows keep the order of question.Operators: TakeCommon stores the row number as OpIndex, and
// the stack dialog looks up Takes and UsesOperand by it. Sorting the list would turn one operator
// into another.
QComboBox* OperatorList(QDialog* dialog, const TFormulaQuestion& question) {
  auto* combo = new QComboBox(dialog);
  combo->setObjectName("CBOperator");
  for (const std::string& text : question.Operators) combo->addItem(QString::fromStdString(text));
  combo->setCurrentIndex(question.OpIndex);
  return combo;
}

TvParam* OperandEntry(QDialog* dialog, const TFormulaQuestion& question) {
  TvParam* entry =
      MakeNumberEntry(dialog, "ParamValue", "Value to calc to parameter", question.Value, -1000000, 10000000, 3);
  entry->setToolTip("Value to calculate to parameter");
  entry->SetLabelWidth(170);
  entry->setMinimumWidth(280);
  return entry;
}

QCheckBox* PopBox(QDialog* dialog, const TFormulaQuestion& question) {
  auto* box = new QCheckBox("Pop", dialog);
  box->setObjectName("CBPop");
  box->setToolTip("Pop from stack");
  box->setChecked(question.FromStack);
  return box;
}

QComboBox* EditableCombo(QDialog* dialog, const char* name, const QStringList& items, bool sorted) {
  auto* combo = new QComboBox(dialog);
  combo->setObjectName(name);
  combo->setEditable(true);
  // By default Qt adds a typed text to the list on Enter; here the list keeps just the items it
  // was given, while the typed text stays in the field.
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setMinimumWidth(160);
  QStringList texts = items;
  if (sorted) texts.sort();
  combo->addItems(texts);
  return combo;
}

// Operator, operand and Pop in a row, OK and Cancel under them.
void LayOut(QDialog* dialog, QGridLayout* layout, QComboBox* op, TvParam* operand, QCheckBox* pop, int row) {
  // The rows `row` and `row + 1` are used, so the caller passes the first free one. OK and Cancel
  // are made after the other controls and so follow them in Qt's default tab order.
  const TOkCancel buttons = MakeOkCancel(dialog);
  layout->addWidget(op, row, 0);
  layout->addWidget(operand, row, 1);
  layout->addWidget(pop, row, 2);
  layout->addWidget(buttons.Ok, row + 1, 1, Qt::AlignRight);
  layout->addWidget(buttons.Cancel, row + 1, 2);
}

// For use after OK only, since it overwrites the question. OpIndex becomes -1 when no operator is
// selected.
void TakeCommon(TFormulaQuestion& question, const QComboBox* op, const TvParam* operand, const QCheckBox* pop) {
  question.OpIndex = op->currentIndex();
  question.Value = operand->GetValue();
  question.FromStack = pop->isChecked();
}

// Where the formula's window stands among the windows: the named one, else the one
// that holds the component; -1 lists every window's components.
int FormIndexOf(const TFormulaQuestion& question) {
  const std::vector<QWidget*> windows = AppWindows();
  const QString form = QString::fromStdString(question.FormName);
  const QString name = QString::fromStdString(question.Name);
  for (int i = 0; i < static_cast<int>(windows.size()); ++i) {
    // Without a window name the first window that holds the component wins, so a name used in two
    // windows finds the earlier one. With a window name the component is not looked for. The same
    // i goes to FillComponentList and to `windows`, so both must count the windows alike.
    if (form.isEmpty() ? FillComponentList(i).contains(name)
                       : windows[static_cast<std::size_t>(i)]->objectName() == form)
      return i;
  }
  return -1;
}

}  // namespace

TFormAskCalc::TFormAskCalc(const TFormulaQuestion& question) {
  setObjectName("FormAskCalc");
  setWindowTitle(QString::fromStdString(question.Prompt));
  QStringList params;
  // Without steps the list stays empty, and a name can still be typed.
  if (question.Steps) {
    for (const std::string& id : ParameterIds(*question.Steps)) params.append(QString::fromStdString(id));
  }
  CBParam = EditableCombo(this, "CBParam", params, false);
  // Set after the list is filled: adding items to an empty combo box makes the first one current
  // and puts its text in the field. The name need not be in the list.
  CBParam->setEditText(QString::fromStdString(question.Name));
  CBOperator = OperatorList(this, question);
  ParamValue = OperandEntry(this, question);
  CBPop = PopBox(this, question);
  auto* layout = new QGridLayout(this);
  layout->addWidget(CBParam, 0, 0, 1, 3);
  LayOut(this, layout, CBOperator, ParamValue, CBPop, 1);
}

TFormAskCalcParam::TFormAskCalcParam(const TFormulaQuestion& question) {
  setObjectName("FormAskCalcParam");
  setWindowTitle(question.Prompt.empty() ? QStringLiteral("Parameter to calculate")
                                         : QString::fromStdString(question.Prompt));
  CBForm = EditableCombo(this, "CBForm", FillFormList(), true);
  const QString form = QString::fromStdString(question.FormName);
  const int at = CBForm->findText(form, Qt::MatchFixedString);  // letter case ignored
  // A window that is not there yet keeps its name: confirming must not lose it.
  if (at >= 0) {
    // The listed spelling replaces the question's: "formmain" finds "FormMain", and OK then stores
    // "FormMain".
    CBForm->setCurrentIndex(at);
  } else {
    // Also clears the first window's name, which filling the list put in the field, when the
    // question names no window.
    CBForm->setEditText(form);
  }
  CBParam = EditableCombo(this, "CBParam", FillComponentList(FormIndexOf(question)), true);
  CBParam->setEditText(QString::fromStdString(question.Name));
  CBOperator = OperatorList(this, question);
  ParamValue = OperandEntry(this, question);
  CBPop = PopBox(this, question);
  // Connected only now: filling CBForm changes its text too, and CBFormChange would then run
  // before CBParam exists, or replace the question's component with the first in the list.
  connect(CBForm, &QComboBox::currentTextChanged, this, &TFormAskCalcParam::CBFormChange);
  auto* layout = new QGridLayout(this);
  layout->addWidget(MakeLabel(this, "LabelForm", "Window"), 0, 0);
  layout->addWidget(CBForm, 0, 1, 1, 2);
  layout->addWidget(MakeLabel(this, "LabelParam", "Component"), 1, 0);
  layout->addWidget(CBParam, 1, 1, 1, 2);
  LayOut(this, layout, CBOperator, ParamValue, CBPop, 2);
}

// Runs on every change of the window's text, so also at each typed character. The component chosen
// before is dropped, because it belongs to the previous window.
void TFormAskCalcParam::CBFormChange() {
  QStringList names = FillFormComponentList(CBForm->currentText());
  names.sort();
  CBParam->clear();
  CBParam->addItems(names);
  // Row -1 selects nothing and leaves the field empty when the window has no components.
  CBParam->setCurrentIndex(names.isEmpty() ? -1 : 0);
}

TFormAskCalcStack::TFormAskCalcStack(const TFormulaQuestion& question)
    : Takes(question.Takes), UsesOperand(question.UsesOperand) {
  setObjectName("FormAskCalcStack");
  setWindowTitle(question.Prompt.empty() ? QStringLiteral("Stack calc formula")
                                         : QString::fromStdString(question.Prompt));
  CBOperator = OperatorList(this, question);
  ParamValue = OperandEntry(this, question);
  CBPop = PopBox(this, question);
  CounterFS = new TCounter(this);
  CounterFS->setObjectName("CounterFS");
  CounterFS->SetCaption("Takes from stack");
  CounterFS->SetLabelWidth(100);
  CounterFS->SetColor(TCounter::ColorFromNumber(0xFFFF80));
  CounterFS->SetDesim(0);
  CounterFS->setMinimumSize(150, 24);
  connect(CBOperator, &QComboBox::currentIndexChanged, this, &TFormAskCalcStack::CBOperatorChange);
  connect(CBPop, &QCheckBox::clicked, this, &TFormAskCalcStack::CBOperatorChange);
  auto* layout = new QGridLayout(this);
  layout->addWidget(CounterFS, 0, 0, 1, 2);
  LayOut(this, layout, CBOperator, ParamValue, CBPop, 1);
  // The signals were connected after the operator and Pop got their first values, so nothing has
  // set the counter or the operand's visibility yet.
  CBOperatorChange();
}

void TFormAskCalcStack::CBOperatorChange() {
  // No selection, -1, becomes the largest std::size_t and fails both range checks below. With
  // Takes {2, 1} and UsesOperand {true, false}, row 0 shows 2 and, with Pop off, the operand; row
  // 1 shows 1 and no operand; -1 shows 0 and no operand.
  const auto op = static_cast<std::size_t>(CBOperator->currentIndex());
  CounterFS->SetValue(op < Takes.size() ? Takes[op] : 0);
  const bool uses_operand = op < UsesOperand.size() && UsesOperand[op];
  // Hiding the entry keeps its number, and TakeCommon still reads it on OK.
  ParamValue->setVisible(uses_operand && !CBPop->isChecked());
}

bool AskFormula(TFormulaQuestion& question) {
  switch (question.Kind) {
    // Each case has its own dialog on the stack, alive until its controls are read. This one
    // leaves FormName alone; the Stack case leaves both names alone.
    case TFormulaQuestion::TKind::Parameter: {
      TFormAskCalc dialog(question);
      if (!RunAtMouse(dialog)) return false;
      question.Name = dialog.CBParam->currentText().toStdString();  // as typed, blanks and all
      TakeCommon(question, dialog.CBOperator, dialog.ParamValue, dialog.CBPop);
      return true;
    }
    case TFormulaQuestion::TKind::Component: {
      TFormAskCalcParam dialog(question);
      if (!RunAtMouse(dialog)) return false;
      question.FormName = dialog.CBForm->currentText().toStdString();
      question.Name = dialog.CBParam->currentText().toStdString();
      TakeCommon(question, dialog.CBOperator, dialog.ParamValue, dialog.CBPop);
      return true;
    }
    case TFormulaQuestion::TKind::Stack: {
      TFormAskCalcStack dialog(question);
      if (!RunAtMouse(dialog)) return false;
      TakeCommon(question, dialog.CBOperator, dialog.ParamValue, dialog.CBPop);
      return true;
    }
  }
  // Reached only by a kind without a case above; the caller sees it as a cancel.
  return false;
}

}  // namespace sheetline
