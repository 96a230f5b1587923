/*
 * Carries a window's place as one line of text between the window and the ini entry behind Ini.
 * Loaded ties the object to its parent window and starts the load; the destructor stores the text
 * again, but only when Enabled holds and Placed was set by a Show event or by SetAsString.
 */
#include "ui/components/persistence/save_pos.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include "core/util/number_text.h"

namespace sheetline {

TSavePos::TSavePos(QObject* parent)
    : QObject(parent),
      Ini(new TIniSave(this, true, QStringLiteral("AsString"), QStringLiteral("SavePos"), QStringLiteral("Pos"))) {}

TSavePos::~TSavePos() {
  if (Enabled && Placed) Ini->SaveValue();
}

bool TSavePos::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Window && event->type() == QEvent::Show) Placed = true;
  return QObject::eventFilter(watched, event);
}

QString TSavePos::GetAsString() const {
  if (!Window) return {};
  return QStringLiteral("%1,%2,%3,%4").arg(Window->x()).arg(Window->y()).arg(Window->width()).arg(Window->height());
}

void TSavePos::SetAsString(const QString& text) {
  if (!Window) return;
  std::string fields = text.toStdString();
  int left = Window->x(), top = Window->y(), width = Window->width(), height = Window->height();
  // Both position fields are read even under NoPos, because each NextInt takes the next field and
  // the width is the third. With "10,20,640,480" and NoPos, left and top keep the window's own
  // values and the size becomes 640 by 480.
  const int stored_left = NextInt(fields, ",", left);
  const int stored_top = NextInt(fields, ",", top);
  if (!NoPos) {
    left = stored_left;
    top = stored_top;
  }
  if (!NoSize) {
    width = NextInt(fields, ",", width);
    height = NextInt(fields, ",", height);
  }
  // Within reach on the primary screen, even when the screens have changed since.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QSize size = screen->geometry().size();
    if (left >= size.width()) left = 0;
    if (top >= size.height()) top = 0;
  }
  // Left -700 with width 640 ends at -60, out of sight, and becomes 0; left -600 ends at 40 and
  // stays.
  if (left + width < 1) left = 0;
  if (top + height < 1) top = 0;
  Window->move(left, top);
  Window->resize(width, height);
  Placed = true;
}

void TSavePos::Loaded() {
  auto* window = qobject_cast<QWidget*>(parent());
  if (!window || !window->isWindow()) return;
  Window = window;
  Window->installEventFilter(this);
  // The window's object name must be set by now; LoadOnce comes last, after the name and the flag.
  if (Ini->SaveName.isEmpty()) Ini->SaveName = Window->objectName();
  Ini->ComponentLoaded = true;
  Ini->LoadOnce();
}

}  // namespace sheetline
