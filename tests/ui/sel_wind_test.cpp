#include "ui/panels/sel_wind.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "support/settings_workplace.h"
#include "ui/components/windows/app_windows.h"

namespace sheetline {
namespace {

TEST(WindowList, WhatTheSelectorLists) {
  const std::vector<TListedWindow> windows = {
      {.Caption = "Main", .Visible = true},      {.Caption = "Select Window", .Visible = true, .IsSelector = true},
      {.Caption = "Counters", .Visible = false}, {.Caption = "Locked", .Visible = true, .Enabled = false},
      {.Caption = "Main", .Visible = false},
  };
  EXPECT_EQ(ListedCaptions(windows, false), (std::vector<std::string>{"Main"}));
  EXPECT_EQ(ListedCaptions(windows, true), (std::vector<std::string>{"Main", "Counters", "Main"}));
  // A closed one-use dialog has nothing left to bring up, even with "&All"; an open one is listed.
  const std::vector<TListedWindow> dialogs = {{.Caption = "Give formula", .Visible = false, .OneUse = true},
                                              {.Caption = "Input", .Visible = true, .OneUse = true}};
  EXPECT_EQ(ListedCaptions(dialogs, true), (std::vector<std::string>{"Input"}));
  EXPECT_EQ(FindByCaption(windows, "Main"), 0);  // the first of two
  EXPECT_EQ(FindByCaption(windows, "main"), -1);
  const std::pair<int, int> rows[][2] = {{{2, 5}, {2, 0}}, {{4, 4}, {3, 0}}, {{0, 0}, {-1, 0}}, {{-1, 3}, {2, 0}}};
  for (const auto& row : rows) EXPECT_EQ(RowAfterClose(row[0].first, row[0].second), row[1].first);
}

// Three of the station's windows, one hidden, and the main window.
class SelWind : public testing::Test {
 protected:
  void SetUp() override {
    for (auto& [window, caption] :
         {std::pair{&Main, "Simulator"}, {&First, "Input/Output"}, {&Hidden, "Counters"}, {&Last, "Creasing"}}) {
      window->setWindowTitle(caption);
      AddAppWindow(window);
    }
    for (QWidget* shown : {&Main, &First, &Last}) shown->show();
    Selector = std::make_unique<TFormSelWind>(&Main);
    Selector->show();
  }
  // The selector goes while the windows it was built on still stand.
  void TearDown() override { Selector.reset(); }

  // What the list shows of the windows made here: windows other tests of this process
  // keep for later (the keypad) are listed too.
  QStringList Listed() const {
    static const QStringList kOurs = {"Simulator", "Input/Output", "Counters", "Creasing", "Debug Cut", "Errors"};
    QStringList captions;
    for (int i = 0; i < Selector->ListBoxWindows->count(); ++i)
      if (kOurs.contains(Selector->ListBoxWindows->item(i)->text()))
        captions.append(Selector->ListBoxWindows->item(i)->text());
    return captions;
  }

  test::TSettingsWorkplace Place;
  QWidget Main, First, Hidden, Last;
  std::unique_ptr<TFormSelWind> Selector;
};

TEST_F(SelWind, ListsShownWindowsAndAllOfThemOnDemand) {
  EXPECT_EQ(Selector->windowTitle(), "Select Window");
  EXPECT_EQ(Listed(), (QStringList{"Simulator", "Input/Output", "Creasing"}));
  Selector->CheckBoxAll->click();
  EXPECT_EQ(Listed(), (QStringList{"Simulator", "Input/Output", "Counters", "Creasing"}));
  // "S&how" brings a hidden one up.
  Selector->ListBoxWindows->setCurrentRow(2);
  Selector->ButtonShow->click();
  EXPECT_TRUE(Hidden.isVisible());
}

// Windows nobody registered are listed too (a debugger, the error log), after the
// station's own; "&All" refreshes the list however it is switched.
TEST_F(SelWind, ListsEveryWindowHoweverAllIsSwitched) {
  QWidget errors, debugger;
  errors.setWindowTitle("Errors");
  debugger.setWindowTitle("Debug Cut");
  debugger.show();
  QMenu menu("Popup");
  menu.setTitle("Popup");
  // These windows came after the list was filled, so it is filled again. "Errors" was never shown
  // and stays out until "&All" is on.
  Selector->FillList();
  EXPECT_EQ(Listed(), (QStringList{"Simulator", "Input/Output", "Creasing", "Debug Cut"}));
  const QStringList all = {"Simulator", "Input/Output", "Counters", "Creasing", "Debug Cut", "Errors"};
  // Three ways to switch follow: an accessibility action, the Space key and setChecked. The last
  // emits no clicked signal, so the list has to follow the change of state.
  QAccessibleInterface* box = QAccessible::queryAccessibleInterface(Selector->CheckBoxAll);
  ASSERT_TRUE(box && box->actionInterface());
  box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  ASSERT_TRUE(Selector->CheckBoxAll->isChecked());
  EXPECT_EQ(Listed(), all);
  Selector->CheckBoxAll->setFocus();
  QTest::keyClick(Selector->CheckBoxAll, Qt::Key_Space);
  ASSERT_FALSE(Selector->CheckBoxAll->isChecked());
  EXPECT_EQ(Listed(), (QStringList{"Simulator", "Input/Output", "Creasing", "Debug Cut"}));
  Selector->CheckBoxAll->setChecked(true);
  EXPECT_EQ(Listed(), all);
  // Found by its caption, as the selector finds every window.
  EXPECT_EQ(FindFormByCaption("Errors"), &errors);
  EXPECT_FALSE(Listed().contains("Popup"));
}

TEST_F(SelWind, CloseTakesTheWindowAwayAndSelectsTheNewLast) {
  Selector->ListBoxWindows->setCurrentRow(2);
  Selector->ButtonClose->click();
  EXPECT_FALSE(Last.isVisible());
  EXPECT_EQ(Listed(), (QStringList{"Simulator", "Input/Output"}));
  // Row 2 is gone and two windows are left, so the selection falls to row 1, as RowAfterClose(2,
  // 2) gives.
  EXPECT_EQ(Selector->ListBoxWindows->currentRow(), 1);
  // The main window stays; the list only refreshes.
  Selector->ListBoxWindows->setCurrentRow(0);
  Selector->ButtonClose->click();
  EXPECT_TRUE(Main.isVisible());
  EXPECT_EQ(Selector->ListBoxWindows->currentRow(), 0);
}

TEST_F(SelWind, WithShowOnAClickBringsTheWindowUpAndOKCloses) {
  First.hide();
  // "&All" keeps the window just hidden in the list, at row 1, so that it can be clicked.
  Selector->CheckBoxAll->click();
  Selector->CheckBoxShow->setChecked(true);
  const QListWidgetItem* item = Selector->ListBoxWindows->item(1);
  ASSERT_EQ(item->text(), "Input/Output");
  QTest::mouseClick(Selector->ListBoxWindows->viewport(), Qt::LeftButton, {},
                    Selector->ListBoxWindows->visualItemRect(item).center());
  EXPECT_TRUE(First.isVisible());
  EXPECT_TRUE(Selector->isVisible());
  Selector->ButtonOK->click();
  EXPECT_FALSE(Selector->isVisible());
  EXPECT_EQ(Selector->result(), QDialog::Accepted);
}

}  // namespace
}  // namespace sheetline
