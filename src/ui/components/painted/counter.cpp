/*
 * Draws a number in a bevelled panel with an optional caption, and keeps it in step with the
 * settings and with the cell that program threads use. Values from text, from the settings and
 * from the cell all pass through SetValue, which publishes, redraws, saves if automatic saving is
 * on, and calls AfterChange last. Layout is a separate path: FitCaption works out how much wider a
 * long caption makes the component, and PlacePanels divides the rectangle between caption and
 * value.
 */
#include "ui/components/painted/counter.h"

#include <QtWidgets/qdrawutil.h>

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/util/number_text.h"
#include "ui/components/painted/accessible_components.h"
#include "ui/components/painted/caption_from_name.h"

namespace sheetline {

// The value panel: raised outer bevel, lowered inner bevel, the number inside.
class TValuePanel : public QWidget {
 public:
  // Mouse events pass through to the counter, whose mouseReleaseEvent raises OnClick.
  explicit TValuePanel(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

  QString Text;
  QColor Fill;
  Qt::Alignment Alignment = Qt::AlignRight | Qt::AlignVCenter;
  int BevelWidth = 4;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QPalette& colours = palette();
    QRect area = rect();
    qDrawShadePanel(&painter, area, colours, /*sunken=*/false, 1);
    area.adjust(1, 1, -1, -1);
    // The width counts the two one-pixel bevel lines, so 4 leaves a band of 2 pixels between them,
    // and anything below 2 leaves none.
    const int gap = std::max(0, BevelWidth - 2);
    painter.fillRect(area, colours.window());
    area.adjust(gap, gap, -gap, -gap);
    qDrawShadePanel(&painter, area, colours, /*sunken=*/true, 1, nullptr);
    area.adjust(1, 1, -1, -1);
    painter.fillRect(area, Fill);
    painter.setPen(Qt::black);
    painter.drawText(area.adjusted(3, 0, -3, 0), static_cast<int>(Alignment), Text);
  }
};

QColor TCounter::ColorFromNumber(unsigned number) {
  // Red is the lowest byte: 8454143 is 0x80FFFF, which gives red 255, green 255 and blue 128.
  return QColor(static_cast<int>(number & 0xFF), static_cast<int>((number >> 8) & 0xFF),
                static_cast<int>((number >> 16) & 0xFF));
}

TCounter::TCounter(QWidget* parent) : TCounter(parent, QStringLiteral("Counter"), 4, 0) {}

TCounter::TCounter(QWidget* parent, const QString& gen_name, int bevel_width, int label_width)
    : QWidget(parent),
      Color(ColorFromNumber(8454143)),
      DisabledColor(ColorFromNumber(12632256)),
      LabelWidth(label_width),
      LabelPanel(new QLabel(this)),
      ValuePanel(new TValuePanel(this)),
      Ini(new TIniSave(this, false, QStringLiteral("AsIniString"), gen_name)),
      Cell(std::make_shared<TComponentCell>(this, [this](double value) { SetValue(value); })) {
  InstallAccessibleComponents();
  LabelPanel->setAttribute(Qt::WA_TransparentForMouseEvents);
  LabelPanel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  ValuePanel->BevelWidth = bevel_width;
  ValuePanel->Fill = Color;
  connect(this, &QObject::objectNameChanged, this, &TCounter::NameChanged);
  resize(80, 24);
  // Shown directly and not through SetValue, so that making a counter publishes and saves nothing.
  ShowValue();
  PlacePanels();
}

TCounter::~TCounter() {
  // The cell may be held elsewhere and its setter uses this object, so it is detached before the
  // counter goes.
  Cell->Detach();
  Ini->SaveValue();
}

void TCounter::SetValue(double value) {
  Value = value;
  Cell->Publish(value);
  ShowValue();
  if (Ini->AutoSave) Ini->SaveIfRunning();
  // The handler runs last, when the value is already stored, published and shown. It gets a copy,
  // so changing the argument does not change the counter. A handler that calls SetValue on the
  // same counter enters this method again and needs its own condition to stop.
  if (AfterChange) {
    double copy = value;
    AfterChange(this, copy);
  }
}

void TCounter::ShowValue() {
  ValuePanel->Text = QString::fromStdString(FormatDisplayNumber(Desim, Value));
  ValuePanel->update();
  AnnounceValueChange(this);
}

void TCounter::SetDesim(int decimals) {
  Desim = decimals;
  // Setting the same value again redraws it with the new decimals, but also publishes it and calls
  // AfterChange. The value itself is not rounded.
  SetValue(Value);
}

QString TCounter::GetAsString() const { return QString::fromStdString(FormatDisplayNumber(Desim, Value)); }

void TCounter::SetAsString(const QString& text) { SetValue(ParseDisplayNumber(text.toStdString(), 0)); }

QString TCounter::GetAsIniString() const {
  // The settings can keep digits that the panel does not show: Desim 1 with IniDesim 2 asks for
  // three decimals.
  return QString::fromStdString(FormatSettingsNumber(Desim + IniDesim, Value));
}

void TCounter::SetAsIniString(const QString& text) { SetValue(ParseSettingsNumber(text.toStdString(), 0)); }

int TCounter::GetAsInteger() const {
  const double truncated = std::trunc(Value);
  // Written as a negated range test so that NaN, which fails every comparison, also gives 0;
  // converting such a value to int would be undefined. 2.9 gives 2 and -2.9 gives -2.
  if (!(truncated >= -2147483648.0 && truncated <= 2147483647.0)) return 0;
  return static_cast<int>(truncated);
}

void TCounter::SetAsInteger(int value) {
  // Ignored until Loaded has run.
  if (Ini->ComponentLoaded) SetValue(value);
}

QString TCounter::GetCaption() const { return LabelPanel->text(); }
void TCounter::SetCaption(const QString& caption) {
  LabelPanel->setText(caption);
  FitCaption();
}

void TCounter::FitCaption() {
  const QString caption = LabelPanel->text();
  const int needed = caption.isEmpty() ? 0 : LabelPanel->fontMetrics().horizontalAdvance(caption) + 2;
  const bool beside = LabelAlign == TLabelAlign::Left || LabelAlign == TLabelAlign::Right;
  if (!beside) {
    // A caption above or below has the full width to itself. This branch only widens; a shorter
    // caption later does not narrow the component.
    if (needed > minimumWidth()) setMinimumWidth(needed);
    if (needed > width()) resize(needed, height());
    return;
  }
  // A component designed without a caption beside it keeps none.
  const int extra = LabelWidth > 0 ? std::max(0, needed - LabelWidth) : 0;
  // A minimum still equal to the one set here contains the earlier extra, which is taken out
  // again. With LabelWidth 40, a minimum of 100 and a caption needing 55, the extra is 15 and the
  // minimum becomes 115; a later caption needing 30 finds 115, takes off 15 and returns to 100.
  const int designed = minimumWidth() == FittedMinimumWidth ? minimumWidth() - CaptionExtra : minimumWidth();
  // The difference from the last fit, so fitting an unchanged caption again asks for no resize.
  const int grown = extra - CaptionExtra;
  CaptionExtra = extra;
  if (designed > 0 || extra > 0) setMinimumWidth(designed + extra);
  FittedMinimumWidth = minimumWidth();
  if (grown != 0) resize(std::max(minimumWidth(), width() + grown), height());
  PlacePanels();
}

void TCounter::SetColor(const QColor& color) {
  Color = color;
  // While the counter is disabled the colour is only stored; changeEvent applies it on enabling.
  if (isEnabled()) {
    ValuePanel->Fill = Color;
    ValuePanel->update();
  }
}

void TCounter::SetDisabledColor(const QColor& color) {
  DisabledColor = color;
  if (!isEnabled()) {
    ValuePanel->Fill = DisabledColor;
    ValuePanel->update();
  }
}

void TCounter::SetValueAlignment(Qt::Alignment alignment) {
  ValuePanel->Alignment = alignment | Qt::AlignVCenter;
  ValuePanel->update();
}

void TCounter::SetBevelWidth(int width) {
  ValuePanel->BevelWidth = width;
  ValuePanel->update();
}

void TCounter::SetLabelAlign(TLabelAlign align) {
  LabelAlign = align;
  FitCaption();
  // Needed although FitCaption can place the panels too: for a caption above or below it returns
  // before doing so.
  PlacePanels();
}

void TCounter::SetLabelAlignment(Qt::Alignment alignment) { LabelPanel->setAlignment(alignment | Qt::AlignVCenter); }

void TCounter::SetLabelWidth(int width) {
  LabelWidth = width;
  FitCaption();
  PlacePanels();
}

void TCounter::SetLabelHeight(int height) {
  LabelHeight = height;
  PlacePanels();
}

void TCounter::PlacePanels() {
  const QRect area = rect();
  QRect label, value = area;
  const int label_width = LabelWidth + CaptionExtra;
  switch (LabelAlign) {
    case TLabelAlign::Left:
      label = QRect(0, 0, label_width, area.height());
      value.setLeft(label_width);
      break;
    case TLabelAlign::Right:
      label = QRect(area.width() - label_width, 0, label_width, area.height());
      // QRect's right edge is inclusive, hence the 1: in a width of 80 with a label of 30, the
      // label starts at 50 and the value ends at 49.
      value.setRight(area.width() - label_width - 1);
      break;
    case TLabelAlign::Top:
      label = QRect(0, 0, area.width(), LabelHeight);
      value.setTop(LabelHeight);
      break;
    case TLabelAlign::Bottom:
      label = QRect(0, area.height() - LabelHeight, area.width(), LabelHeight);
      value.setBottom(area.height() - LabelHeight - 1);
      break;
  }
  LabelPanel->setGeometry(label);
  // A label without area is hidden, as in a plain counter, whose label width starts at 0.
  LabelPanel->setVisible(label.width() > 0 && label.height() > 0);
  ValuePanel->setGeometry(value);
}

void TCounter::resizeEvent(QResizeEvent*) { PlacePanels(); }

void TCounter::changeEvent(QEvent* event) {
  // The caption's width in pixels depends on the font, so it is measured again.
  if (event->type() == QEvent::FontChange) FitCaption();
  if (event->type() == QEvent::EnabledChange) {
    ValuePanel->Fill = isEnabled() ? Color : DisabledColor;
    ValuePanel->update();
  }
  QWidget::changeEvent(event);
}

void TCounter::mouseReleaseEvent(QMouseEvent* event) {
  // Releasing outside the counter cancels the click. The base class still runs after the handler,
  // so the handler must not delete the counter.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick) OnClick(this);
  QWidget::mouseReleaseEvent(event);
}

void TCounter::Loaded() {
  Ini->ComponentLoaded = true;
  Ini->LoadOnce();
}

// A counter made and named at run time takes a caption from its name.
void TCounter::NameChanged(const QString& name) {
  const QString prefix = ClassPrefix();
  const QString caption = GetCaption();
  SetCaption(caption.isEmpty() ? name.mid(prefix.size()) : CaptionAfterRename(OldName, name, caption, prefix));
  OldName = name;
}

}  // namespace sheetline
