/*
 * Clicks an option button in a small settings dialog and checks which modal results close the
 * window, save the counter or put its loaded value back. The fixture loads the counter from the
 * settings; its press helper shows the window without a modal loop, clicks and reports the closing
 * code. Line edits with a legality check then show illegal input blocking both closing and saving.
 * The last test stands apart and covers placing a dialog under the pointer.
 */
#include "ui/components/painted/option_button.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "core/settings/ini_read_order.h"
#include "support/scripted_dialogs.h"
#include "support/settings_workplace.h"
#include "ui/components/painted/check_legal.h"
#include "ui/components/painted/counter.h"
#include "ui/components/painted/place_dialog.h"

namespace sheetline {
namespace {

using test::TCollectedMessages;
using test::TSettingsWorkplace;

// A line edit that offers a legality check: acceptable while it holds a number.
class TCheckedEdit : public QLineEdit {
  Q_OBJECT
  Q_PROPERTY(sheetline::TCheckLegal* Check READ GetCheck)

 public:
  TCheckedEdit(QWidget* parent, const QString& name) : QLineEdit(parent), Check(new TCheckLegal(this)) {
    setObjectName(name);
    setToolTip("A number");
    Check->WarningColor = Qt::red;
    Check->ShowHint = true;
    Check->OnCheck = [this](TCheckLegal& check) {
      bool number = false;
      text().toDouble(&number);
      check.OK = number;
      check.Reason = number ? QString() : objectName() + " must be a number";
    };
  }
  TCheckLegal* GetCheck() const { return Check; }

 private:
  TCheckLegal* Check;
};

// Dialog is declared first because members are built in that order and both controls take its
// address. The names come before WindowLoaded, since the setting's section and key are made from
// them.
struct TSettingsDialog {
  TSettingsDialog() : Counter(new TCounter(&Dialog)), Button(new TOptionButton("OK", &Dialog)) {
    Dialog.setObjectName("FormOptions");
    Counter->setObjectName("CounterLimit");
    WindowLoaded(&Dialog);
  }
  // The window's answer when it closes, or -1 while it stays open.
  int Press(TModalResult result) {
    int answer = -1;
    QObject::connect(&Dialog, &QDialog::finished, &Dialog, [&answer](int code) { answer = code; });
    Button->ModalResult = result;
    Dialog.show();
    Button->click();
    // The slot refers to the local answer, so it has to go before the return; the next Press on
    // this window would otherwise write through a dead reference.
    QObject::disconnect(&Dialog, &QDialog::finished, nullptr, nullptr);
    return answer;
  }
  QDialog Dialog;
  TCounter* Counter;
  TOptionButton* Button;
};

// OK and Yes save, Cancel and No restore the loaded 0, and None does neither: the counter keeps 5
// and nothing is stored.
TEST(OptionButton, ModalResultsSaveOrRestore) {
  TSettingsWorkplace place;
  struct Case {
    TModalResult Result;
    int Answer;
    double ValueAfter;
    std::string Stored;
  } cases[] = {
      {TModalResult::OK, 1, 5, "5"},       {TModalResult::Cancel, 2, 0, "absent"}, {TModalResult::Yes, -1, 5, "5"},
      {TModalResult::No, -1, 0, "absent"}, {TModalResult::None, -1, 5, "absent"},
  };
  for (const Case& c : cases) {
    StopSettings();
    // OK leaves a stored 5 behind, which the Cancel case after it would find instead of "absent".
    std::filesystem::remove_all(place.Folder.Path("user"));
    TSettingsDialog window;
    window.Counter->SetValue(5);
    EXPECT_EQ(window.Press(c.Result), c.Answer) << static_cast<int>(c.Result);
    EXPECT_EQ(window.Counter->GetValue(), c.ValueAfter) << static_cast<int>(c.Result);
    EXPECT_EQ(ReadSetting("U", "FormOptions-Params", "Limit", "absent"), c.Stored) << static_cast<int>(c.Result);
    window.Counter->GetIni()->IniSection = "-";  // nothing more written at the end
  }
}

TEST(OptionButton, IllegalControlsKeepTheWindowOpen) {
  TSettingsWorkplace place;
  TCollectedMessages messages;
  TSettingsDialog window;
  auto* first = new TCheckedEdit(&window.Dialog, "EditFirst");
  auto* second = new TCheckedEdit(&window.Dialog, "EditSecond");
  first->setText("x");
  second->setText("y");
  window.Button->ShowReason = true;
  window.Counter->SetValue(5);
  EXPECT_EQ(window.Press(TModalResult::OK), -1);
  EXPECT_EQ(messages.Messages, std::vector<std::string>{"EditFirst must be a number"});
  EXPECT_EQ(window.Dialog.focusWidget(), first);
  EXPECT_EQ(first->palette().color(QPalette::Base), QColor(Qt::red));
  EXPECT_EQ(first->toolTip(), "A number EditFirst must be a number");
  EXPECT_EQ(ReadSetting("U", "FormOptions-Params", "Limit", "absent"), "absent");

  window.Button->CheckAll = true;
  messages.Messages.clear();
  // CheckAll goes on past the first failure and joins the reasons; before, EditSecond went
  // unreported.
  window.Press(TModalResult::OK);
  EXPECT_EQ(messages.Messages, std::vector<std::string>{"EditFirst must be a number\r\nEditSecond must be a number"});

  first->setText("1");
  second->setText("2");
  EXPECT_EQ(window.Press(TModalResult::OK), 1);
  EXPECT_EQ(first->palette().color(QPalette::Base), window.Dialog.palette().color(QPalette::Base));
  EXPECT_EQ(first->toolTip(), "A number");
  EXPECT_EQ(ReadSetting("U", "FormOptions-Params", "Limit", "absent"), "5");
}

TEST(PlaceDialog, OkButtonComesUnderThePointer) {
  QDialog dialog;
  dialog.resize(300, 200);
  auto* ok = new QWidget(&dialog);
  ok->setObjectName("ButtonOK");
  ok->setGeometry(200, 150, 80, 30);
  PlaceDialogAt(&dialog, "ButtonOK", QPoint(500, 400));
  // The button's centre is at 200 + 80 / 2 = 240 and 150 + 30 / 2 = 165 within the dialog.
  EXPECT_EQ(dialog.pos(), QPoint(500 - 240, 400 - 165));
  PlaceDialogAt(&dialog, "NoSuchButton", QPoint(500, 400));
  // Without such a button the dialog's own centre is used: 500 - 150 and 400 - 100.
  EXPECT_EQ(dialog.pos(), QPoint(350, 300));
  PlaceDialogAt(&dialog, "ButtonOK", QPoint(10, 10));  // never off the top or left edge
  EXPECT_EQ(dialog.pos(), QPoint(0, 0));
}

}  // namespace
}  // namespace sheetline

#include "option_button_test.moc"
