#include "ui/components/language/language.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/platform/text_translation.h"
#include "core/settings/ini_read_order.h"
#include "support/settings_workplace.h"
#include "support/test_machine.h"
#include "ui/components/language/translator.h"
#include "ui/components/painted/keypad_dialog.h"
#include "ui/components/painted/vparam.h"
#include "ui/io/io_bit_box.h"
#include "ui/io/io_window.h"

namespace sheetline {
namespace {

// A window as the station makes them: a caption, a hint, a title, a restricted
// component and a text set while it runs.
struct TSampleWindow {
  TSampleWindow() {
    Close = new QPushButton("&Close", &Window);
    Close->setToolTip("Save the program to the disk");
    Bits = new QWidget(&Window);
    Bits->setObjectName("PanelBits");
    Bit = new QLabel("Counters", Bits);
    Simu = new QPushButton(&Window);
    SetTranslatedText(Simu, "Set simu");
    SetTranslatedTitle(&Window, "Logic Programs", " - demo.prg");
  }
  QWidget Window;
  QPushButton* Close;
  QWidget* Bits;
  QLabel* Bit;
  QPushButton* Simu;
};

TEST(Language, SwitchingTranslatesEveryWindowAtOnceAndBack) {
  test::TSettingsWorkplace place;
  TLanguage language;
  ASSERT_EQ(TLanguage::Available().size(), 2u);  // the texts as written, and German
  EXPECT_EQ(TLanguage::Available()[1].Name, "Deutsch");
  TSampleWindow sample;
  new TvTranslator(&sample.Window, {"PanelBits"});
  bool translated_again = false;
  TSampleWindow shown_later;
  shown_later.Window.show();  // the station's windows without a translator of their own get one

  ASSERT_TRUE(language.Switch("de"));
  EXPECT_EQ(sample.Window.windowTitle(), "Logik-Programme - demo.prg");  // the file's name as it is
  for (TSampleWindow* window : {&sample, &shown_later}) {
    EXPECT_EQ(window->Close->text(), "S&chließen");
    EXPECT_EQ(window->Close->toolTip(), "Das Programm auf die Platte speichern");
    EXPECT_EQ(window->Simu->text(), "Simu an");
  }
  EXPECT_EQ(sample.Bit->text(), "Counters");  // restricted, with what it holds
  EXPECT_EQ(shown_later.Bit->text(), "Zähler");
  EXPECT_EQ(TranslateText("Sheet in"), "Bogen da");  // the core's texts too
  EXPECT_EQ(TranslateText("no such text"), "no such text");
  SetTranslatedText(sample.Simu, "Clear simu");  // set while German is shown
  EXPECT_EQ(sample.Simu->text(), "Simu aus");
  sample.Close->setText("&Stop");  // set as written: a new source
  TvTranslator::Of(&sample.Window)->OnAfterTranslate = [&] { translated_again = true; };

  EXPECT_FALSE(language.Switch("xx"));  // no such translation: nothing changes
  EXPECT_EQ(language.Current(), "de");
  ASSERT_TRUE(language.Switch(""));
  EXPECT_TRUE(translated_again);
  EXPECT_EQ(sample.Window.windowTitle(), "Logic Programs - demo.prg");
  EXPECT_EQ(sample.Close->text(), "&Stop");
  EXPECT_EQ(sample.Simu->text(), "Clear simu");
  EXPECT_EQ(shown_later.Bit->text(), "Counters");
  EXPECT_EQ(TranslateText("Sheet in"), "Sheet in");
}

// Until the operator chooses, the station speaks the desktop's language when it can;
// a choice made, English too, wins from then on.
TEST(Language, TheDesktopsLanguageUntilTheOperatorChooses) {
  const std::pair<QStringList, QString> desktops[] = {
      {{"de-DE", "en-US"}, "de"},
      {{"de-AT"}, "de"},
      {{"fr-FR", "de-CH"}, "de"},
      {{"en-GB", "de-DE"}, ""},
      {{"fr-FR"}, ""},
      {{}, ""},
      {{"C"}, ""},
      {{"DE"}, "de"},
  };
  for (const auto& [desktop, code] : desktops)
    EXPECT_EQ(TLanguage::ForDesktop(desktop), code) << desktop.join(',').toStdString();
  test::TSettingsWorkplace place;
  {
    TLanguage language({"de-DE"});
    EXPECT_EQ(language.Current(), "de");
    ASSERT_TRUE(language.Switch(""));
  }
  TLanguage language({"de-DE"});
  EXPECT_EQ(language.Current(), "");
}

// A standard bit name follows the language both ways, also when the names were read in
// another; a language made inside another leaves the outer one whole when it goes.
TEST(Language, BitNamesFollowTheLanguageAndAnInnerLanguageLeavesTheOuter) {
  test::TSettingsWorkplace place;
  test::WriteText(place.WorkFile("posnames.txt"), "Start\nSheet in\n");
  test::WriteText(place.WorkFile("ionames.txt"), "0 Start\r\n1 Sheet in\r\n2 Own name\r\n");
  TLanguage outer;
  ASSERT_TRUE(outer.Switch("de"));
  {
    TLanguage inner;
    ASSERT_TRUE(inner.Switch(""));
  }
  EXPECT_EQ(Language(), &outer);
  EXPECT_EQ(TranslateText("Sheet in"), "Bogen da");
  TIoBits bits(test::Card(), place.WorkFile("ionames.txt"), place.WorkFile("posnames.txt"));
  TFormIO io(bits, test::Machine().Counters());
  io.show();
  EXPECT_EQ(io.BitBox(1)->text(), "1 Bogen da");
  ASSERT_TRUE(outer.Switch(""));
  EXPECT_EQ(io.BitBox(1)->text(), "1 Sheet in");
  EXPECT_EQ(io.BitBox(2)->text(), "2 Own name");
  ASSERT_TRUE(outer.Switch("de"));
  EXPECT_EQ(io.BitBox(1)->text(), "1 Bogen da");
  EXPECT_EQ(io.BitBox(2)->text(), "2 Own name");  // a free name is the operator's
}

// A caption longer than its place in another language widens the number's component
// by what it lacks, so that nothing of it is cut; back in English it is as designed.
TEST(Language, ALongerCaptionMakesRoom) {
  test::TSettingsWorkplace place;
  TLanguage language;
  QWidget window;
  auto* layout = new QHBoxLayout(&window);
  auto* limit = new TvParam(&window);
  limit->SetCaption("Error limit");
  limit->SetLabelWidth(70);
  limit->setMinimumSize(150, 24);
  layout->addWidget(limit);
  window.show();
  QLabel* label = limit->findChild<QLabel*>();
  const int label_width = label->width(), value_width = limit->width() - label->width();
  ASSERT_TRUE(language.Switch("de"));
  QApplication::processEvents();
  EXPECT_EQ(limit->GetCaption(), "Fehlergrenze");
  EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance("Fehlergrenze"));
  EXPECT_GT(label->width(), label_width);
  EXPECT_EQ(limit->width() - label->width(), value_width);
  ASSERT_TRUE(language.Switch(""));
  QApplication::processEvents();
  EXPECT_EQ(label->width(), label_width);
  EXPECT_EQ(limit->minimumWidth(), 150);
}

TEST(Language, TheChoiceIsKeptAndAWindowMadeLaterComesInIt) {
  test::TSettingsWorkplace place;
  {
    TLanguage language;
    ASSERT_TRUE(language.Switch("de"));
  }
  EXPECT_EQ(ReadSetting("", "Language", "Language", ""), "de");
  TLanguage language;
  EXPECT_EQ(language.Current(), "de");
  QWidget window;
  window.setWindowTitle("Select Window");
  new TvTranslator(&window);
  EXPECT_EQ(window.windowTitle(), "Fenster wählen");
}

// The keypad in German: its title is what is typed ("Eingabe", not a signal input),
// its headline what is asked and its limits, its reason for no "OK" and its keys.
TEST(Language, TheKeypadAsksInTheOperatorsLanguage) {
  test::TSettingsWorkplace place;
  TLanguage language;
  ASSERT_TRUE(language.Switch("de"));
  QTimer::singleShot(0, [] {
    auto& keypad = *qobject_cast<TFormNumerot*>(QApplication::activeModalWidget());
    EXPECT_EQ(keypad.windowTitle(), "Eingabe");
    EXPECT_EQ(keypad.LabelPrompt->text(), "Zu welcher Zeile gehen?\nVon 1 bis 8");
    QTest::keyClicks(&keypad, "9");
    EXPECT_EQ(keypad.LabelWhy->text(), "Über dem Höchstwert: OK nimmt nur einen Wert innerhalb der Grenzen");
    EXPECT_EQ(keypad.ButtonCancel->text(), "Abbruch");
    EXPECT_GE(keypad.ButtonCancel->width(), keypad.ButtonCancel->fontMetrics().horizontalAdvance("Abbruch") + 16);
    keypad.reject();
  });
  double line = 3;
  AskNumber("Which line to go?", line, 0, 1, 8);
  ASSERT_TRUE(language.Switch(""));
}

}  // namespace
}  // namespace sheetline
