#pragma once

#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

namespace sheetline {

class TProgEditor;
class TSavePos;
struct TProgramFinding;

// "Check": what the programs would pass in silence, a finding a row, as the lines stand
// (it follows every change). A double click on a row selects its line in the editor.
class TFormCheck : public QWidget {
  Q_OBJECT

 public:
  TFormCheck(TProgEditor& editor, QWidget* owner);

  // The editor's findings, in the operator's language.
  void ShowFindings();

 private:
  void ShowLine(int row);

  TProgEditor& Editor;
  QListWidget* ListFindings;
  QLabel* LabelSummary;
  QPushButton* ButtonClose;
  TSavePos* SavePos1;
};

// A finding in the operator's language: its form translated, then its names put in.
QString FindingText(const TProgramFinding& finding);

}  // namespace sheetline
