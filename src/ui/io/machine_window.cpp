/*
 * Shows the machine model's rules in a table and lets the operator switch them off and release
 * forced bits. The constructor creates one table row for each rule, and Timer1Timer then rewrites
 * the cells from fresh MachineRows at each tick. User input and polling meet in the table's
 * itemChanged signal, where the Filling flag separates them. ShowHeaders sets the translated texts
 * and ends with a poll, since the states are translated too.
 */
#include "ui/io/machine_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/io/model/machine_model.h"
#include "ui/components/language/translator.h"
#include "ui/components/persistence/ini_save.h"
#include "ui/components/persistence/save_pos.h"
#include "ui/components/windows/app_windows.h"
#include "ui/components/windows/named_controls.h"
#include "ui/components/windows/poll_while_shown.h"
#include "ui/io/machine_rows.h"

namespace sheetline {
namespace {

// The last entry is the number of columns, 4, so a new column belongs before it.
enum TMachineColumn : int { kColumnRule, kColumnKind, kColumnState, kColumnPlace, kMachineColumns };

}  // namespace

TFormMachine::TFormMachine(TMachineModel& model, const TIoBits& bits, QWidget* owner)
    : QWidget(owner, Qt::Window), Model(model), Bits(bits) {
  setObjectName("FormMachine");
  setWindowTitle("Machine");
  SavePos1 = new TSavePos(this);
  SavePos1->setObjectName("SavePos1");
  LabelFile = new QLabel(this);
  LabelFile->setObjectName("LabelFile");
  LabelFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
  GridRules = new QTableWidget(0, kMachineColumns, this);
  GridRules->setObjectName("GridRules");
  GridRules->verticalHeader()->hide();
  GridRules->setSelectionBehavior(QAbstractItemView::SelectRows);
  GridRules->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The loop stops before the place column, which stretches over the width that is left.
  for (int column = kColumnRule; column < kColumnPlace; ++column)
    GridRules->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  GridRules->horizontalHeader()->setStretchLastSection(true);
  GridRules->setWordWrap(false);
  LabelForced = new QLabel(this);
  LabelForced->setObjectName("LabelForced");
  LabelForced->setWordWrap(true);
  auto* bar = new QHBoxLayout;
  ButtonRelease = NamedButton(this, "ButtonRelease", "&Release forced bits",
                              "Give the bits forced from the Input/Output window back to the model", bar);
  bar->addStretch();
  ButtonClose = NamedButton(this, "ButtonClose", "&Close", nullptr, bar);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(LabelFile);
  layout->addWidget(GridRules, 1);
  layout->addWidget(LabelForced);
  layout->addLayout(bar);
  resize(620, 420);

  const std::vector<TMachineRow> rows = MachineRows(Model);
  GridRules->setRowCount(static_cast<int>(rows.size()));
  // The cells are created here once; the poll dereferences item(row, column) without a check, so a
  // row without its four items would break it.
  for (int row = 0; row < GridRules->rowCount(); ++row) {
    auto* rule = new QTableWidgetItem(QString::fromStdString(rows[static_cast<std::size_t>(row)].Name));
    // Leaves out the editable flag, as the name is what SwitchChanged hands to the model to find
    // the rule.
    rule->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    rule->setCheckState(Qt::Checked);
    GridRules->setItem(row, kColumnRule, rule);
    for (int column = kColumnKind; column < kMachineColumns; ++column) {
      auto* item = new QTableWidgetItem;
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      GridRules->setItem(row, column, item);
    }
  }
  // Connected after the rows are filled, so the check marks set above do not reach the model as
  // switches.
  connect(GridRules, &QTableWidget::itemChanged, this, &TFormMachine::SwitchChanged);
  connect(ButtonRelease, &QPushButton::clicked, this, [this] {
    Model.Release(-1);
    // Polls at once, so the label and the button follow the release without waiting up to 200 ms
    // for the timer.
    Timer1Timer();
  });
  connect(ButtonClose, &QPushButton::clicked, this, &QWidget::close);
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(200);
  connect(Timer1, &QTimer::timeout, this, &TFormMachine::Timer1Timer);
  PollWhileShown(this, Timer1);
  AddAppWindow(this);
  WindowLoaded(this);
  // The rules' names and the file are the machine builder's; the rest is set as shown.
  new TvTranslator(this, {"GridRules", "LabelFile", "LabelForced"}, [this] { ShowHeaders(); });
  // Fills the headers, states and forced bits before the first tick, so the window does not open
  // with empty cells.
  ShowHeaders();
}

void TFormMachine::ShowHeaders() {
  GridRules->setAccessibleName(Translated("Rules"));
  GridRules->setToolTip(Translated("Uncheck a rule to switch it off, as a fault of the machine"));
  GridRules->setHorizontalHeaderLabels(
      {Translated("Rule"), Translated("Kind"), Translated("State"), Translated("Place")});
  LabelFile->setText(Translated("Model file:") + " " + QString::fromStdString(Model.FileName()));
  Timer1Timer();
}

void TFormMachine::Timer1Timer() {
  const std::vector<TMachineRow> rows = MachineRows(Model);
  // setCheckState and setText emit itemChanged while they run. Without the flag, a rule the model
  // itself had switched would be sent back to it as if the operator had clicked.
  Filling = true;
  // The table's row count is fixed in the constructor, so the loop is bounded by both counts and a
  // shorter list leaves the last rows as they were.
  for (int row = 0; row < GridRules->rowCount() && row < static_cast<int>(rows.size()); ++row) {
    const TMachineRow& shown = rows[static_cast<std::size_t>(row)];
    GridRules->item(row, kColumnRule)->setCheckState(shown.On ? Qt::Checked : Qt::Unchecked);
    GridRules->item(row, kColumnKind)->setText(Translated(shown.Kind));
    GridRules->item(row, kColumnState)->setText(Translated(shown.State));
    GridRules->item(row, kColumnPlace)->setText(QString::fromStdString(shown.Place));
  }
  Filling = false;
  const std::string forced = ForcedBitsText(Model, Bits);
  LabelForced->setText(forced.empty() ? Translated("No bit is forced")
                                      : Translated("Forced:") + " " + QString::fromStdString(forced));
  // With nothing forced there is nothing to release, so the button is greyed.
  ButtonRelease->setEnabled(!forced.empty());
}

void TFormMachine::SwitchChanged(QTableWidgetItem* item) {
  // Passes on a change of the rule column alone; the other cells carry texts that the poll writes.
  if (Filling || item->column() != kColumnRule) return;
  Model.SwitchRule(item->text().toStdString(), item->checkState() == Qt::Checked);
}

}  // namespace sheetline
