/*
 * Builds named controls for windows and finds the window a control sits in. The button and check
 * box makers share one template, and AddButtons goes through the button maker for each entry.
 * Parents own the controls made here; a layout only places them.
 */
#include "ui/components/windows/named_controls.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

#include "ui/components/painted/rnd_led.h"

namespace sheetline {
namespace {

template <class TControl>
TControl* Named(QWidget* parent, const char* name, const char* caption, const char* hint, QLayout* into) {
  // Needs a control whose constructor takes the caption and then the parent.
  auto* control = new TControl(caption, parent);
  control->setObjectName(name);
  if (hint) control->setToolTip(hint);
  if (into) into->addWidget(control);
  return control;
}

}  // namespace

QPushButton* NamedButton(QWidget* parent, const char* name, const char* caption, const char* hint, QLayout* into) {
  return Named<QPushButton>(parent, name, caption, hint, into);
}

QCheckBox* NamedCheckBox(QWidget* parent, const char* name, const char* caption, const char* hint, QLayout* into) {
  return Named<QCheckBox>(parent, name, caption, hint, into);
}

const QWidget* WindowOf(const QObject& control) {
  // Starts with the control itself and climbs the parents, so an object that is no widget, such as
  // a timer, gets the window of the nearest widget above it. Null when there is none.
  for (const QObject* object = &control; object; object = object->parent())
    if (object->isWidgetType()) return static_cast<const QWidget*>(object)->window();
  return nullptr;
}

QWidget* LampRow(QWidget* parent, const char* name, TvRndLed*& lamp, const char* lamp_name, int color, const char* text,
                 const char* hint) {
  auto* row = new QWidget(parent);
  row->setObjectName(name);
  if (hint) row->setToolTip(hint);
  lamp = new TvRndLed(row);
  lamp->setObjectName(lamp_name);
  lamp->IniSection = "Leds";
  lamp->SetLedOnColor(color);
  lamp->setFixedSize(20, 20);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(lamp);
  // The stretch of 1 gives the label all spare width beside the fixed 20 by 20 lamp.
  layout->addWidget(new QLabel(text, row), 1);
  return row;
}

void AddButtons(QWidget* parent, QLayout* into, std::initializer_list<TWindowButton> buttons) {
  for (const TWindowButton& button : buttons) {
    *button.Button = NamedButton(parent, button.Name, button.Caption, button.Hint, into);
    // The connection holds its own copy of the click function, so the list may be a temporary; it
    // ends when `parent` is destroyed.
    if (button.Click) QObject::connect(*button.Button, &QPushButton::clicked, parent, button.Click);
  }
}

}  // namespace sheetline
