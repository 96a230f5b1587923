#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <memory>

#include "support/settings_workplace.h"
#include "ui/components/painted/led_color_choice.h"
#include "ui/components/painted/led_color_dialog.h"
#include "ui/components/painted/led_colors.h"
#include "ui/components/painted/rnd_led.h"
#include "ui/components/persistence/ini_save.h"

namespace sheetline {
namespace {

using test::FileText;
using test::TSettingsWorkplace;
using test::WriteText;

TEST(LedEntry, WrittenExactlyAndReadFieldByField) {
  EXPECT_EQ(LedEntryText({-1000, 0x0000FF, 0x000080, 0x000000}), "-1000,$0000FF,$000080,$000000");
  EXPECT_EQ(LedEntryText({300, 0xABCDEF, 0x1, 0xFFFFFF}), "300,$ABCDEF,$000001,$FFFFFF");
  struct Case {
    std::string Text;
    std::optional<int> Rate;
    TLedColors Colors;  // starting from on 1, off 2, neg 3
  } cases[] = {
      {"-1000,$0000FF,$000080,$000000", -1000, {0, 0x0000FF, 0x000080, 0x000000}},
      {"300,$00FF00", 300, {0, 0x00FF00, 2, 3}},
      {"fast,$zz,$00FFFF,", std::nullopt, {0, 1, 0x00FFFF, 3}},
      {"", std::nullopt, {0, 1, 2, 3}},
      {"-1000,,,255", -1000, {0, 1, 2, 255}},
  };
  for (const Case& c : cases) {
    TLedColors colors{0, 1, 2, 3};
    EXPECT_EQ(ReadLedEntry(c.Text, colors), c.Rate) << c.Text;
    EXPECT_EQ(LedEntryText(colors), LedEntryText(c.Colors)) << c.Text;
  }
}

TEST(RndLed, StatesFollowValueAndBlinkRate) {
  QWidget window;
  TvRndLed led(&window);
  EXPECT_EQ(led.size(), QSize(15, 15));
  led.resize(40, 40);
  EXPECT_EQ(led.size(), QSize(15, 15));
  led.SetIntBlinkRate(-1000);  // steady
  EXPECT_EQ(led.GetBlinkRate(), 1000);
  EXPECT_FALSE(led.GetBlinking());
  led.SetIntBlinkRate(300);  // an unlit lamp does not blink
  EXPECT_EQ(led.GetLedStatus(), TvRndLed::TLedStatus::Off);
  EXPECT_EQ(led.GetIntBlinkRate(), 300);
  led.SetValue(2);
  EXPECT_EQ(led.GetLedStatus(), TvRndLed::TLedStatus::Blink);
  EXPECT_EQ(led.accessibleDescription(), "blinking");
  const bool lit = led.IsLit();
  EXPECT_TRUE(QTest::qWaitFor([&] { return led.IsLit() != lit; }, 2000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return led.IsLit() == lit; }, 2000));
  led.SetBlinking(false);
  EXPECT_EQ(led.GetLedStatus(), TvRndLed::TLedStatus::On);
  EXPECT_TRUE(led.IsLit());
  EXPECT_EQ(led.LightColor(), led.GetLedOnRealColor());
  led.SetValue(-1);
  EXPECT_EQ(led.LightColor(), led.GetLedNegRealColor());
  led.SetLedOn(false);
  EXPECT_EQ(led.LightColor(), led.GetLedOffRealColor());
}

// A lamp given more room than its picture (the lamp rows give it 20 px) paints all of
// it: the strip beside the picture is the window's, never black or what was there before.
TEST(RndLed, ALargerLampPaintsItsWholeRoom) {
  QWidget window;
  window.setAutoFillBackground(true);
  TvRndLed led(&window);
  led.setFixedSize(20, 20);
  window.resize(40, 40);
  window.show();
  const QImage shown = led.grab().toImage();
  const QRgb background = window.palette().color(QPalette::Window).rgb();
  for (const QPoint corner : {QPoint(0, 0), QPoint(19, 0), QPoint(0, 19), QPoint(19, 19)})
    EXPECT_EQ(shown.pixel(corner), background) << corner.x() << "," << corner.y();
}

TEST(RndLed, PaletteIndexesAndAutoSelect) {
  TvRndLed led;
  led.SetLedOnColor(2);  // lcLime
  EXPECT_EQ(led.GetLedOffColor(), 2);
  EXPECT_EQ(led.GetLedOnRealColor(), 0x00FF00u);
  EXPECT_EQ(led.GetLedOffRealColor(), 0x008000u);
  led.AutoSelectColor = false;
  led.SetLedOffColor(7);
  EXPECT_EQ(led.GetLedOnColor(), 2);
  EXPECT_EQ(led.GetLedOffRealColor(), 0x808080u);
}

// All lamps of a rate blink on one timer; a timer goes with its last lamp.
TEST(RndLed, OneBlinkTimerPerRate) {
  ASSERT_EQ(BlinkTimers(), 0);
  {
    std::vector<std::unique_ptr<TvRndLed>> leds;
    for (const int rate : {300, 300, 300, 500}) {
      leds.push_back(std::make_unique<TvRndLed>());
      leds.back()->SetIntBlinkRate(rate);
      leds.back()->SetLedOn(true);
    }
    EXPECT_EQ(BlinkTimers(), 2);
    leds.back()->SetBlinkRate(300);
    EXPECT_EQ(BlinkTimers(), 1);
  }
  EXPECT_EQ(BlinkTimers(), 0);
}

// The entry lives in the lamp's own ini file; colours set while the window is read are
// not written, later changes are; "-" neither reads nor writes.
TEST(RndLed, SettingsEntryInItsOwnFile) {
  TSettingsWorkplace place;
  WriteText(place.WorkFile("panel.ini"), "[Leds]\nLedPressure=300,$00FF00,bad\n");
  QWidget window;
  TvRndLed led(&window);
  led.setObjectName("LedPressure");
  led.IniName = "panel";
  led.SetLedNegRealColor(0x0000FF);
  EXPECT_EQ(FileText(place.WorkFile("panel.ini")), "[Leds]\nLedPressure=300,$00FF00,bad\n");
  WindowLoaded(&window);
  EXPECT_EQ(led.GetIntBlinkRate(), 300);
  EXPECT_EQ(led.GetLedOnRealColor(), 0x00FF00u);
  EXPECT_EQ(led.GetLedOffRealColor(), 0x000080u);  // the bad field keeps the default
  led.SetLedNegRealColor(0x123456);
  EXPECT_NE(FileText(place.WorkFile("panel.ini")).find("LedPressure=300,$00FF00,$000080,$123456"), std::string::npos);

  TvRndLed none(&window);
  none.setObjectName("LedPressure");
  none.IniName = "-";
  none.Loaded();
  EXPECT_EQ(none.GetIntBlinkRate(), -1000);
  none.SetLedOnRealColor(0x111111);
  EXPECT_EQ(none.Entry().File(), "");
}

TEST(LedColorChoice, WhatEachClickChooses) {
  TLedColorChoice choice({-1000, 0x0000FF, 0x000080, 0x000000});
  EXPECT_EQ(choice.Selected, TLedColorChoice::kPreview);
  choice.PickPalette(2, 1);  // the preview selected: on and off of that column
  EXPECT_EQ(choice.Preview.On, 0x00FF00u);
  EXPECT_EQ(choice.Preview.Off, 0x008000u);
  choice.Select(TLedColorChoice::kNeg);
  EXPECT_EQ(choice.PreviewValue, -1);
  choice.PickPalette(3, 0);  // the negative sample takes the colour shown: row 0 is on
  EXPECT_EQ(choice.Preview.Neg, 0x00FFFFu);
  choice.Select(TLedColorChoice::kOff);
  EXPECT_EQ(choice.PreviewValue, -1);  // the off sample leaves the preview as it is
  choice.PickPalette(4, 1);
  EXPECT_EQ(choice.Preview.Off, 0x800000u);
  EXPECT_EQ(choice.SampleColor(TLedColorChoice::kOff), 0x800000u);
  choice.SetRateText("250");
  EXPECT_EQ(choice.Preview.IntBlinkRate, 250);
  choice.SetRateText("fast");
  EXPECT_EQ(choice.Preview.IntBlinkRate, 0);
}

// A right click opens the dialog where editing is allowed; OK gives the lamp the
// choice, and saves it.
TEST(RndLed, RightClickEditsTheColours) {
  TSettingsWorkplace place;
  WriteText(place.WorkFile("panel.ini"), "");  // else the file beside the program is taken
  QWidget window;
  TvRndLed led(&window);
  led.setObjectName("LedLevel");
  led.IniName = "panel";
  led.Loaded();
  led.AllowEdit = false;
  QTest::mouseClick(&led, Qt::RightButton);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  led.AllowEdit = true;
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TFormRndLedColor*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    shown = true;
    EXPECT_EQ(dialog->windowTitle(), "Led Color");
    EXPECT_NE(dialog->findChild<TvRndLed*>("vRndLedPalette102"), nullptr);
    dialog->findChild<QLineEdit*>("EditRate")->setText("400");
    QTest::mouseClick(dialog->findChild<TvRndLed*>("vRndLedPalette2"), Qt::LeftButton);
    dialog->accept();
  });
  QTest::mouseClick(&led, Qt::RightButton);
  EXPECT_TRUE(shown);
  EXPECT_EQ(led.GetIntBlinkRate(), 400);
  EXPECT_EQ(led.GetLedOnRealColor(), 0x00FF00u);
  EXPECT_EQ(FileText(place.WorkFile("panel.ini")), "[Leds]\nLedLevel=400,$00FF00,$008000,$000000\n");
}

// A double click on a sample opens the colour chooser with the sample's colour; the
// colour chosen there is the sample's and the preview's.
TEST(RndLed, TheColourChooserSetsASample) {
  TvRndLed target;
  target.IniName = "-";
  TFormRndLedColor dialog;
  dialog.Prepare(target);
  dialog.show();
  QColor offered;
  QTimer::singleShot(0, [&] {
    auto* chooser = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(chooser, nullptr);
    offered = chooser->currentColor();
    chooser->setCurrentColor(QColor(1, 2, 3));
    chooser->accept();
  });
  QTest::mouseDClick(dialog.findChild<TvRndLed*>("vRndLedNeg"), Qt::LeftButton);
  EXPECT_EQ(offered, QColor(0, 0, 0));
  EXPECT_EQ(dialog.Choice().Selected, TLedColorChoice::kNeg);
  EXPECT_EQ(dialog.Choice().Preview.Neg, 0x030201u);
  EXPECT_EQ(dialog.findChild<TvRndLed*>("vRndLedNeg")->LightColor(), 0x030201u);
}

}  // namespace
}  // namespace sheetline
