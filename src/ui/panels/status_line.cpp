/*
 * Shows what a TStationStatus tells as labels on four rows. The timer, the panel's being shown and
 * a click on the release button lead to the same Refresh, which asks the status for its fields and
 * brings their labels up to date. A label is made when its field first comes and is kept by name
 * from then on, so a field that loses its text is hidden, not deleted.
 */
#include "ui/panels/status_line.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/components/language/translator.h"
#include "ui/components/windows/named_controls.h"
#include "ui/components/windows/poll_while_shown.h"

namespace sheetline {
namespace {

constexpr int kPollMs = 250;
constexpr int kRows = 4;

}  // namespace

TStatusLine::TStatusLine(TStationStatus& status, QWidget* parent) : QFrame(parent), Status(status) {
  setObjectName("StatusLine");
  setFrameShape(QFrame::StyledPanel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 3, 6, 3);
  layout->setSpacing(2);
  for (int row = 0; row < kRows; ++row) {
    Rows.push_back(new QHBoxLayout);
    Rows.back()->setSpacing(12);
    layout->addLayout(Rows.back());
  }
  ButtonRelease = NamedButton(this, "ButtonRelease", "Rel&ease",
                              "Starts the held programs, as \"Run\" of \"Logic Programs\" does");
  connect(ButtonRelease, &QPushButton::clicked, this, [this] {
    // Refreshed at once, so that the click shows without waiting for the next poll.
    Status.Release();
    Refresh();
  });
  Poll = new QTimer(this);
  Poll->setInterval(kPollMs);
  connect(Poll, &QTimer::timeout, this, &TStatusLine::Refresh);
  PollWhileShown(parent, Poll);
  Refresh();
  // The stretch comes after the labels the first Refresh made, which keeps them together at the
  // left.
  for (QHBoxLayout* row : Rows) row->addStretch();
}

void TStatusLine::showEvent(QShowEvent* event) {
  QFrame::showEvent(event);
  Refresh();
}

QLabel* TStatusLine::Field(const TStatusField& field) {
  // A new name puts a null pointer in the map; the assignment through this reference then stores
  // the new label there.
  QLabel*& label = Labels[field.Name];
  if (label) return label;
  label = new QLabel(this);
  label->setObjectName(QString::fromStdString(field.Name));
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QHBoxLayout* row = Rows[static_cast<std::size_t>(std::clamp(field.Row, 0, kRows - 1))];
  row->addWidget(label);
  if (field.Name == "StatusHeld") row->addWidget(ButtonRelease);
  return label;
}

void TStatusLine::Refresh() {
  for (const TStatusField& field : Status.Fields()) {
    QLabel* label = Field(field);
    const bool shown = !field.Text.empty();
    if (shown) {
      SetTranslatedText(label, QString::fromStdString(field.Text), QString::fromStdString(field.Fill));
      label->setAccessibleName(label->text());
      const QString look = field.Warn ? "QLabel { color: #c00000; font-weight: bold; }" : QString();
      // Set only on a change: setting a style sheet makes Qt restyle the label, and this runs four
      // times a second.
      if (label->styleSheet() != look) label->setStyleSheet(look);
    }
    label->setVisible(shown);
    if (field.Name == "StatusHeld") ButtonRelease->setVisible(shown);
  }
  setAccessibleName(Translated("Status line"));
}

}  // namespace sheetline
