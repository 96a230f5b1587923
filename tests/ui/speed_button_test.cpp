#include "ui/components/painted/speed_button.h"

#include <gtest/gtest.h>

#include <QTest>

#include "support/scripted_dialogs.h"
#include "support/settings_workplace.h"
#include "ui/components/painted/speed_button_layout.h"
#include "ui/components/persistence/ini_save.h"

namespace sheetline {
namespace {

using test::FileText;
using test::TSettingsWorkplace;
using test::WriteText;

TEST(SpeedButtonLayout, MarginAndSpacing) {
  using L = TButtonLayout;
  struct Case {
    int Width, Height, GlyphWidth, TextWidth;
    L Layout;
    int Margin, Spacing;
    TButtonPlaces Expected;
  } cases[] = {
      // A content of 100 x 60, a picture of 20 x 10 and a caption of 30 x 8.
      {100, 60, 20, 30, L::GlyphLeft, -1, 4, {{23, 25}, {47, 26}}},
      {100, 60, 20, 30, L::GlyphLeft, -1, -1, {{16, 25}, {52, 26}}},
      {100, 60, 20, 30, L::GlyphLeft, 5, -1, {{5, 25}, {47, 26}}},
      {100, 60, 20, 30, L::GlyphRight, 5, 4, {{75, 25}, {41, 26}}},
      {100, 60, 20, 30, L::GlyphTop, -1, 4, {{40, 19}, {35, 33}}},
      {100, 60, 20, 30, L::GlyphBottom, 2, -1, {{40, 48}, {35, 20}}},
      // No caption: no spacing either.
      {100, 60, 20, 0, L::GlyphLeft, -1, 4, {{40, 25}, {60, 30}}},
      // Too narrow: thirds of a negative length truncate toward zero.
      {40, 60, 20, 30, L::GlyphLeft, -1, -1, {{-3, 25}, {14, 26}}},
  };
  for (const Case& c : cases) {
    const int text_height = c.TextWidth ? 8 : 0;
    EXPECT_EQ(PlaceGlyphAndCaption(c.Width, c.Height, c.GlyphWidth, 10, c.TextWidth, text_height, c.Layout, c.Margin,
                                   c.Spacing),
              c.Expected)
        << c.Width << " " << static_cast<int>(c.Layout) << " " << c.Margin << " " << c.Spacing;
  }
}

TEST(SpeedButtonLayout, DownRules) {
  struct Case {
    int Group;
    bool AllowAllUp, Down, Value, Changes;
  } cases[] = {
      {0, true, false, true, false},                                  // a push button is never down
      {2, false, false, true, true}, {2, false, true, false, false},  // released only by another
      {2, true, true, false, true},  {2, true, true, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DownChanges(c.Group, c.AllowAllUp, c.Down, c.Value), c.Changes)
        << c.Group << c.AllowAllUp << c.Down << c.Value;
}

// Two toggles of a group that allows all up: the first holds; the second releases it;
// the second again releases itself. Without AllowAllUp a held button stays held.
TEST(SpeedButton, GroupRules) {
  QWidget panel;
  TvSpeedButton first(&panel), second(&panel), other(&panel);
  first.SetGroupIndex(2);
  second.SetGroupIndex(2);
  other.SetGroupIndex(3);
  first.SetAllowAllUp(true);
  EXPECT_TRUE(second.GetAllowAllUp());
  EXPECT_FALSE(other.GetAllowAllUp());
  int clicks = 0;
  second.OnClick = [&](TvSpeedButton*) { ++clicks; };
  QTest::mouseClick(&first, Qt::LeftButton);
  EXPECT_TRUE(first.GetDown());
  EXPECT_EQ(first.GetState(), TvSpeedButton::TState::Held);
  QTest::mouseClick(&second, Qt::LeftButton);
  EXPECT_FALSE(first.GetDown());
  EXPECT_TRUE(second.GetDown());
  QTest::mouseClick(&second, Qt::LeftButton);
  EXPECT_FALSE(second.GetDown());
  EXPECT_EQ(clicks, 2);
  second.SetAllowAllUp(false);
  EXPECT_FALSE(first.GetAllowAllUp());
  first.SetDown(true);
  QTest::mouseClick(&first, Qt::LeftButton);
  EXPECT_TRUE(first.GetDown());
  EXPECT_EQ(first.GetState(), TvSpeedButton::TState::Held);
  TvSpeedButton push(&panel);
  push.SetDown(true);
  EXPECT_FALSE(push.GetDown());
}

// The default strip's lower-left colour is transparent: the parent's colour shows there,
// and never the key colour.
TEST(SpeedButton, DefaultPictureIsTransparentWhereItsKeyColourIs) {
  QWidget panel;
  panel.setAutoFillBackground(true);
  panel.setPalette(QPalette(QColor(10, 200, 30)));
  TvSpeedButton button(&panel);
  const QImage shown = button.grab().toImage();
  EXPECT_EQ(button.GetBitFileName(), "NAPITS");
  // 80 x 80; the content is inset by 1 and the 71 x 73 picture centred in it: at (4, 3).
  EXPECT_EQ(shown.pixelColor(4, 3), QColor(10, 200, 30));
  EXPECT_NE(shown.pixelColor(4 + 35, 3 + 8), QColor(10, 200, 30));
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) ASSERT_NE(shown.pixelColor(x, y), QColor(255, 0, 255)) << x << "," << y;
  button.setEnabled(false);  // disabled: no picture
  const QImage disabled = button.grab().toImage();
  EXPECT_EQ(disabled.pixelColor(4 + 35, 3 + 8), QColor(10, 200, 30));
}

// The picture is remembered in section "Buttons" of its ini file; one that can't be
// loaded is reported and the old one kept; Ctrl + right click picks a file with AllowEdit.
TEST(SpeedButton, PictureFileRememberedAndChosen) {
  TSettingsWorkplace place;
  test::TCollectedMessages messages;
  WriteText(place.WorkFile("panel.ini"), "");
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(Qt::yellow);
  const QString file = QString::fromStdString(place.WorkFile("knife.png"));
  ASSERT_TRUE(picture.save(file));
  WriteText(place.WorkFile("not-a-picture.bmp"), "text");

  QWidget panel;
  TvSpeedButton button(&panel);
  button.setObjectName("ButtonKnife");
  button.IniName = "panel";
  button.Loaded();
  button.SetBitFileName(file);
  EXPECT_EQ(FileText(place.WorkFile("panel.ini")), "[Buttons]\nButtonKnife=" + file.toStdString() + "\n");
  for (const char* bad : {"missing.png", "not-a-picture.bmp", "NOSUCHRESOURCE"}) {
    messages.Messages.clear();
    button.SetBitFileName(bad);
    EXPECT_EQ(button.GetBitFileName(), file) << bad;
    ASSERT_EQ(messages.Messages.size(), 1u) << bad;
    EXPECT_EQ(
        messages.Messages[0].rfind(std::string("Button ButtonKnife: the picture ") + bad + " can't be loaded: ", 0), 0u)
        << messages.Messages[0];
  }

  QWidget next_panel;  // the next start
  TvSpeedButton next(&next_panel);
  next.setObjectName("ButtonKnife");
  next.IniName = "panel";
  WindowLoaded(&next_panel);
  EXPECT_EQ(next.GetBitFileName(), file);

  int asked = 0;
  next.ChoosePictureFile = [&](const QString& current, const QString&) {
    ++asked;
    EXPECT_EQ(current.toStdString(), "NAPITS");
    return QString::fromStdString(place.WorkFile("knife.png"));
  };
  QTest::mouseClick(&next, Qt::RightButton, Qt::ControlModifier);
  EXPECT_EQ(asked, 0);  // AllowEdit is off
  next.AllowEdit = true;
  next.SetBitFileName("NAPITS");
  QTest::mouseClick(&next, Qt::RightButton, Qt::ControlModifier);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(next.GetBitFileName(), file);
}

}  // namespace
}  // namespace sheetline
