/*
 * Keeps the state of a small round lamp and paints it. UpdateStatus turns Value and Blinking into
 * a status, SetLedStatus then sets Lit or hands the lamp to the shared blink clock, and LightColor
 * picks the colour that paintEvent puts into the lamp picture. Colours changed before Loaded stay
 * in memory; after it, a real change also writes the settings entry. The clock holds plain
 * pointers, so a lamp has to leave it before it is destroyed.
 */
#include "ui/components/painted/rnd_led.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>

#include "ui/components/painted/accessible_components.h"
#include "ui/components/painted/counter.h"
#include "ui/components/painted/led_color_dialog.h"

namespace sheetline {
namespace {

// The lamp picture's key colours ($00BBGGRR): the background, which takes the parent's
// colour, and the light, which takes the lamp's colour inside the square (5,5)-(10,10).
constexpr unsigned kBackgroundKey = 0x008080;
constexpr unsigned kLightKey = 0x000080;
constexpr int kLightFirst = 5;
constexpr int kLightEnd = 10;
// A lamp cannot be seen to blink faster than this.
constexpr int kFastestBlinkMs = 20;

// The result has full alpha, as have the picture's pixels, so paintEvent can find the key colours
// with a plain comparison.
QRgb Rgb(unsigned color) { return TCounter::ColorFromNumber(color).rgb(); }

// "GENERICLED": a round light in a bevelled rim, light from the top left.
const QImage& GenericLed() {
  static const QImage picture = [] {
    QImage image(TvRndLed::kSize, TvRndLed::kSize, QImage::Format_RGB32);
    const double centre = TvRndLed::kSize / 2.0;
    for (int y = 0; y < TvRndLed::kSize; ++y)
      for (int x = 0; x < TvRndLed::kSize; ++x) {
        const double dx = x + 0.5 - centre, dy = y + 0.5 - centre;
        const double distance = std::hypot(dx, dy);
        const bool in_light = x >= kLightFirst && x < kLightEnd && y >= kLightFirst && y < kLightEnd;
        const bool light_corner = (x == kLightFirst || x == kLightEnd - 1) && (y == kLightFirst || y == kLightEnd - 1);
        QRgb pixel = Rgb(kBackgroundKey);
        if (in_light && !light_corner) {
          pixel = Rgb(kLightKey);
        } else if (distance <= 3.9) {
          pixel = qRgb(48, 48, 48);  // the socket around the light
        } else if (distance <= 6.4) {
          // The rim: bright where it faces the top left, dark toward the bottom right.
          const double facing = -(dx + dy) / (distance * std::sqrt(2.0));
          // Facing runs from 1 at the top left to -1 at the bottom right, so the gray goes from
          // 230 down to 70. The distance is above 3.9 here, so the division is never by zero.
          const int gray = static_cast<int>(150 + 80 * facing);
          pixel = qRgb(gray, gray, gray);
        } else if (distance <= 7.4) {
          pixel = qRgb(90, 90, 90);  // its edge, seen on any background
        }
        image.setPixel(x, y, pixel);
      }
    return image;
  }();
  return picture;
}

// One timer per blink rate for all lamps that blink at it: they blink together.
class TBlinkClock {
 public:
  // The rate asked for is the key, not the interval: rates 5 and 10 both tick every 20 ms but have
  // a timer each. A lamp joining a running rate waits for that timer's next tick.
  static void Join(TvRndLed* led, int rate) {
    TRate& entry = Rates()[rate];
    if (!entry.Timer) {
      entry.Timer = new QTimer;
      entry.Timer->setInterval(std::max(rate, kFastestBlinkMs));
      QObject::connect(entry.Timer, &QTimer::timeout, [rate] {
        for (TvRndLed* lamp : Rates()[rate].Leds) lamp->Toggle();
      });
      entry.Timer->start();
    }
    entry.Leds.insert(led);
  }

  static void Leave(TvRndLed* led) {
    // Every rate is searched, since SetBlinkRate has already stored the new rate when it calls
    // this. A timer goes with the last lamp of its rate.
    for (auto it = Rates().begin(); it != Rates().end();) {
      it->second.Leds.erase(led);
      if (it->second.Leds.empty()) {
        delete it->second.Timer;
        it = Rates().erase(it);
      } else {
        ++it;
      }
    }
  }

  static int Timers() { return static_cast<int>(Rates().size()); }

