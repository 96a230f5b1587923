#include <gtest/gtest.h>

#include <QAccessible>
#include <QPushButton>
#include <QTest>

#include "ui/components/painted/counter.h"
#include "ui/components/painted/rnd_led.h"
#include "ui/components/painted/speed_button.h"
#include "ui/components/painted/vparam.h"

namespace sheetline {
namespace {

QAccessibleInterface* Accessible(QObject* component) { return QAccessible::queryAccessibleInterface(component); }

// What a screen reader or a test robot reads of the station's painted components, and
// what it can do with them.
TEST(Accessibility, PaintedComponentsTellTheirRoleNameStateAndValue) {
  QWidget window;
  auto* button = new TvSpeedButton(&window);
  button->SetCaption("&Do creasing");
  button->SetGroupIndex(1);
  button->SetAllowAllUp(true);
  int clicks = 0;
  button->OnClick = [&](TvSpeedButton*) { ++clicks; };
  auto* led = new TvRndLed(&window);
  led->setObjectName("LedLow");
  auto* param = new TvParam(&window);
  param->SetCaption("&Limit");
  param->SetDesim(1);
  param->MaxValue = 50;
  param->SetValue(12.5);
  auto* counter = new TCounter(&window);
  counter->setObjectName("Counter1");
  window.show();

  QAccessibleInterface* pressable = Accessible(button);
  ASSERT_TRUE(pressable);
  EXPECT_EQ(pressable->role(), QAccessible::Button);
  EXPECT_EQ(pressable->text(QAccessible::Name), "Do creasing");
  EXPECT_TRUE(pressable->state().checkable);
  EXPECT_FALSE(pressable->state().checked);
  pressable->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(pressable->state().checked);  // down, as a click with the mouse leaves it

  QAccessibleInterface* lamp = Accessible(led);
  EXPECT_EQ(lamp->role(), QAccessible::Indicator);
  EXPECT_EQ(lamp->text(QAccessible::Name), "LedLow");
  EXPECT_EQ(lamp->text(QAccessible::Value), "off");
  led->SetLedOn(true);
  EXPECT_EQ(lamp->text(QAccessible::Value), "on");
  EXPECT_TRUE(lamp->state().checked);

  QAccessibleInterface* number = Accessible(param);
  EXPECT_EQ(number->text(QAccessible::Name), "Limit");
  EXPECT_EQ(number->text(QAccessible::Value), "12.5");
  EXPECT_FALSE(number->state().readOnly);
  number->valueInterface()->setCurrentValue(80);  // beyond the limit: the limit
  EXPECT_EQ(param->GetValue(), 50);
  EXPECT_EQ(number->valueInterface()->maximumValue().toDouble(), 50);
  QAccessibleInterface* shown = Accessible(counter);
  EXPECT_EQ(shown->text(QAccessible::Name), "1");  // the caption its name gave it
  EXPECT_TRUE(shown->state().readOnly);
  shown->valueInterface()->setCurrentValue(3);  // a display only
  EXPECT_EQ(counter->GetValue(), 0);
}

// A caption's names as shown, without the markers of the keys that press it.
TEST(Accessibility, AButtonIsNamedByItsCaptionWithoutMarkers) {
  QWidget window;
  new TCounter(&window);  // the station's interfaces are made with its components
  int pauses = 0;
  for (const auto& [caption, name] :
       {std::pair{"&Pau&se", "Pause"}, {"S&ave", "Save"}, {"Fish && &Chips", "Fish & Chips"}}) {
    auto* button = new QPushButton(caption, &window);
    QObject::connect(button, &QPushButton::clicked, [&] { ++pauses; });
    QAccessibleInterface* accessible = Accessible(button);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->text(QAccessible::Name), name);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  }
  QTest::qWait(300);  // Qt's own press clicks a moment later
  EXPECT_EQ(pauses, 3);
}

}  // namespace
}  // namespace sheetline
