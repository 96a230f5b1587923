#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "ui/components/painted/led_colors.h"
#include "ui/components/persistence/ini_save.h"
#include "ui/components/persistence/own_ini_entry.h"

namespace sheetline {

// A small round lamp: off, on, or blinking while on, lit in its on colour, or in its
// negative colour while its value is 0 or below. Its colours and blink rate are kept
// in an ini file of its own (IniName, section IniSection, key its name); a right click
// opens the colour dialog where AllowEdit is on.
class TvRndLed : public QWidget, public TPersisting {
  Q_OBJECT
  Q_PROPERTY(bool AllowEdit MEMBER AllowEdit)
  Q_PROPERTY(bool AutoSelectColor MEMBER AutoSelectColor)
  Q_PROPERTY(int LedOnColor READ GetLedOnColor WRITE SetLedOnColor)
  Q_PROPERTY(int LedOffColor READ GetLedOffColor WRITE SetLedOffColor)
  Q_PROPERTY(int BlinkRate READ GetBlinkRate WRITE SetBlinkRate)
  Q_PROPERTY(QString IniName MEMBER IniName)
  Q_PROPERTY(QString IniSection MEMBER IniSection)
  Q_PROPERTY(bool LedOn READ GetLedOn WRITE SetLedOn)
  Q_PROPERTY(int Value READ GetValue WRITE SetValue)
  Q_PROPERTY(bool Blinking READ GetBlinking WRITE SetBlinking)
  Q_PROPERTY(int IntBlinkRate READ GetIntBlinkRate WRITE SetIntBlinkRate)

 public:
  enum class TLedStatus { Off, On, Blink };
  static constexpr int kSize = 15;

  explicit TvRndLed(QWidget* parent = nullptr);
  ~TvRndLed() override;

  int GetLedOnColor() const { return LedOnColor; }
  void SetLedOnColor(int index);
  int GetLedOffColor() const { return LedOffColor; }
  void SetLedOffColor(int index);
  unsigned GetLedOnRealColor() const { return Colors.On; }
  void SetLedOnRealColor(unsigned color) { SetRealColor(Colors.On, color); }
  unsigned GetLedOffRealColor() const { return Colors.Off; }
  void SetLedOffRealColor(unsigned color) { SetRealColor(Colors.Off, color); }
  unsigned GetLedNegRealColor() const { return Colors.Neg; }
  void SetLedNegRealColor(unsigned color) { SetRealColor(Colors.Neg, color); }
  int GetBlinkRate() const { return BlinkRate; }
  void SetBlinkRate(int rate);
  TLedStatus GetLedStatus() const { return Status; }
  void SetLedStatus(TLedStatus status);
  bool GetLedOn() const { return Value != 0; }
  void SetLedOn(bool on) { SetValue(on ? 1 : 0); }
  int GetValue() const { return Value; }
  void SetValue(int value);
  bool GetBlinking() const { return Blinking; }
  void SetBlinking(bool blinking);
  // The blink rate when blinking, minus it when steady.
  int GetIntBlinkRate() const { return Blinking ? BlinkRate : -BlinkRate; }
  void SetIntBlinkRate(int rate);

  // Lit at this moment (a blinking lamp goes on and off).
  bool IsLit() const { return Lit; }
  // The colour the light shows now.
  unsigned LightColor() const;

  // The window has been read: the settings entry is taken.
  void Loaded() override;
  // Where its colours and rate are kept.
  TOwnIniEntry Entry() const;

  bool AllowEdit = true;
  bool AutoSelectColor = true;
  QString IniName;
  QString IniSection = QStringLiteral("Leds");
  // The colour dialog tells its lamps apart by it.
  int Tag = 0;
  std::function<void(TvRndLed* sender)> OnClick;
  std::function<void(TvRndLed* sender)> OnDblClick;

  // The blink clock's tick.
  void Toggle();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void UpdateStatus();
  void SetRealColor(unsigned& field, unsigned color);
  void WriteEntry() const;
  void Describe();

  TLedColors Colors;
  int LedOnColor = 1;
  int LedOffColor = 1;
  int BlinkRate = 1000;
  TLedStatus Status = TLedStatus::Off;
  int Value = 0;
  bool Blinking = false;
  bool Lit = false;
  bool WindowRead = false;
  bool Pressed = false;
};

// How many blink timers run: one for each rate that lamps blink at.
int BlinkTimers();

}  // namespace sheetline
