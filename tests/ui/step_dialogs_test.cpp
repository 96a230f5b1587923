/*
 * Opens each dialog that asks for a step's values and checks what comes back to the caller. A
 * fixture holds a small program text, from which the dialogs fill their lists of names. WhenShown
 * is given the operator's part first, as a lambda and whether to accept; the Ask call after it
 * opens the dialog, and its result and the caller's variables are then checked. Where a dialog is
 * refused, those variables must keep their values.
 */
#include "ui/dialogs/step_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "core/engine/model/all_steps.h"
#include "core/engine/steps/post_msgs.h"
#include "core/station/command_table.h"
#include "support/test_machine.h"
#include "ui/components/painted/vparam.h"
#include "ui/dialog_helpers.h"

namespace sheetline {
namespace {

using test::Items;
using test::WhenShown;

// The names the dialogs should offer come from this text: the programs Press and Cut and the
// labels Begin and Again. Changing it changes the lists expected below.
class StepDialogs : public testing::Test {
 protected:
  void SetUp() override {
    Steps.LoadFromText("Program: Press start Begin, 10\nLabel: Begin\n  Pause:\nProgram: Cut, 5\nLabel: Again\n");
  }
  TAllSteps Steps{test::Machine().Commands()};
};

// The same edits are made twice, once accepted and once refused. Accepted, Press, Begin and 10
// become Feed, an empty start and 250; refused, all three stay.
TEST_F(StepDialogs, ProgramDialog) {
  for (const bool ok : {true, false}) {
    std::string name = "Press", start = "Begin";
    double interval = 10;
    WhenShown<TFormAskProg>(ok, [](TFormAskProg& d) {
      EXPECT_EQ(d.windowTitle(), "Give the program information");
      EXPECT_EQ(d.EditProg->text(), "Press");
      EXPECT_EQ(Items(*d.EditId),
                (QStringList{"", "Again", "Begin", "Cut", "Pause", "Press", "Repeat", "Run", "Start"}));
      // The two buttons write into the start entry: one puts in "Pause", the other empties it,
      // which is why the accepted start is empty.
      d.findChild<QPushButton*>("ButtonPause")->click();
      EXPECT_EQ(d.EditId->currentText(), "Pause");
      d.findChild<QPushButton*>("ButtonRun")->click();
      EXPECT_EQ(d.EditId->currentText(), "");
      d.EditProg->setText("Feed");
      d.vParamInterval->SetValue(250);
    });
    EXPECT_EQ(AskProgram(&Steps, name, start, interval), ok);
    EXPECT_EQ(name, ok ? "Feed" : "Press");
    EXPECT_EQ(start, ok ? "" : "Begin");
    EXPECT_EQ(interval, ok ? 250 : 10);
  }
}

// The level entry is there for a block comment only.
TEST_F(StepDialogs, LabelDialog) {
  std::string text = "Begin";
  WhenShown<TFormAskLabel>(true, [](TFormAskLabel& d) {
    EXPECT_TRUE(d.ParamLevel->isHidden());
    d.EditId->setText("Start2");
  });
  // A null level pointer is what hides the level entry; the calls below pass one and get the
  // entry.
  EXPECT_TRUE(AskLabel("Give name for the label", text, nullptr));
  EXPECT_EQ(text, "Start2");
  int level = 2;
  WhenShown<TFormAskLabel>(true, [](TFormAskLabel& d) {
    EXPECT_FALSE(d.ParamLevel->isHidden());
    EXPECT_EQ(d.ParamLevel->GetValue(), 2);
    d.ParamLevel->SetValue(3);
  });
  EXPECT_TRUE(AskLabel("Block comment", text, &level));
  EXPECT_EQ(level, 3);
  WhenShown<TFormAskLabel>(false, [](TFormAskLabel& d) { d.EditId->setText("lost"); });
  EXPECT_FALSE(AskLabel("Block comment", text, &level));
  EXPECT_EQ(text, "Start2");
}

TEST_F(StepDialogs, TargetDialog) {
  // The program starts out empty, and the empty first entry of EditProg stands for that; the list
  // of targets has no such entry.
  std::string target = "Begin", program;
  WhenShown<TFormAskGoto>(true, [](TFormAskGoto& d) {
    EXPECT_EQ(Items(*d.EditID), (QStringList{"Again", "Begin", "Cut", "Pause", "Press", "Repeat", "Run", "Start"}));
    EXPECT_EQ(Items(*d.EditProg), (QStringList{"", "Cut", "Press"}));
    d.EditID->setEditText("Again");
    d.EditProg->setEditText("Cut");
  });
  EXPECT_TRUE(AskTarget("Where to go", &Steps, target, program));
  EXPECT_EQ(target, "Again");
  EXPECT_EQ(program, "Cut");
}

// With no entry selected the message stays; W and L are cut to whole numbers.
TEST_F(StepDialogs, PostDialog) {
  TPostMsgs posts;
  posts.RegisterPostMsg(90, 0x500, "TestCut", nullptr);
  posts.RegisterPostMsg(91, 0x501, "TestPress", nullptr);
  int id = 90;
  std::uint16_t w = 1;
  std::int32_t l = 2;
  WhenShown<TFormAskPost>(true, [](TFormAskPost& d) {
    EXPECT_EQ(d.windowTitle(), "Select message to post");
    EXPECT_EQ(d.ListBox->currentItem()->text(), "90 TestCut");
    d.ListBox->setCurrentItem(nullptr);
    d.vParamW->SetValue(7.9);
    d.vParamL->SetValue(300);
  });
  EXPECT_TRUE(AskPost(posts.Entries(), id, w, l));
  EXPECT_EQ(id, 90);
  EXPECT_EQ(w, 7);
  EXPECT_EQ(l, 300);
  WhenShown<TFormAskPost>(true, [](TFormAskPost& d) {
    // Without a match, value(0) gives null, which only clears the selection; the id would then
    // stay 90 and the check below would fail.
    d.ListBox->setCurrentItem(d.ListBox->findItems("91 TestPress", Qt::MatchExactly).value(0));
  });
  EXPECT_TRUE(AskPost(posts.Entries(), id, w, l));
  EXPECT_EQ(id, 91);
}

}  // namespace
}  // namespace sheetline
