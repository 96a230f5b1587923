/*
 * Gives assistive tools a name, state, value and actions for the painted components, and for push
 * buttons with several marked letters. Once InstallAccessibleComponents has registered it, Qt asks
 * ComponentInterface about an object; it picks the adapter by type, or returns nullptr to leave
 * the object to Qt's own. The adapters keep no copy of anything: each query reads the live widget,
 * and presses and new values go through that widget. The Announce functions tell listening tools
 * that a state or value has changed.
 */
#include "ui/components/painted/accessible_components.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "ui/components/painted/counter.h"
#include "ui/components/painted/rnd_led.h"
#include "ui/components/painted/speed_button.h"
#include "ui/components/painted/vparam.h"

namespace sheetline {
namespace {

// "&&" stays one "&"; a single "&" marks the accelerator and goes.
QString WithoutAmpersand(QString text) {
  // Pairs are set aside as character 1 while the single markers go, or both halves of a pair would
  // be removed as well: "R&&D &on" becomes "R&D on".
  text.replace(QLatin1String("&&"), QChar(0x1));
  text.remove(QLatin1Char('&'));
  text.replace(QChar(0x1), QLatin1Char('&'));
  return text;
}

// Takes off the two characters of each pair: "&Pau&se" gives 2 - 0 = 2 and "R&&D" gives 2 - 2 = 0.
int Markers(const QString& text) { return text.count(QLatin1Char('&')) - 2 * text.count(QLatin1String("&&")); }

// A push button whose caption marks two letters ("&Pau&se"): Qt's own interface names
// it with the second marker left in. Everything else is as Qt's: role, state, a press.
class TAccessiblePushButton : public QAccessibleWidget {
 public:
  explicit TAccessiblePushButton(QPushButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

  QString text(QAccessible::Text t) const override {
    // A name set on the widget wins and is given unchanged, ampersands included; otherwise the
    // caption serves.
    if (t == QAccessible::Name)
      return Button()->accessibleName().isEmpty() ? WithoutAmpersand(Button()->text()) : Button()->accessibleName();
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    // The base gives what holds for any widget, such as disabled or focused. What makes it a
    // button has to be added here.
    QAccessible::State state = QAccessibleWidget::state();
    state.pressed = Button()->isDown();
    state.checkable = Button()->isCheckable();
    state.checked = Button()->isChecked();
    state.defaultButton = Button()->isDefault();
    return state;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& action) override {
    if (action == pressAction() && Button()->isEnabled()) Button()->click();
  }

 private:
  // The cast holds because the constructor accepts nothing but a QPushButton. The other adapters
  // rely on theirs in the same way.
  QPushButton* Button() const { return static_cast<QPushButton*>(widget()); }
};

class TAccessibleSpeedButton : public QAccessibleWidget {
 public:
  explicit TAccessibleSpeedButton(TvSpeedButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return WithoutAmpersand(Button()->GetCaption());
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    // Only a button with a group index other than 0 is reported as checkable. Being down and being
    // held are separate: the first shows as checked, the second as pressed.
    state.checkable = Button()->GetGroupIndex() != 0;
    state.checked = Button()->GetDown();
    state.pressed = Button()->GetState() == TvSpeedButton::TState::Held;
    return state;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  // A press as the operator's: the button goes down, the group follows, the click runs.
  void doAction(const QString& action) override {
    if (action != pressAction() || !Button()->isEnabled()) return;
    // Press and release both carry the centre, a point inside the button, in local and in global
    // coordinates that agree.
    const QPointF centre = QRectF(Button()->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, Button()->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent returns only after the event was handled, so the events can live on the stack and
    // the press is complete before the release is sent.
    QCoreApplication::sendEvent(Button(), &press);
    // For a release, the left button is the one that changed, and none is still held afterwards.
    QMouseEvent release(QEvent::MouseButtonRelease, centre, Button()->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(Button(), &release);
  }

 private:
  TvSpeedButton* Button() const { return static_cast<TvSpeedButton*>(widget()); }
};

class TAccessibleLed : public QAccessibleWidget {
 public:
  explicit TAccessibleLed(TvRndLed* led) : QAccessibleWidget(led, QAccessible::Indicator) {}

  QString text(QAccessible::Text t) const override {
    // The lamp keeps its state's name as its description.
    if (t == QAccessible::Value) return Led()->accessibleDescription();
    if (t == QAccessible::Name && !Led()->objectName().isEmpty()) return Led()->objectName();
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    // Every status other than Off counts as checked; Value tells them apart by the description.
    state.checked = Led()->GetLedStatus() != TvRndLed::TLedStatus::Off;
    return state;
  }

 private:
  TvRndLed* Led() const { return static_cast<TvRndLed*>(widget()); }
};

// A number with its caption: read as text and as a value; a parameter's value can be
// set within its limits, as the keypad would.
class TAccessibleCounter : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit TAccessibleCounter(TCounter* counter) : QAccessibleWidget(counter, QAccessible::StaticText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    // With two base classes the value interface lies at another address than the object. The cast
    // has to come before the pointer becomes void*, or Qt would call through the wrong table.
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) {
      const QString caption = WithoutAmpersand(Counter()->GetCaption());
      // A counter without a caption is announced by its object name rather than by nothing.
      return caption.isEmpty() ? Counter()->objectName() : caption;
    }
    if (t == QAccessible::Value) return Counter()->GetAsString();
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    // A plain counter is always read-only; a parameter is so only while disabled, when
    // setCurrentValue ignores a new value too.
    state.readOnly = !Param() || !Counter()->isEnabled();
    return state;
  }
  // Offered only while a click handler is set. doAction checks again, as the handler may have gone
  // since the tool asked.
  QStringList actionNames() const override { return Counter()->OnClick ? QStringList{pressAction()} : QStringList{}; }
  void doAction(const QString& action) override {
    if (action == pressAction() && Counter()->OnClick && Counter()->isEnabled()) Counter()->OnClick(Counter());
  }

  QVariant currentValue() const override { return Counter()->GetValue(); }
  void setCurrentValue(const QVariant& value) override {
    // With limits of 0 and 100, a request for 250 sets 100. A value that is no number reads as 0
    // and is clamped likewise. MinValue must not exceed MaxValue, which std::clamp requires.
    if (TvParam* param = Param(); param && param->isEnabled())
      param->SetValue(std::clamp(value.toDouble(), param->MinValue, param->MaxValue));
  }
  // A plain counter has no limits to tell, which the empty QVariant says.
  QVariant maximumValue() const override { return Param() ? QVariant(Param()->MaxValue) : QVariant(); }
  QVariant minimumValue() const override { return Param() ? QVariant(Param()->MinValue) : QVariant(); }
  // The step is one unit of the last decimal: GetDesim of 2 gives 0.01, and 0 gives 1.
  QVariant minimumStepSize() const override { return std::pow(10.0, -Counter()->GetDesim()); }

 private:
  TCounter* Counter() const { return static_cast<TCounter*>(widget()); }
  // Null for a plain counter; this is how the adapter tells the two kinds apart.
  TvParam* Param() const { return qobject_cast<TvParam*>(widget()); }
};

// Qt owns the interface returned. A push button with at most one marker, such as "&Stop", falls
// through to nullptr, since Qt's own interface names it properly.
QAccessibleInterface* ComponentInterface(const QString&, QObject* object) {
  if (auto* button = qobject_cast<TvSpeedButton*>(object)) return new TAccessibleSpeedButton(button);
  if (auto* led = qobject_cast<TvRndLed*>(object)) return new TAccessibleLed(led);
  if (auto* counter = qobject_cast<TCounter*>(object)) return new TAccessibleCounter(counter);
  if (auto* push = qobject_cast<QPushButton*>(object); push && Markers(push->text()) > 1)
    return new TAccessiblePushButton(push);
  return nullptr;
}

}  // namespace

void InstallAccessibleComponents() {
  // The static's initialiser runs once however often this is called, so the factory is not
  // registered twice.
  static const bool installed = [] {
    QAccessible::installFactory(&ComponentInterface);
    return true;
  }();
  (void)installed;
}

void AnnounceStateChange(QObject* component) {
  // Does nothing while no assistive tool is listening, so components can call it at every change.
  if (!QAccessible::isActive()) return;
  QAccessible::State changed;
  // These flags name the states that may have changed, not their new values, which a tool reads
  // from the adapter's state().
  changed.checked = true;
  changed.pressed = true;
  QAccessibleStateChangeEvent event(component, changed);
  QAccessible::updateAccessibility(&event);
}

void AnnounceValueChange(QObject* component) {
  if (!QAccessible::isActive()) return;
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(component);
  // A component without a value interface has no number to announce and is passed over.
  if (!accessible || !accessible->valueInterface()) return;
  QAccessibleValueChangeEvent event(component, accessible->valueInterface()->currentValue());
  QAccessible::updateAccessibility(&event);
}

}  // namespace sheetline
