/*
 * Checks how painted controls and window bounds are kept in the settings: a test names its
 * widgets, lets WindowLoaded bring the stored texts in, changes values and reads the settings back
 * with Stored. Object names decide section and key, so they are set before anything is loaded or
 * saved. Tests that write settings make a TSettingsWorkplace first. The rest covers properties
 * reached by name, number texts in the locale, and the keypad, answered by a queued timer.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "core/settings/ini_read_order.h"
#include "core/util/number_locale.h"
#include "support/scripted_dialogs.h"
#include "support/settings_workplace.h"
#include "ui/components/painted/check_box_ini.h"
#include "ui/components/painted/counter.h"
#include "ui/components/painted/keypad_dialog.h"
#include "ui/components/painted/vparam.h"
#include "ui/components/persistence/property_access.h"
#include "ui/components/persistence/save_pos.h"

namespace sheetline {
namespace {

using test::FileText;
using test::TSettingsWorkplace;

// What the settings hold for the key, or "absent".
std::string Stored(const std::string& section, const std::string& key, const std::string& order = "U") {
  return ReadSetting(order, section, key, "absent");
}

// The window becomes the Qt parent and deletes the component, so the pointer is good only while
// the window lives. The name comes after construction; section, key and caption are worked out
// from it.
template <class TComponent>
TComponent* Make(QWidget* window, const QString& name) {
  auto* component = new TComponent(window);
  component->setObjectName(name);
  return component;
}

TEST(PersistedProperties, ReachedByExactName) {
  QWidget window;
  auto* counter = Make<TCounter>(&window, "CounterSpeed");
  counter->SetDesim(1);
  counter->SetValue(2.5);
  EXPECT_EQ(ReadTextProperty(counter, "AsString"), "2.5");
  // Letter case counts, and an unknown name, a property that isn't text and a null object all read
  // as an empty text rather than failing.
  EXPECT_EQ(ReadTextProperty(counter, "asstring"), "");
  EXPECT_EQ(ReadTextProperty(counter, "Value"), "");  // not a text property
  EXPECT_EQ(ReadTextProperty(nullptr, "AsString"), "");
  // The counter displays one decimal, yet 3.25 arrives whole: decimals shape the displayed text
  // and don't round the value.
  EXPECT_TRUE(WriteTextProperty(counter, "AsIniString", "3.25"));
  EXPECT_EQ(counter->GetValue(), 3.25);
  EXPECT_FALSE(WriteTextProperty(counter, "Nothing", "1"));
  EXPECT_EQ(ReadObjectProperty(counter, "Ini"), counter->GetIni());
  EXPECT_EQ(ReadObjectProperty(counter, "Check"), nullptr);
}

TEST(IniSave, KeysAndSectionsFollowTheNames) {
  QWidget window;
  window.setObjectName("FormProg");
  // A leading Param, Counter, vCheckBox or CheckBoxIni is dropped from the key, so
  // ParamTimerPeriod gives TimerPeriod. Counter alone and Counter1Speed stay whole, and so does
  // CBAutoClose. CheckBoxIniNested sits in an unnamed child widget and still gets its section from
  // FormProg.
  struct Case {
    QObject* Component;
    QString Order, Section, Key;
  } cases[] = {
      {Make<TvParam>(&window, "ParamTimerPeriod"), "", "FormProg-Params", "TimerPeriod"},
      {Make<TCounter>(&window, "CounterSpeed"), "", "FormProg-Params", "Speed"},
      {Make<TCounter>(&window, "Counter1Speed"), "", "FormProg-Params", "Counter1Speed"},
      {Make<TCounter>(&window, "Counter"), "", "FormProg-Params", "Counter"},
      {Make<TCheckBoxIni>(&window, "CBAutoClose"), "", "FormProg-Params", "CBAutoClose"},
      {Make<TvCheckBox>(&window, "vCheckBoxLoop"), "", "FormProg-Params", "Loop"},
      {Make<TCheckBoxIni>(new QWidget(&window), "CheckBoxIniNested"), "", "FormProg-Params", "Nested"},
  };
  for (const Case& c : cases) {
    const TIniSave* binder = IniSaveOf(c.Component);
    ASSERT_NE(binder, nullptr) << c.Component->objectName().toStdString();
    EXPECT_EQ(binder->EffectiveOrder(), c.Order);
    EXPECT_EQ(binder->EffectiveSection(), c.Section);
    EXPECT_EQ(binder->EffectiveKey(), c.Key) << c.Component->objectName().toStdString();
  }
  auto* save_pos = new TSavePos(&window);
  save_pos->setObjectName("SavePos1");
  save_pos->Loaded();
  EXPECT_EQ(save_pos->GetIni()->EffectiveSection(), "Pos");
  EXPECT_EQ(save_pos->GetIni()->EffectiveKey(), "FormProg");
  TCounter orphan;
  EXPECT_EQ(orphan.GetIni()->EffectiveSection(), "");
  orphan.GetIni()->IniName = "-";
  EXPECT_EQ(orphan.GetIni()->EffectiveOrder(), "-");
}

TEST(IniSave, LoadsOnceAndSavesOnDestroy) {
  TSettingsWorkplace place;
  WriteSetting("U", "FormCreasing-Params", "Limit", "7.50");
  auto window = std::make_unique<QWidget>();
  window->setObjectName("FormCreasing");
  auto* limit = Make<TvParam>(window.get(), "ParamLimit");
  auto* never = Make<TCounter>(window.get(), "CounterNever");
  // A section of "-" keeps this counter out of the settings, even when the window is destroyed.
  never->GetIni()->IniSection = "-";
  std::vector<double> changes;
  limit->AfterChange = [&](TCounter*, double& value) {
    changes.push_back(value);
    value = -1;  // changing the copy changes nothing
  };
  limit->SetDesim(2);  // from the form: the change path runs, nothing is written
  WindowLoaded(window.get());
  EXPECT_EQ(limit->GetValue(), 7.5);
  // SetDesim ran the change path with the value still 0, and loading then brought 7.5.
  EXPECT_EQ(changes, (std::vector<double>{0, 7.5}));
  WindowLoaded(window.get());  // only once
  EXPECT_EQ(changes.size(), 2u);
  limit->SetValue(8);  // AutoSave is off: not written now
  never->SetValue(3);
  EXPECT_EQ(Stored("FormCreasing-Params", "Limit"), "7.50");
  window.reset();
  EXPECT_EQ(Stored("FormCreasing-Params", "Limit"), "8.00");
  EXPECT_EQ(Stored("FormCreasing-Params", "Never"), "absent");
}

TEST(CheckBoxIni, StatesAndSaves) {
  TSettingsWorkplace place;
  WriteSetting("U", "FormMain-Params", "CBAutoClose", "2");
  auto window = std::make_unique<QWidget>();
  window->setObjectName("FormMain");
  auto* box = Make<TCheckBoxIni>(window.get(), "CBAutoClose");
  auto* manual = Make<TCheckBoxIni>(window.get(), "CBManual");
  // This kind of box saves at once unless told otherwise, the opposite of the counters, whose
  // AutoSave starts off.
  manual->GetIni()->AutoSave = false;
  int clicks = 0;
  box->OnClick = [&](TCheckBoxIni*) { ++clicks; };
  WindowLoaded(window.get());
  EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);  // grayed although not tristate by design
  // Bringing in the stored 2 counts as one click, so OnClick also runs on loading.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Stored("FormMain-Params", "CBAutoClose"), "2");
  // Texts are limited to the states 0 to 2: 7 becomes 2, -3 becomes 0, and the blanks around 1 are
  // ignored. The limited number is what reaches the settings, so 7 is stored as 2.
  struct Case {
    QString Text, Expected;
  } cases[] = {{"0", "0"}, {"1", "1"}, {"2", "2"}, {"7", "2"}, {"-3", "0"}, {"x", "0"}, {" 1 ", "1"}};
  for (const Case& c : cases) {
    box->SetAsString(c.Text);
    EXPECT_EQ(box->GetAsString(), c.Expected) << c.Text.toStdString();
    EXPECT_EQ(Stored("FormMain-Params", "CBAutoClose"), c.Expected.toStdString()) << c.Text.toStdString();
  }
  box->setCheckState(Qt::Unchecked);  // by program: written at once
  EXPECT_EQ(Stored("FormMain-Params", "CBAutoClose"), "0");
  manual->setChecked(true);
  EXPECT_EQ(Stored("FormMain-Params", "CBManual"), "absent");
  SaveAllIniSaves(window.get());
  EXPECT_EQ(Stored("FormMain-Params", "CBManual"), "1");
}

TEST(CheckBoxIni, CaptionFollowsTheName) {
  QWidget window;
  auto* box = new TCheckBoxIni(&window);
  box->setObjectName("CheckBoxIni1");
  EXPECT_EQ(box->text(), "1");
  box->setObjectName("CheckBoxIni2");
  EXPECT_EQ(box->text(), "2");
  auto* other = new TCheckBoxIni(&window);
  other->setObjectName("CBAutoClose");
  EXPECT_EQ(other->text(), "CBAutoClose");
  auto* counter = new TCounter(&window);
  counter->setObjectName("CounterSpeed");
  EXPECT_EQ(counter->GetCaption(), "Speed");
  counter->setObjectName("CounterFeed");
  EXPECT_EQ(counter->GetCaption(), "Feed");
}

TEST(SavePos, BoundsComeBackOnScreen) {
  TSettingsWorkplace place;
  const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  // A window wholly off the screen is brought back along the axis that is out. A left edge equal
  // to the screen's width becomes 0. With left -500 and width 400 the right edge is at -100, so
  // left becomes 0; with left -300 it is at 100, part of the window shows, and -300 stays.
  struct Case {
    QString Stored;
    bool NoPos, NoSize;
    QRect Expected;
  } cases[] = {
      {"10,20,300,200", false, false, {10, 20, 300, 200}},
      {QString("%1,20,300,200").arg(screen.width()), false, false, {0, 20, 300, 200}},
      {QString("10,%1,300,200").arg(screen.height()), false, false, {10, 0, 300, 200}},
      {"-500,20,400,200", false, false, {0, 20, 400, 200}},
      {"-300,20,400,200", false, false, {-300, 20, 400, 200}},
      {"10,20,300,200", false, true, {10, 20, 640, 480}},
      {"10,20,300,200", true, false, {50, 60, 300, 200}},
      {"15,x", false, false, {15, 60, 640, 480}},
  };
  for (const Case& c : cases) {
    WriteSetting("U", "Pos", "FormTest", c.Stored.toStdString());
    QWidget window;
    window.setObjectName("FormTest");
    // These bounds show through wherever nothing is restored: NoSize keeps 640 by 480, NoPos keeps
    // 50, 60, and for "15,x" only the left edge is taken, leaving 60, 640 and 480.
    window.setGeometry(50, 60, 640, 480);
    auto* saver = new TSavePos(&window);
    saver->NoPos = c.NoPos;
    saver->NoSize = c.NoSize;
    saver->Enabled = false;  // restores, never writes
    WindowLoaded(&window);
    EXPECT_EQ(QRect(window.x(), window.y(), window.width(), window.height()), c.Expected) << c.Stored.toStdString();
  }
  // The last row's text is untouched although its window was destroyed, which for an enabled saver
  // writes the bounds.
  EXPECT_EQ(Stored("Pos", "FormTest"), "15,x");
  {
    QWidget window;
    window.setObjectName("FormTest");
    new TSavePos(&window);
    WindowLoaded(&window);
    window.setGeometry(70, 80, 320, 240);
  }
  EXPECT_EQ(Stored("Pos", "FormTest"), "70,80,320,240");
}

TEST(Counter, DisplaysInTheLocaleAndStoresWithAPoint) {
  // The pair is the decimal sign and the thousands sign. It belongs to the whole program and not
  // to one counter. Displayed and typed texts use it; the stored text has a point and no grouping.
  SetNumberLocale({',', ' '});
  TCounter counter;
  counter.SetDesim(1);
  counter.SetValue(1234.5);
  EXPECT_EQ(counter.GetAsString(), "1 234,5");
  EXPECT_EQ(counter.GetAsIniString(), "1234.5");
  counter.SetIniDesim(2);
  // The stored text gets the display's one decimal plus two more, three in all.
  EXPECT_EQ(counter.GetAsIniString(), "1234.500");
  counter.SetAsString("2 000,25");
  EXPECT_EQ(counter.GetValue(), 2000.25);
  counter.SetAsString("nonsense");
  EXPECT_EQ(counter.GetValue(), 0);
  SetNumberLocale({'.', ','});
  counter.SetDesim(-1);
  counter.SetValue(0.000001);
  EXPECT_EQ(counter.GetAsString(), "1E-6");
  counter.SetValue(-2.7);
  // Cut toward zero, not rounded: rounding would give -3.
  EXPECT_EQ(counter.GetAsInteger(), -2);
  int changes = 0;
  counter.AfterChange = [&](TCounter*, double&) { ++changes; };
  counter.SetDesim(2);  // the value is the same, the change path runs all the same
  EXPECT_EQ(changes, 1);
  counter.AddToValue(1);
  EXPECT_DOUBLE_EQ(counter.GetValue(), -1.7);
}

// The keypad as it is shown.
TFormNumerot& ShownKeypad() { return *qobject_cast<TFormNumerot*>(QApplication::activeModalWidget()); }

// The keypad answers what the test types; the prompt it showed goes into `prompt`.
void AnswerKeypad(const QString& keys, bool confirm, QString* prompt = nullptr) {
  // AskValue blocks in the keypad's own event loop, so the answer is queued beforehand and runs
  // once that loop turns. The keys are copied because this function has returned by then; the
  // prompt's target must outlive the wait.
  QTimer::singleShot(0, [keys, confirm, prompt] {
    TFormNumerot& keypad = ShownKeypad();
    if (prompt) *prompt = keypad.LabelPrompt->text();
    QTest::keyClicks(&keypad, keys);
    if (confirm)
      QTest::mouseClick(keypad.ButtonOK, Qt::LeftButton);
    else
      QTest::mouseClick(keypad.ButtonCancel, Qt::LeftButton);
  });
}

TEST(vParam, AskValueRunsItsEvents) {
  TSettingsWorkplace place;
  auto window = std::make_unique<QWidget>();
  window->setObjectName("FormProg");
  auto* param = Make<TvParam>(window.get(), "ParamTimerPeriod");
  param->MaxValue = 100;
  WindowLoaded(window.get());
  param->SetCaption("");
  EXPECT_EQ(param->Question(), "ParamTimerPeriod");
  param->SetCaption("Period");
  EXPECT_EQ(param->Question(), "Period");
  param->Prompt = "Timer period";

  std::vector<std::string> events;
  // AskValue goes through BeforeAsk, the keypad, AfterAsk and AfterSet. BeforeAsk can change the
  // number or call the question off, and AfterAsk can refuse the answer, here 13. AfterSet runs
  // once the value is set, so its false only becomes AskValue's result: 42 stays set and stored.
  param->BeforeAsk = [&](TvParam*, double& value) {
    events.push_back("before");
    value = 5;
    return true;
  };
  param->AfterAsk = [&](TvParam*, double& value) {
    events.push_back("after " + std::to_string(static_cast<int>(value)));
    return value != 13;
  };
  param->AfterSet = [&](TvParam*, double&) {
    events.push_back("set");
    return false;
  };
  QString prompt;
  AnswerKeypad("42", true, &prompt);
  EXPECT_FALSE(param->AskValue());  // AfterSet's answer
  // The first key replaces the 5 put in by BeforeAsk; appended, the keys would give 542.
  EXPECT_EQ(param->GetValue(), 42);
  EXPECT_EQ(prompt, "Timer period\nFrom 0 to 100");
  EXPECT_EQ(Stored("FormProg-Params", "TimerPeriod"), "42");  // entered: written at once
  EXPECT_EQ(events, (std::vector<std::string>{"before", "after 42", "set"}));

  AnswerKeypad("13", true);
  EXPECT_FALSE(param->AskValue());  // AfterAsk refused
  EXPECT_EQ(param->GetValue(), 42);
  AnswerKeypad("7", false);
  EXPECT_FALSE(param->AskValue());  // cancelled
  EXPECT_EQ(param->GetValue(), 42);
  param->BeforeAsk = [](TvParam*, double&) { return false; };
  // No answer is queued: BeforeAsk's refusal must come before the keypad opens, or the call would
  // wait for one.
  EXPECT_FALSE(param->AskValue());

  // A click asks too.
  param->BeforeAsk = nullptr;
  param->AfterSet = nullptr;
  AnswerKeypad("9", true);
  QTest::mouseClick(param, Qt::LeftButton);
  EXPECT_EQ(param->GetValue(), 9);
  EXPECT_EQ(Stored("FormProg-Params", "TimerPeriod"), "9");
}

TEST(IniSave, RestoreAndSaveAll) {
  TSettingsWorkplace place;
  WriteSetting("U", "FormIO-Params", "Speed", "10");
  WriteSetting("U", "FormIO-Params", "Feed", "20");
  WriteSetting("U", "FormIO-Params", "CBLoop", "1");
  QWidget window;
  window.setObjectName("FormIO");
  auto* speed = Make<TCounter>(&window, "CounterSpeed");
  auto* feed = Make<TCounter>(&window, "CounterFeed");
  // Ways of saving side by side: Speed only when asked or at the window's end, Feed and CBLoop at
  // each change, and Hidden not at all.
  feed->GetIni()->AutoSave = true;
  auto* loop = Make<TCheckBoxIni>(&window, "CBLoop");
  auto* hidden = Make<TCounter>(&window, "CounterHidden");
  hidden->GetIni()->IniName = "-";
  WindowLoaded(&window);
  speed->SetValue(11);
  feed->SetValue(21);
  loop->setChecked(false);
  hidden->SetValue(5);
  EXPECT_EQ(Stored("FormIO-Params", "Speed"), "10");
  EXPECT_EQ(Stored("FormIO-Params", "Feed"), "21");
  EXPECT_EQ(Stored("FormIO-Params", "CBLoop"), "0");
  // Back to what each last loaded or saved: the values that save themselves saved theirs.
  RestoreAllIniSaves(&window);
  EXPECT_EQ(speed->GetValue(), 10);
  EXPECT_EQ(feed->GetValue(), 21);
  EXPECT_FALSE(loop->isChecked());
  EXPECT_EQ(hidden->GetValue(), 0);
  speed->SetValue(12);
  hidden->SetValue(6);
  // An order of "-" makes the whole call write nothing, so Speed's 12 has to wait for the next
  // save.
  SaveAllIniSaves(&window, "-");
  EXPECT_EQ(Stored("FormIO-Params", "Speed"), "10");
  EXPECT_EQ(Stored("FormIO-Params", "Hidden"), "absent");
  SaveAllIniSaves(&window);
  EXPECT_EQ(Stored("FormIO-Params", "Speed"), "12");
  EXPECT_EQ(Stored("FormIO-Params", "Hidden"), "absent");
}

}  // namespace
}  // namespace sheetline
