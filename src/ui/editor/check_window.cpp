/*
 * Lists the editor's findings and leads from a row to its program line. The window keeps no copy:
 * ShowFindings fills the rows in the order of Editor.Findings(), and ShowLine uses the row number
 * as an index into that same list, so the rows must be refilled whenever the findings change.
 */
#include "ui/editor/check_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/components/language/translator.h"
#include "ui/components/persistence/ini_save.h"
#include "ui/components/persistence/save_pos.h"
#include "ui/editor/prog_editor.h"

namespace sheetline {

QString FindingText(const TProgramFinding& finding) {
  // The form is translated before the names go in, because the translation is looked up by the
  // unfilled text.
  return QString::fromStdString(finding.Filled(Translated(QString::fromStdString(finding.Form)).toStdString()));
}

TFormCheck::TFormCheck(TProgEditor& editor, QWidget* owner) : QWidget(owner, Qt::Window), Editor(editor) {
  setObjectName("FormCheck");
  setWindowTitle("Check");
  SavePos1 = new TSavePos(this);
  SavePos1->setObjectName("SavePos1");
  ListFindings = new QListWidget(this);
  ListFindings->setObjectName("ListFindings");
  ListFindings->setToolTip("A double click shows the line");
  LabelSummary = new QLabel(this);
  LabelSummary->setObjectName("LabelSummary");
  ButtonClose = new QPushButton("&Close", this);
  ButtonClose->setObjectName("ButtonClose");
  connect(ButtonClose, &QPushButton::clicked, this, &QWidget::close);
  connect(ListFindings, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { ShowLine(ListFindings->row(item)); });
  // Activation also covers the keyboard. Where the platform activates on a double click as well,
  // ShowLine runs twice for the same row.
  connect(ListFindings, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { ShowLine(ListFindings->row(item)); });
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(LabelSummary, 1);
  bottom->addWidget(ButtonClose);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ListFindings, 1);
  layout->addLayout(bottom);
  resize(640, 260);
  WindowLoaded(this);
  // The findings and their count are data, shown in the language by ShowFindings.
  new TvTranslator(this, {"ListFindings", "LabelSummary"}, [this] { ShowFindings(); });
}

void TFormCheck::ShowFindings() {
  const std::vector<TProgramFinding>& findings = Editor.Findings();
  // Read before clear(), which drops the current row. It is restored by number, not by finding:
  // with row 4 current and three findings left, no row is selected.
  const int current = ListFindings->currentRow();
  ListFindings->clear();
  for (const TProgramFinding& finding : findings)
    ListFindings->addItem(Translated("Line %1: %2").arg(finding.FileLine).arg(FindingText(finding)));
  if (current >= 0 && current < ListFindings->count()) ListFindings->setCurrentRow(current);
  LabelSummary->setText(findings.empty() ? Translated("Nothing found")
                                         : Translated("Findings: %1").arg(static_cast<int>(findings.size())));
}

void TFormCheck::ShowLine(int row) {
  const std::vector<TProgramFinding>& findings = Editor.Findings();
  // Refuses -1 for no row, and a row beyond findings that have become fewer since the list was
  // filled.
  if (row < 0 || row >= static_cast<int>(findings.size())) return;
  // Line is what the editor selects by, while the list shows the operator FileLine; the two are
  // separate fields and must not be swapped.
  Editor.SelectLine(findings[static_cast<std::size_t>(row)].Line);
  if (QWidget* editor_window = parentWidget()) editor_window->activateWindow();
}

}  // namespace sheetline
