/*
 * Checks the number keypad at two levels: the calculator by itself, fed one key at a time, and the
 * modal dialog, worked with keyboard and mouse events. The calculator tests compare the entry
 * text, the computed value and the range marks after a key. AskNumber blocks until its dialog
 * closes, so the dialog tests queue a zero timer first, and its callback finds the open dialog as
 * the active modal widget, works it and closes it. The decimal and group signs are a setting
 * shared between tests, so a test that changes them has to put them back.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include "core/util/number_locale.h"
#include "core/util/number_text.h"
#include "ui/components/painted/counter.h"
#include "ui/components/painted/keypad_calculator.h"
#include "ui/components/painted/keypad_dialog.h"

namespace sheetline {
namespace {

// One key or click and what the keypad shows after it.
struct Step {
  // A digit, an operator sign or one of the names Press knows, such as "orig" or "ctrl+right
  // Over".
  std::string Key;
  std::string Text;
  // The value the keypad would answer with now, which can differ from the text: "5x" expects 0 and
  // "10/0" expects 10.
  double Outcome;
  // The three marks default to an entry within its limits, so only steps that leave the range
  // spell them out.
  bool Ok = true;
  bool Over = false;
  bool Under = false;
};

// One keypad with its limits and the keys pressed on it in turn. The steps build on each other, so
// taking one out changes what the later ones must expect.
struct Case {
  std::string Name;
  double Value;
  int Decimals;
  double Low, High;
  // A selected entry is replaced by the first digit typed: 12.0 followed by "3" gives "3", not
  // "12.03".
  bool InitiallySelected;
  std::string InitialText;
  std::vector<Step> Steps;
};

// Turns a key name from the tables into the matching calculator call. Names longer than one
// character are matched before the fallback, which takes a single character as an operator.
void Press(TKeypadCalculator& keypad, const std::string& key) {
  if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') return keypad.Number(key[0] - '0');
  if (key == ".") return keypad.Decimal();
  if (key == "+/-") return keypad.ChangeSign();
  if (key == "=") return keypad.CalcResult();
  if (key == "<=") return keypad.BS();
  if (key == "orig") return keypad.InitOrig();
  if (key == "up") return keypad.Spin(1);
  if (key == "down") return keypad.Spin(-1);
  if (key == "click 100") return keypad.SetStrVal("100");
  if (key == "click 0") return keypad.SetStrVal("0");
  if (key == "ctrl+right Over") return keypad.DropHigh();
  if (key == "ctrl+right Under") return keypad.DropLow();
  // A misspelt key name fails here, but ASSERT leaves only this function; the caller goes on and
  // compares a keypad that got no key.
  ASSERT_EQ(key.size(), 1u) << key;
  keypad.Oper(key[0]);
}

TEST(Keypad, KeySequences) {
  // An operator first works out what stands before it, so 2+3x4 goes through "5x" to 20, not 14.
  // An operator still lacking its right side counts as if 0 followed: "2+" gives 2, "5x" gives 0.
  // The first backspace on a selected entry only ends the selection, hence "12.5" twice in a row.
  const Case cases[] = {
      {"typing replaces the caller's value",
       12,
       1,
       0,
       100,
       true,
       "12.0",
       {{"3", "3", 3}, {".", "3.", 3}, {"5", "3.5", 3.5}}},
      {"left to right",
       0,
       0,
       0,
       100,
       true,
       "0",
       {{"2", "2", 2}, {"+", "2+", 2}, {"3", "2+3", 5}, {"x", "5x", 0}, {"4", "5x4", 20}, {"=", "20", 20}}},
      {"dividing by zero keeps the left value",
       0,
       0,
       0,
       100,
       true,
       "0",
       {{"1", "1", 1}, {"0", "10", 10}, {"/", "10/", 10}, {"0", "10/0", 10}, {"=", "10", 10}}},
      {"a seventh decimal is ignored",
       0,
       2,
       -10,
       10,
       true,
       "0.00",
       {{"1", "1", 1},
        {".", "1.", 1},
        {"1", "1.1", 1.1},
        {"2", "1.12", 1.12},
        {"3", "1.123", 1.123},
        {"4", "1.1234", 1.1234},
        {"5", "1.12345", 1.12345},
        {"6", "1.123456", 1.123456},
        {"7", "1.123456", 1.123456}}},
      {"backspace to empty",
       12.5,
       1,
       0,
       100,
       true,
       "12.5",
       {{"<=", "12.5", 12.5}, {"<=", "12.", 12}, {"<=", "12", 12}, {"<=", "1", 1}, {"<=", "", 0}, {"<=", "", 0}}},
      // A whole number turns editable without a point; 12.5 keeps its decimal.
      {"a lone minus",
       5,
       0,
       -100,
       100,
       true,
       "5",
       {{"<=", "5", 5}, {"<=", "", 0}, {"+/-", "-", 0}, {"3", "-3", -3}, {"<=", "-", 0}}},
      {"minus on an empty entry subtracts",
       5,
       0,
       -100,
       100,
       true,
       "5",
       {{"<=", "5", 5}, {"<=", "", 0}, {"-", "0-", 0}, {"4", "0-4", -4}, {"<=", "0-", 0}, {"<=", "0", 0}}},
      {"over and under",
       50,
       0,
       0,
       100,
       true,
       "50",
       {{"1", "1", 1},
        {"5", "15", 15},
        {"0", "150", 150, false, true},
        {"=", "150", 150, false, true},
        {"click 100", "100", 100},
        {"+/-", "-100", -100, false, false, true},
        {"click 0", "0", 0},
        {"up", "1", 1},
        {"down", "0", 0},
        {"down", "-1", -1, false, false, true},
        {"ctrl+right Under", "-1", -1},
        {"orig", "50", 50}}},
      {"ctrl+right click lifts the high limit",
       50,
       0,
       0,
       100,
       true,
       "50",
       {{"2", "2", 2}, {"0", "20", 20}, {"0", "200", 200, false, true}, {"ctrl+right Over", "200", 200}}},
  };
  for (const Case& c : cases) {
    TKeypadCalculator keypad(c.Value, c.Decimals, c.Low, c.High);
    EXPECT_EQ(keypad.View().EditText, c.InitialText) << c.Name;
    EXPECT_EQ(keypad.View().Selected, c.InitiallySelected) << c.Name;
    for (std::size_t i = 0; i < c.Steps.size(); ++i) {
      const Step& step = c.Steps[i];
      Press(keypad, step.Key);
      const TKeypadCalculator::TView view = keypad.View();
      const std::string where = c.Name + ", step " + std::to_string(i + 1) + " (" + step.Key + ")";
      EXPECT_EQ(view.EditText, step.Text) << where;
      // Compared with a tolerance of a few units in the last place, since values such as 1.123456
      // have no exact binary form.
      EXPECT_DOUBLE_EQ(keypad.Outcome().CurrentValue(), step.Outcome) << where;
      EXPECT_EQ(view.OkVisible, step.Ok) << where;
      EXPECT_EQ(view.OverVisible, step.Over) << where;
      EXPECT_EQ(view.UnderVisible, step.Under) << where;
    }
  }
}

TEST(Keypad, DecimalCommaLocale) {
  SetNumberLocale({',', ' '});
  TKeypadCalculator keypad(1234.5, 1, 0, 100000);
  EXPECT_EQ(keypad.View().EditText, "1 234,5");
  keypad.Number(7);
  keypad.Decimal();
  EXPECT_EQ(keypad.View().EditText, "7,");
  // The blank is the group sign here, so the text reads as 100000.
  keypad.SetStrVal("100 000");
  EXPECT_EQ(keypad.Outcome().CurrentValue(), 100000);
  // The same keypad now reads the comma as a group sign, so the setting is looked up at use. It
  // also restores the point that the dialog test expects in "12.0".
  SetNumberLocale({'.', ','});
  keypad.SetStrVal("100,000");  // a grouped limit is read whole
  EXPECT_EQ(keypad.Outcome().CurrentValue(), 100000);
}

// The dialog shows the calculator: the keyboard and the marks work as on the keypad.
// The entry shows the whole of what is typed at every limit the station asks with: a
// step's number (-100000..100000 with the decimals of its command), a parameter of a
// window, a line of a large file; the caller's value is whole too, and the headline
// names what is asked with its limits.
TEST(Keypad, TheWholeValueAtEveryLimit) {
  struct Limits {
    int Decimals;
    double Low, High;
  };
  const Limits limits[] = {{4, -100000, 100000}, {3, -100000, 100000}, {2, -100000, 100000},
                           {1, -100000, 100000}, {0, -100000, 100000}, {1, 0, 100000},
                           {0, 0, 9999999}};
  // What each question gets typed after it opens: nothing, six decimals, a sum.
  const char* typed[] = {"", ".123456", "x-88888.8=", "+99999.99999"};
  // Seven sets of limits, both ends of each and four key strings make 56 questions.
  for (const Limits& l : limits)
    for (const double value : {l.Low, l.High})
      for (const char* keys : typed) {
        const std::string where = std::to_string(l.Decimals) + " decimals, value " + std::to_string(value) + ", " + keys;
        // Capturing by reference holds because AskNumber runs the callback before the loop
        // variables go out of scope.
        QTimer::singleShot(0, [&] {
          auto& dialog = *qobject_cast<TFormNumerot*>(QApplication::activeModalWidget());
          QTest::keyClicks(&dialog, keys);
          // Lets pending layout and paint events run before widths are measured.
          QApplication::processEvents();
          EXPECT_TRUE(dialog.EntryShownWhole()) << where << ": " << dialog.EditLuku->text().toStdString();
          EXPECT_GE(dialog.CounterOrig->width(),
                    dialog.CounterOrig->fontMetrics().horizontalAdvance(
                        QString::fromStdString(FormatDisplayNumber(l.Decimals, value))))
              << where;
          EXPECT_TRUE(dialog.LabelPrompt->text().startsWith("Sheets?\nFrom ")) << where;
          // Out of range, the keypad says why OK is not there.
          EXPECT_EQ(dialog.LabelWhy->isVisible(), !dialog.ButtonOK->isVisible()) << where;
          // Without this the dialog would stay open and AskNumber would not return.
          dialog.reject();
        });
        // AskNumber takes a variable it can write its answer to, and the loop value is const.
        double asked = value;
        AskNumber("Sheets?", asked, l.Decimals, l.Low, l.High);
      }
}

TEST(Keypad, DialogAnswersWithTheKeyboardAndMarks) {
  // The keypad as each question shows it.
  std::vector<TFormNumerot*> shown;
  // Notes the dialog behind each question, so the end of the test can compare them.
  const auto keypad = [&shown]() -> TFormNumerot& {
    shown.push_back(qobject_cast<TFormNumerot*>(QApplication::activeModalWidget()));
    return *shown.back();
  };
  double value = 12;
  QTimer::singleShot(0, [&keypad] {
    TFormNumerot& dialog = keypad();
    EXPECT_EQ(dialog.windowTitle(), "Input");
    EXPECT_EQ(dialog.EditLuku->text(), "12.0");
    QTest::keyClicks(&dialog, "150");
    EXPECT_TRUE(dialog.ErrorOver->isVisible());
    EXPECT_FALSE(dialog.ButtonOK->isVisible());
    QTest::keyClick(&dialog, Qt::Key_Return);  // refused while out of range
    EXPECT_TRUE(dialog.isVisible());
    QTest::mouseClick(dialog.ErrorOver, Qt::RightButton, Qt::ControlModifier);
    EXPECT_TRUE(dialog.ButtonOK->isVisible());
    // Takes 150 back to 15; the comma typed next is accepted as the decimal sign although the
    // entry shows a point.
    QTest::keyClick(&dialog, Qt::Key_Backspace);
    QTest::keyClicks(&dialog, ",5");
    EXPECT_EQ(dialog.EditLuku->text(), "15.5");
    QTest::keyClick(&dialog, Qt::Key_Return);
  });
  ASSERT_TRUE(AskNumber("Speed", value, 1, 0, 100));
  EXPECT_EQ(value, 15.5);
  EXPECT_EQ(shown.back()->LabelPrompt->text(), "Speed\nFrom 0.0 to 100.0");

  QTimer::singleShot(0, [&keypad] {
    TFormNumerot& dialog = keypad();
    QTest::keyClicks(&dialog, "7");
    QTest::mouseClick(dialog.ButtonCancel, Qt::LeftButton);
  });
  EXPECT_FALSE(AskNumber("Speed", value, 1, 0, 100));
  // Cancel leaves the caller's 15.5 untouched although 7 was typed.
  EXPECT_EQ(value, 15.5);

  QTimer::singleShot(0, [&keypad] {
    TFormNumerot& dialog = keypad();
    QTest::keyClicks(&dialog, "42");
    // A password question masks each typed character, while the answer is still 42.
    EXPECT_EQ(dialog.EditLuku->text(), "**");
    QTest::mouseClick(dialog.ButtonOK, Qt::LeftButton);
  });
  EXPECT_TRUE(AskNumber("Code", value, 0, 0, 100, /*password=*/true));
  EXPECT_EQ(value, 42);
  // Also proves that each of the three callbacks ran exactly once.
  EXPECT_EQ(shown, std::vector<TFormNumerot*>(3, shown.front()));  // made once, used again
}

}  // namespace
}  // namespace sheetline
