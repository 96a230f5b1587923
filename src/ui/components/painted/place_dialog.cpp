/*
 * Moves a window so that a chosen point of it lies under the pointer, measuring that point in the
 * window's own coordinates.
 */
#include "ui/components/painted/place_dialog.h"

#include <QCursor>

namespace sheetline {

void PlaceDialogAtMouse(QWidget* window, const QString& control_name) {
  PlaceDialogAt(window, control_name, QCursor::pos());
}

void PlaceDialogAt(QWidget* window, const QString& control_name, const QPoint& pointer) {
  if (!window) return;
  // The frame and title above the client area.
  const int frame = window->frameGeometry().height() - window->geometry().height();
  QPoint centre(window->width() / 2, window->height() / 2);
  if (const auto* control = window->findChild<QWidget*>(control_name))
    centre = control->mapTo(window, QPoint(control->width() / 2, control->height() / 2));
  // Pointer (300, 200), centre (100, 80) and frame 30 give (200, 90). Results below 0 become 0.
  window->move(std::max(0, pointer.x() - centre.x()), std::max(0, pointer.y() - centre.y() - frame));
}

}  // namespace sheetline
