/*
 * Runs a picture button that works as a push button or as a toggle in a group. The mouse, enabling
 * and SetDown change State through SetState, and paintEvent picks the matching one of the images
 * that CutImages took from Picture. SetBitFileName and Loaded both load through LoadPicture, but
 * only the former writes the settings entry, and only once Loaded has run. Buttons with the same
 * nonzero GroupIndex under one parent are kept in step by ForEachInGroup.
 */
#include "ui/components/painted/speed_button.h"

#include <QApplication>
#include <QBitmap>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionButton>

#include "ui/components/painted/accessible_components.h"
#include "ui/components/painted/built_in_pictures.h"
#include "ui/components/painted/counter.h"

namespace sheetline {
namespace {

constexpr int kNewSize = 80;
constexpr int kCheckerSize = 8;

const char* const kStateNames[] = {"up", "disabled", "down", "held"};

// The folder of the picture file chosen last in this run.
QString& LastPictureFolder() {
  static QString folder;
  return folder;
}

QString WithoutAccelerator(QString caption) {
  // The doubled ampersand is parked as character 1 while the single ones are removed: "Save &&
  // E&xit" becomes "Save & Exit".
  caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  caption.remove('&');
  return caption.replace(QChar(1), '&');
}

// The shaded pattern of a held button's face.
const QPixmap& Checker(const QColor& face) {
  static QPixmap pattern;
  static QColor made_for;
  // The pattern is kept for the last face colour and rebuilt when another is asked for. Its side
  // is even, so it runs on unbroken from tile to tile.
  if (pattern.isNull() || made_for != face) {
    QImage image(kCheckerSize, kCheckerSize, QImage::Format_RGB32);
    for (int y = 0; y < kCheckerSize; ++y)
      for (int x = 0; x < kCheckerSize; ++x) image.setPixelColor(x, y, (x + y) % 2 ? Qt::white : face);
    pattern = QPixmap::fromImage(image);
    made_for = face;
  }
  return pattern;
}

}  // namespace

QString TvSpeedButton::AskPictureFile(const QString& current, const QString& folder) {
  QFileDialog dialog(QApplication::activeWindow(), QString(), folder, "Bitmaps (*.bmp *.png);;All files (*)");
  dialog.setDefaultSuffix("bmp");
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.selectFile(current);
  return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

TvSpeedButton::TvSpeedButton(QWidget* parent) : QWidget(parent) {
  InstallAccessibleComponents();
  resize(kNewSize, kNewSize);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TvSpeedButton::SetAllowAllUp(bool allow) {
  AllowAllUp = allow;
  ForEachInGroup([allow](TvSpeedButton& other) { other.AllowAllUp = allow; });
}

// The button brings its own AllowAllUp to the group it enters. The group it leaves isn't touched,
// as GroupIndex is already the new one.
void TvSpeedButton::SetGroupIndex(int group) {
  GroupIndex = group;
  ForEachInGroup([this](TvSpeedButton& other) { other.AllowAllUp = AllowAllUp; });
}

void TvSpeedButton::SetDown(bool down) {
  if (!DownChanges(GroupIndex, AllowAllUp, Down, down)) return;
  Down = down;
  SetState(Down ? TState::Held : TState::Up);
  if (!Down) return;
  ForEachInGroup([this](TvSpeedButton& other) {
    // Set directly, because SetDown(false) would be refused in a group that doesn't allow all up.
    other.Down = false;
    other.AllowAllUp = AllowAllUp;
    other.SetState(TState::Up);
  });
}

void TvSpeedButton::SetCaption(const QString& caption) {
  Caption = caption;
  setAccessibleName(WithoutAccelerator(caption));
  // Drops the shortcut of the previous caption; when there is none this deletes null, which does
  // nothing.
  delete findChild<QShortcut*>();
  const QKeySequence key = QKeySequence::mnemonic(caption);
  if (!key.isEmpty()) {
    auto* shortcut = new QShortcut(key, this);
    connect(shortcut, &QShortcut::activated, this, [this] {
      if (isEnabled()) Click();
    });
  }
  update();
}

void TvSpeedButton::SetNumGlyphs(int count) {
  NumGlyphs = std::clamp(count, 1, 4);
  // Cut again from the kept Picture, so the count and the picture may be set in either order.
  CutImages();
  update();
}

void TvSpeedButton::SetBitFileName(const QString& name) {
  if (!LoadPicture(name)) return;
  // A name set while the window is being built isn't written, or it would replace the remembered
  // one before Loaded reads it.
  if (WindowRead) Entry().Write(name.toStdString());
}

void TvSpeedButton::Loaded() {
  WindowRead = true;
  const QString remembered = QString::fromStdString(Entry().Read());
  if (!remembered.isEmpty()) LoadPicture(remembered);
  SetState(isEnabled() ? (Down ? TState::Held : TState::Up) : TState::Disabled);
}

bool TvSpeedButton::LoadPicture(const QString& name) {
  // "run.png" has a dot and is taken as a path; "NAPITS" has none and is looked up among the
  // built-in pictures.
  const QString path = name.contains('.') ? name : BuiltInPicture(name);
  QImageReader reader(path);
  QImage picture = reader.read();
  if (picture.isNull()) {
    ReportWindowError("Button " + objectName().toStdString() + ": the picture " + name.toStdString() +
                      " can't be loaded: " + reader.errorString().toStdString());
    return false;
  }
  Picture = std::move(picture);
  BitFileName = name;
  CutImages();
  update();
  return true;
}

void TvSpeedButton::CutImages() {
  Images = {};
  if (Picture.isNull()) return;
  // The division drops a remainder: a strip 130 wide with four images gives 32 to each, and the
  // last 2 columns are unused.
  const int width = Picture.width() / NumGlyphs;
  // Read once from the whole strip, so the lower-left pixel of the first image decides for the
  // others too.
  const QColor transparent = Picture.pixelColor(0, Picture.height() - 1);
  std::array<QPixmap, 4> cut;
  for (int i = 0; i < NumGlyphs; ++i) {
    QPixmap image = QPixmap::fromImage(Picture.copy(i * width, 0, width, Picture.height()));
    image.setMask(image.createMaskFromColor(transparent));
    cut[static_cast<std::size_t>(i)] = image;
  }
  // Down shows the up image without a third one, held shows down without a fourth.
  Images[0] = cut[0];
  Images[1] = NumGlyphs > 1 ? cut[1] : QPixmap();
  Images[2] = NumGlyphs > 2 ? cut[2] : cut[0];
  Images[3] = NumGlyphs > 3 ? cut[3] : Images[2];
}

void TvSpeedButton::SetState(TState state) {
  State = state;
  setAccessibleDescription(kStateNames[static_cast<int>(state)]);
  AnnounceStateChange(this);
  update();
}

void TvSpeedButton::Click() {
  if (OnClick) OnClick(this);
}

void TvSpeedButton::ForEachInGroup(const std::function<void(TvSpeedButton&)>& each) {
  // Group 0 means no group, and a button without a parent has no siblings to look through.
  if (GroupIndex == 0 || !parent()) return;
  for (TvSpeedButton* other : parent()->findChildren<TvSpeedButton*>(Qt::FindDirectChildrenOnly))
    if (other != this && other->GroupIndex == GroupIndex) each(*other);
}

void TvSpeedButton::PaintFace(QPainter& painter) {
  const bool pressed = State == TState::Down || State == TState::Held;
  if (!NormalButton) {
    const QColor background = BkColor == kNoColor && parentWidget() ? parentWidget()->palette().color(QPalette::Window)
                                                                    : TCounter::ColorFromNumber(BkColor);
    painter.fillRect(rect(), background);
    return;
  }
  QStyleOptionButton face;
  face.initFrom(this);
  face.rect = rect();
  face.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
  painter.fillRect(rect(), palette().color(QPalette::Button));
  style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &face, &painter, this);
  // The inset keeps the bevel visible: a button of 80 by 80 gets a pattern of 75 by 75 starting at
  // (2,2).
  if (State == TState::Held)
    painter.drawTiledPixmap(rect().adjusted(2, 2, -3, -3), Checker(palette().color(QPalette::Button)));
}

void TvSpeedButton::paintEvent(QPaintEvent*) {
  if (BitFileName.isEmpty()) SetBitFileName(QStringLiteral("NAPITS"));
  // State is corrected by assignment, since SetState would announce it and ask for another repaint
  // in the middle of painting.
  if (!isEnabled())
    State = TState::Disabled;
  else if (State == TState::Disabled)
    State = Down && GroupIndex != 0 ? TState::Held : TState::Up;
  QPainter painter(this);
  PaintFace(painter);
  QRect content = rect().adjusted(1, 1, -2, -2);
  if (NormalButton && (State == TState::Down || State == TState::Held)) content.translate(1, 1);
  const QPixmap& image = Images[static_cast<std::size_t>(State)];
  // Measured from the up image whatever the state, so picture and caption are laid out the same
  // way in each.
  const QSize glyph = Images[0].isNull() ? QSize() : Images[0].size();
  const QString text = WithoutAccelerator(Caption);
  const QSize caption = text.isEmpty() ? QSize() : painter.fontMetrics().size(Qt::TextSingleLine, text);
  const TButtonPlaces places = PlaceGlyphAndCaption(content.width(), content.height(), glyph.width(), glyph.height(),
                                                    caption.width(), caption.height(), Layout, Margin, Spacing);
  const QPoint origin = content.topLeft();
  if (State != TState::Disabled && !image.isNull())
    painter.drawPixmap(origin + QPoint(places.Glyph.X, places.Glyph.Y), image);
  if (text.isEmpty()) return;
  const QRect text_rect(origin + QPoint(places.Caption.X, places.Caption.Y), caption);
  if (State == TState::Disabled) {
    // The white copy, one pixel to the right and down, lies under the gray text and makes it look
    // engraved.
    painter.setPen(Qt::white);
    painter.drawText(text_rect.translated(1, 1), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter.setPen(Qt::gray);
    painter.drawText(text_rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
  } else {
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(text_rect, Qt::AlignCenter | Qt::TextSingleLine, text);
  }
}

void TvSpeedButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && isEnabled()) {
    if (!Down) SetState(TState::Down);
    Tracking = true;
    if (OnMouseDown) OnMouseDown(this);
  }
  QWidget::mousePressEvent(event);
}

void TvSpeedButton::mouseMoveEvent(QMouseEvent* event) {
  if (Tracking) {
    // A button that isn't down follows the pointer: dragged off, it shows up; dragged back, down
    // again. One that is down stays held throughout.
    const TState state = Down ? TState::Held : rect().contains(event->position().toPoint()) ? TState::Down : TState::Up;
    if (state != State) SetState(state);
  }
  QWidget::mouseMoveEvent(event);
}

void TvSpeedButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton && (event->modifiers() & Qt::ControlModifier) && isEnabled() && AllowEdit) {
    // The first choice starts beside the current picture, later ones where the last file was
    // chosen.
    const QString folder = LastPictureFolder().isEmpty() ? QFileInfo(BitFileName).absolutePath() : LastPictureFolder();
    const QString chosen = ChoosePictureFile(BitFileName, folder);
    if (!chosen.isEmpty()) {
      LastPictureFolder() = QFileInfo(chosen).absolutePath();
      SetBitFileName(chosen);
    }
    return;
  }
  QWidget::mouseReleaseEvent(event);
  if (!Tracking || event->button() != Qt::LeftButton) return;
  Tracking = false;
  const QPoint at = event->position().toPoint();
  const bool inside = at.x() >= 0 && at.x() < width() && at.y() >= 0 && at.y() <= height();
  // Shows the button released; a group button that is down after the toggle then goes to held.
  // Where all up isn't allowed, a click on the down button has its SetDown(false) refused, so Down
  // stays true and the state ends at held.
  SetState(TState::Up);
  if (GroupIndex != 0) {
    if (inside) SetDown(!Down);
    if (Down) SetState(TState::Held);
  }
  // Comes last, so that the handler sees the new value of Down.
  if (inside) Click();
}

void TvSpeedButton::mouseDoubleClickEvent(QMouseEvent* event) {
  // The first click of the pair may already have toggled a group button down. The base handler
  // passes the event on to mousePressEvent, so the second release counts as a click as well.
  if (event->button() == Qt::LeftButton && Down && OnDblClick) OnDblClick(this);
  QWidget::mouseDoubleClickEvent(event);
}

void TvSpeedButton::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange) {
    // Disabling the button during a press drops the press, so the later release neither toggles
    // nor clicks.
    Tracking = Tracking && isEnabled();
    SetState(isEnabled() ? (Down && GroupIndex != 0 ? TState::Held : TState::Up) : TState::Disabled);
  }
  QWidget::changeEvent(event);
}

}  // namespace sheetline
