/*
 * Shows two check boxes for each error category, one for the list and one for the log file, in a
 * scrolled area. The constructor makes the rows for the categories the log already has, then hooks
 * OnCategoryAdded so that later ones come the same way through AddCategoryRow. Rows are placed by
 * hand at NextTop, without a layout. The log is held by reference and is used again in the
 * destructor, so it must outlive the window.
 */
#include "ui/errorlog/error_options_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/errorlog/error_log.h"
#include "ui/components/language/translator.h"
#include "ui/components/persistence/save_pos.h"
#include "ui/errorlog/error_check_box.h"

namespace sheetline {
namespace {

constexpr int kShowLeft = 10;
constexpr int kShowWidth = 40;
constexpr int kLogLeft = 60;
constexpr int kLogWidth = 200;
constexpr int kRowStep = 20;

}  // namespace

TFormErrorOpt::TFormErrorOpt(TErrorLog& log, QWidget* parent) : QWidget(parent, Qt::Window), Log(log) {
  setObjectName("FormErrorOpt");
  setWindowTitle("Error options");
  new TSavePos(this);

  auto* header = new QWidget(this);
  auto* show = new QLabel("Show", header);
  show->setGeometry(kShowLeft, 4, kShowWidth, 16);
  auto* log_to_file = new QLabel("Log to file", header);
  log_to_file->setGeometry(kLogLeft, 4, 80, 16);
  auto* file = new QLineEdit("errorlog.txt", header);
  file->setObjectName("EditLogFile");
  file->setGeometry(kLogLeft + 80, 0, 120, 22);
  header->setFixedHeight(26);

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("sbErrOpt");
  Rows = new QWidget;
  scroll->setWidget(Rows);
  // Rows keeps the size AddCategoryRow gives it; the scroll area would otherwise stretch it to its
  // own view.
  scroll->setWidgetResizable(false);

  auto* close = new QPushButton("Close", this);
  close->setObjectName("ButtonClose");
  connect(close, &QPushButton::clicked, this, &QWidget::close);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(header);
  layout->addWidget(scroll, 1);
  layout->addWidget(close, 0, Qt::AlignRight);

  for (TCommError* category : log.Categories()) AddCategoryRow(*category);
  log.OnCategoryAdded = [this](TCommError& category) { AddCategoryRow(category); };
  resize(300, 280);
}

// The callback holds this window's pointer, so it must go before the rows do.
TFormErrorOpt::~TFormErrorOpt() { Log.OnCategoryAdded = nullptr; }

void TFormErrorOpt::AddCategoryRow(TCommError& category) {
  const QString code = QString::fromStdString(category.Code);
  // A code that occurs twice still gets its own names: the second "ab" becomes "Error_abShow1",
  // number is then "1", and its other box is "Error_abLog1". For the first one number is empty.
  const QString show_name = FreeName("Error_" + code + "Show");
  const QString number = show_name.mid(QString("Error_" + code + "Show").size());
  auto* show = new TvErrCheckBox(Rows, category, TvErrCheckBox::TSwitch::Show);
  show->setObjectName(show_name);
  show->setText(code);
  show->setGeometry(kShowLeft, NextTop, kShowWidth, kRowStep);
  // Each box says what it switches for which category, to whoever reads it out.
  const QString title = Translated(QString::fromStdString(category.Title));
  show->setToolTip("Shows the category's entries in the list");
  show->setAccessibleName(Translated("Show") + ": " + title);
  auto* log = new TvErrCheckBox(Rows, category, TvErrCheckBox::TSwitch::Log);
  log->setObjectName("Error_" + code + "Log" + number);
  log->setText(QString::fromStdString(category.Title));
  log->setGeometry(kLogLeft, NextTop, kLogWidth, kRowStep);
  log->setToolTip("Writes the category's entries to the log file");
  log->setAccessibleName(Translated("Log to file") + ": " + title);
  NextTop += kRowStep;
  // Without a layout the size must follow by hand: after three rows it is 260 by 60.
  Rows->resize(kLogLeft + kLogWidth, NextTop);
  // The stored switches override the category's defaults.
  show->Loaded();
  log->Loaded();
}

// Finds the first row of a repeated code, and gives null when no row has the code.
TvErrCheckBox* TFormErrorOpt::ShowBox(const QString& code) const {
  return findChild<TvErrCheckBox*>("Error_" + code + "Show");
}

TvErrCheckBox* TFormErrorOpt::LogBox(const QString& code) const {
  return findChild<TvErrCheckBox*>("Error_" + code + "Log");
}

QString TFormErrorOpt::FreeName(const QString& name) const {
  if (!findChild<QObject*>(name)) return name;
  for (int n = 1;; ++n)
    if (!findChild<QObject*>(name + QString::number(n))) return name + QString::number(n);
}

}  // namespace sheetline
