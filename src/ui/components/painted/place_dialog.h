#pragma once

#include <QString>
#include <QWidget>

namespace sheetline {

// Places a window before it is shown so that the centre of its control of that name
// (its middle, when it has none) comes up under the mouse pointer.
void PlaceDialogAtMouse(QWidget* window, const QString& control_name);
void PlaceDialogAt(QWidget* window, const QString& control_name, const QPoint& pointer);

}  // namespace sheetline
