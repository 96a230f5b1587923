/*
 * Lists the program parameters in a modal grid, where a value can be edited and choosing a row
 * shows its line in the editor. The rows are collected once, when the window is built, and row r
 * of the grid stays entry r of Rows, which the handlers rely on. Edits go to the steps at once
 * through EditParameterValue. ShowParameters puts the remembered cell back, runs the window,
 * stores the cell again and reports whether a value changed.
 */
#include "ui/editor/params_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/engine/model/all_steps.h"
#include "ui/components/language/translator.h"
#include "ui/components/persistence/own_ini_entry.h"
#include "ui/components/persistence/save_pos.h"

namespace sheetline {
namespace {

QTableWidgetItem* Cell(const std::string& text) {
  auto* cell = new QTableWidgetItem(QString::fromStdString(text));
  // Without the editable flag a double click opens no cell editor, so a value changes only through
  // SGClick.
  cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  return cell;
}

// The grid's cell is remembered in the program's own ini file, its row counted with the
// header row as 0, as the file has always had it.
TOwnIniEntry CellEntry(const char* key) { return {QString(), "FormAskParams", key}; }

}  // namespace

TFormAskParams::TFormAskParams(TAllSteps& steps, QWidget* parent)
    : QDialog(parent), Steps(steps), Rows(ParameterRows(steps)) {
  setObjectName("FormAskParams");
  setWindowTitle("Program parameters");
  auto* save_pos = new TSavePos(this);
  save_pos->setObjectName("SavePos1");
  SG = new QTableWidget(static_cast<int>(Rows.size()), 4, this);
  SG->setObjectName("SG");
  // The grid holds data, which the window's translator leaves alone; its headers are
  // the window's own texts.
  SG->setHorizontalHeaderLabels({Translated("nr"), Translated("id"), Translated("value"), Translated("comment")});
  SG->verticalHeader()->hide();
  SG->verticalHeader()->setDefaultSectionSize(18);
  const int widths[] = {24, 104, 69, 356};
  for (int column = 0; column < 4; ++column) SG->setColumnWidth(column, widths[column]);
  for (int r = 0; r < static_cast<int>(Rows.size()); ++r) {
    const TParameterRow& row = Rows[static_cast<std::size_t>(r)];
    SG->setItem(r, 0, Cell(std::to_string(row.FileLine)));
    SG->setItem(r, 1, Cell(row.Id));
    SG->setItem(r, 2, Cell(row.Value));
    SG->setItem(r, 3, Cell(row.Comment));
  }
  connect(SG, &QTableWidget::currentCellChanged, this, [this](int row) { SelectCell(row); });
  connect(SG, &QTableWidget::cellDoubleClicked, this, [this] { SGClick(); });
  auto* edit = new QPushButton("&Edit value", this);
  edit->setObjectName("ButtonEdit");
  connect(edit, &QPushButton::clicked, this, &TFormAskParams::SGClick);
  auto* ok = new QPushButton("&OK", this);
  ok->setObjectName("ButtonOK");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* cancel = new QPushButton("&Cancel", this);
  cancel->setObjectName("ButtonCancel");
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(edit);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(SG, 1);
  layout->addLayout(buttons);
  resize(590, 320);
  WindowLoaded(this);
  // SelectCell ignores calls while this is set, so filling the grid does not move the editor.
  Building = false;
}

void TFormAskParams::SGClick() {
  const int row = SG->currentRow();
  // The current row is -1 when no cell is chosen, as in an empty grid.
  if (row < 0 || row >= static_cast<int>(Rows.size())) return;
  TParameterRow& shown = Rows[static_cast<std::size_t>(row)];
  // False also when the Id is no longer among the steps; the cell then keeps its text.
  if (!EditParameterValue(Steps, shown)) return;
  ValueChanged = true;
  SG->item(row, 2)->setText(QString::fromStdString(shown.Value));
}

// A row of a line other than the first shows its line in the editor.
void TFormAskParams::SelectCell(int row) {
  if (Building || row < 0 || row >= SG->rowCount()) return;
  const int line = Rows[static_cast<std::size_t>(row)].Position;
  // LastRow holds a line's position, not a grid row. Moving between columns of one row therefore
  // does not show the line again.
  if (line == LastRow) return;
  if (line > 0) ShowLineInEditor(Steps, line);
  LastRow = line;
}

bool ShowParameters(TAllSteps& steps) {
  TFormAskParams window(steps);
  QTableWidget& grid = window.Grid();
  // The stored row counts the header, so 3 means grid row 2. A missing or unreadable entry gives
  // 0, hence -1, and no cell is chosen; the column is stored unshifted.
  const int row = QString::fromStdString(CellEntry("Row").Read()).toInt() - 1;
  const int column = QString::fromStdString(CellEntry("Col").Read()).toInt();
  // The window is built by now, so this also runs SelectCell, and the editor goes to the
  // remembered line before the window opens.
  if (row >= 0 && row < grid.rowCount() && column >= 0 && column < grid.columnCount()) grid.setCurrentCell(row, column);
  window.exec();
  // With no current cell, -1 is stored as row 0, which the next opening takes as none.
  CellEntry("Row").Write(std::to_string(grid.currentRow() + 1));
  CellEntry("Col").Write(std::to_string(std::max(grid.currentColumn(), 0)));
  // The result of exec is not used: edits are already in the steps, so closing with Cancel still
  // reports them.
  return window.Changed();
}

}  // namespace sheetline
