#pragma once

#include <functional>
#include <initializer_list>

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

// One button of a window's buttons: where the window keeps it, its name, caption and
// hint, and what a click does.
struct TWindowButton {
  QPushButton** Button;
  const char* Name;
  const char* Caption;
  const char* Hint = nullptr;
  std::function<void()> Click = {};
};
// Makes the buttons in their order, each wired to its click and put into `into` when
// given: a window lists its buttons as data.
void AddButtons(QWidget* parent, QLayout* into, std::initializer_list<TWindowButton> buttons);

}  // namespace sheetline
