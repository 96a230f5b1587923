#pragma once

class QTimer;
class QWidget;

namespace sheetline {

// Runs the window's poll only while the window is shown: a hidden window costs nothing.
void PollWhileShown(QWidget* window, QTimer* timer);

}  // namespace sheetline