 private:
  struct TRate {
    QTimer* Timer = nullptr;
    std::set<TvRndLed*> Leds;
  };
  static std::map<int, TRate>& Rates() {
    static std::map<int, TRate> rates;
    return rates;
  }
};

}  // namespace

int BlinkTimers() { return TBlinkClock::Timers(); }

TvRndLed::TvRndLed(QWidget* parent) : QWidget(parent) {
  InstallAccessibleComponents();
  setFixedSize(kSize, kSize);
  setAttribute(Qt::WA_OpaquePaintEvent);
  Describe();
}

TvRndLed::~TvRndLed() { TBlinkClock::Leave(this); }

// With AutoSelectColor both indexes move together. Both real colours are then reloaded from the
// palettes, so an on or off colour set by number is replaced; the negative colour stays.
void TvRndLed::SetLedOnColor(int index) {
  LedOnColor = std::clamp(index, 0, static_cast<int>(kLedOnPalette.size()) - 1);
  if (AutoSelectColor) LedOffColor = LedOnColor;
  SetLedOnRealColor(kLedOnPalette[static_cast<std::size_t>(LedOnColor)]);
  SetLedOffRealColor(kLedOffPalette[static_cast<std::size_t>(LedOffColor)]);
}

void TvRndLed::SetLedOffColor(int index) {
  LedOffColor = std::clamp(index, 0, static_cast<int>(kLedOffPalette.size()) - 1);
  if (AutoSelectColor) LedOnColor = LedOffColor;
  SetLedOnRealColor(kLedOnPalette[static_cast<std::size_t>(LedOnColor)]);
  SetLedOffRealColor(kLedOffPalette[static_cast<std::size_t>(LedOffColor)]);
}

void TvRndLed::SetBlinkRate(int rate) {
  // Kept to 16 bits, so larger rates wrap: 70000 becomes 4464.
  const int kept = static_cast<std::uint16_t>(rate);
  if (kept == BlinkRate) return;
  BlinkRate = kept;
  if (Status != TLedStatus::Blink) return;
  TBlinkClock::Leave(this);
  TBlinkClock::Join(this, BlinkRate);
}

void TvRndLed::SetLedStatus(TLedStatus status) {
  if (status == Status) return;
  Status = status;
  // Left before any join, so the lamp is in the set of one rate at most. A lamp that starts to
  // blink keeps the light it had until the first tick.
  TBlinkClock::Leave(this);
  if (status == TLedStatus::Off) Lit = false;
  if (status == TLedStatus::On) Lit = true;
  if (status == TLedStatus::Blink) TBlinkClock::Join(this, BlinkRate);
  Describe();
  update();
}

void TvRndLed::SetValue(int value) {
  Value = value;
  UpdateStatus();
  // Going from 5 to -3 leaves the status as it was, and SetLedStatus returns early, but the light
  // changes to the negative colour; this repaint shows it.
  update();
}

void TvRndLed::SetBlinking(bool blinking) {
  Blinking = blinking;
  UpdateStatus();
}

// The sign carries Blinking: 500 blinks at 500, while -500 is steady and keeps 500 as the rate.
// Blinking has to be set first, because the next line reads it.
void TvRndLed::SetIntBlinkRate(int rate) {
  SetBlinking(rate > 0);
  SetBlinkRate(Blinking ? rate : -rate);
}

void TvRndLed::UpdateStatus() {
  if (Blinking && GetLedOn())
    SetLedStatus(TLedStatus::Blink);
  else
    SetLedStatus(GetLedOn() ? TLedStatus::On : TLedStatus::Off);
}

void TvRndLed::Toggle() {
  Lit = !Lit;
  update();
}

unsigned TvRndLed::LightColor() const {
  if (!Lit) return Colors.Off;
  return Value <= 0 ? Colors.Neg : Colors.On;
}

void TvRndLed::SetRealColor(unsigned& field, unsigned color) {
  if (field == color) return;
  field = color;
  // Before Loaded nothing is written, or colours set while the window is built would replace the
  // stored ones before they are read.
  if (WindowRead) WriteEntry();
  update();
}

TOwnIniEntry TvRndLed::Entry() const { return {IniName, IniSection, objectName()}; }

void TvRndLed::Loaded() {
  WindowRead = true;
  // Colors is filled directly, not through SetRealColor, so reading doesn't write the entry back.
  if (const std::optional<int> rate = ReadLedEntry(Entry().Read(), Colors)) SetIntBlinkRate(*rate);
  update();
}

void TvRndLed::WriteEntry() const {
  // The rate setters don't touch Colors.IntBlinkRate, so a copy gets the current rate, with the
  // sign that SetIntBlinkRate understands.
  TLedColors entry = Colors;
  entry.IntBlinkRate = GetIntBlinkRate();
  Entry().Write(LedEntryText(entry));
}

void TvRndLed::Describe() {
  static const char* const kStates[] = {"off", "on", "blinking"};
  setAccessibleName(objectName().isEmpty() ? QStringLiteral("Lamp") : objectName());
  setAccessibleDescription(kStates[static_cast<int>(Status)]);
  AnnounceStateChange(this);
}

void TvRndLed::paintEvent(QPaintEvent*) {
  const QImage& picture = GenericLed();
  // The picture is shared by all lamps and has to keep its key colours, so each paint recolours a
  // copy.
  QImage shown = picture.copy();
  const QRgb background =
      parentWidget() ? parentWidget()->palette().color(QPalette::Window).rgb() : Rgb(kBackgroundKey);
  const QRgb light = Rgb(LightColor());
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const QRgb pixel = picture.pixel(x, y);
      if (pixel == Rgb(kBackgroundKey))
        shown.setPixel(x, y, background);
      else if (pixel == Rgb(kLightKey) && x >= kLightFirst && x < kLightEnd && y >= kLightFirst && y < kLightEnd)
        shown.setPixel(x, y, light);
    }
  // A lamp given more room than its picture fills the rest: it paints all of itself.
  QPainter painter(this);
  painter.fillRect(rect(), QColor::fromRgb(background));
  painter.drawImage((width() - kSize) / 2, (height() - kSize) / 2, shown);
}

void TvRndLed::mousePressEvent(QMouseEvent* event) {
  Pressed = event->button() == Qt::LeftButton;
  QWidget::mousePressEvent(event);
}

void TvRndLed::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton && AllowEdit) {
    TFormRndLedColor dialog(this);
    dialog.EditLed(*this);
    return;
  }
  QWidget::mouseReleaseEvent(event);
  if (Pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
    OnClick(this);
  Pressed = false;
}

void TvRndLed::mouseDoubleClickEvent(QMouseEvent* event) {
  // The base handler passes the event on to mousePressEvent, which sets Pressed again, so the
  // second release of a double click runs OnClick once more, after OnDblClick.
  if (event->button() == Qt::LeftButton && OnDblClick) OnDblClick(this);
  QWidget::mouseDoubleClickEvent(event);
}

}  // namespace sheetline
