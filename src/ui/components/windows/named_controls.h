#pragma once

class QCheckBox;
class QLayout;
class QPushButton;
class QWidget;

namespace sheetline {

// A push button as every window makes one: named as the station names it (settings and
// tests find it by that name), with its caption and hint, and put into `into` when given.
QPushButton* NamedButton(QWidget* parent, const char* name, const char* caption, const char* hint = nullptr,
                         QLayout* into = nullptr);
// The same for a plain check box.
QCheckBox* NamedCheckBox(QWidget* parent, const char* name, const char* caption, const char* hint = nullptr,
                         QLayout* into = nullptr);

}  // namespace sheetline
