#pragma once

#include <QLayout>
#include <QString>
#include <QWidget>
#include <functional>
#include <initializer_list>

class QCheckBox;
class QPushButton;

namespace sheetline {

class TvRndLed;

// A push button as every window makes one: named as the station names it (settings and
// tests find it by that name), with its caption and hint, and put into `into` when given.
QPushButton* NamedButton(QWidget* parent, const char* name, const char* caption, const char* hint = nullptr,
                         QLayout* into = nullptr);
// The same for a plain check box.
QCheckBox* NamedCheckBox(QWidget* parent, const char* name, const char* caption, const char* hint = nullptr,
                         QLayout* into = nullptr);

// A number component (a counter or an entry) as every window makes one: named, with
// its caption and hint, put into `into` when given.
template <class TNumber>
TNumber* NamedNumber(QWidget* parent, const char* name, const char* caption, const char* hint = nullptr,
                     QLayout* into = nullptr) {
  auto* number = new TNumber(parent);
  number->setObjectName(name);
  number->SetCaption(caption);
  if (hint) number->setToolTip(hint);
  if (into) into->addWidget(number);
  return number;
}

// A lamp with its label beside it, as every window makes one: the row is named `name`,
// the lamp `lamp_name`, lit in colour `color` (an index of the lamp colours).
QWidget* LampRow(QWidget* parent, const char* name, TvRndLed*& lamp, const char* lamp_name, int color, const char* text,
                 const char* hint = nullptr);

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

// The window a control belongs to: that of its nearest widget.
const QWidget* WindowOf(const QObject& control);

// A window's control by the name the station gives it, as an assistive technology
// reaches it: the window's own, not one of a window it owns; none when it has none.
template <class TControl>
TControl* FindControl(const QWidget& window, const char* name) {
  for (TControl* found : window.findChildren<TControl*>(QString::fromLatin1(name)))
    if (WindowOf(*found) == &window) return found;
  return nullptr;
}

}  // namespace sheetline
