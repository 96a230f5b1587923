/*
 * Answers the core's questions with modal dialogs and message boxes. The step questions go
 * straight to the free functions of the same names, which fill the caller's variables and return
 * whether the operator confirmed. The three message methods translate their text first and then
 * look at the thread: on the GUI thread they open a box over the active window, elsewhere they
 * post a plain message and return at once.
 */
#include "ui/dialogs/window_dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include "ui/components/hand_over/hand_over.h"
#include "ui/components/language/translator.h"
#include "ui/components/painted/keypad_dialog.h"
#include "ui/dialogs/bit_dialog.h"
#include "ui/dialogs/comment_dialog.h"
#include "ui/dialogs/formula_dialogs.h"
#include "ui/dialogs/step_dialogs.h"

namespace sheetline {
namespace {

bool OnGuiThread() { return QThread::currentThread() == qApp->thread(); }

// The lambda owns a copy of the text, since the caller has moved on by the time the box opens. The
// box has no parent and only informs, so nothing the operator does in it reaches the caller.
void ShowLater(const QString& text) {
  PostToThreadOf(qApp, [text] { QMessageBox::information(nullptr, QApplication::applicationName(), text); });
}

}  // namespace

TWindowDialogs::TWindowDialogs() { SetUserMessages(this); }

// Passes null whichever object was registered last, so only one of these should exist at a time.
TWindowDialogs::~TWindowDialogs() { SetUserMessages(nullptr); }

bool TWindowDialogs::AskNumber(const std::string& prompt, double& value, int decimals, double lowest, double highest) {
  // The namespace must be spelled out here and in the methods below: inside the class the plain
  // name finds the member, which hides the free function.
  return sheetline::AskNumber(QString::fromStdString(prompt), value, decimals, lowest, highest);
}

bool TWindowDialogs::AskLabel(const std::string& caption, std::string& text, int* level) {
  return sheetline::AskLabel(caption, text, level);
}

bool TWindowDialogs::AskCommentAndId(const std::string& prompt, std::string& comment, std::string& id) {
  return sheetline::AskCommentAndId(prompt, comment, id);
}

// The caption is left unused, as the program dialog takes none.
bool TWindowDialogs::AskProgram(const std::string&, const TAllSteps* steps, std::string& name, std::string& start_id,
                                double& interval) {
  return sheetline::AskProgram(steps, name, start_id, interval);
}

bool TWindowDialogs::AskTarget(const std::string& caption, const TAllSteps* steps, std::string& target,
                               std::string& program_name) {
  return sheetline::AskTarget(caption, steps, target, program_name);
}

bool TWindowDialogs::AskPost(const std::vector<TPostMsg>& messages, int& message_id, std::uint16_t& w,
                             std::int32_t& l) {
  return sheetline::AskPost(messages, message_id, w, l);
}

bool TWindowDialogs::AskFormula(TFormulaQuestion& formula) { return sheetline::AskFormula(formula); }

bool TWindowDialogs::AskBit(const std::string& caption, const std::vector<std::string>& name_lines, int& index) {
  return sheetline::AskBit(caption, name_lines, index);
}

void TWindowDialogs::ShowMessage(const std::string& text) {
  const QString message = Translated(QString::fromStdString(text));
  if (!OnGuiThread()) return ShowLater(message);
  QMessageBox::information(QApplication::activeWindow(), QApplication::applicationName(), message);
}

bool TWindowDialogs::AskYesToAll(const std::string& text) {
  const QString message = Translated(QString::fromStdString(text));
  if (!OnGuiThread()) {
    ShowLater(message);
    // False means "not confirmed", so a caller on a program thread must be able to go on without
    // consent.
    return false;
  }
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), message, QMessageBox::NoButton,
                  QApplication::activeWindow());
  QPushButton* yes_to_all = box.addButton(Translated("Yes to All"), QMessageBox::YesRole);
  box.addButton(QMessageBox::Cancel);
  box.exec();
  // The button is a custom one without a standard code, so the clicked button itself is compared.
  // Cancel, Escape or closing the box all give false.
  return box.clickedButton() == yes_to_all;
}

bool TWindowDialogs::Confirm(const std::string& text, const std::string& caption, TButtons buttons) {
  const QString message = Translated(QString::fromStdString(text));
  if (!OnGuiThread()) {
    ShowLater(message);
    return false;
  }
  // Any value but OkCancel gets Yes and No, and the answer below is compared with the confirming
  // button of the same pair. The caption is shown as passed; only the text is translated.
  const bool ok_cancel = buttons == TButtons::OkCancel;
  QMessageBox box(QMessageBox::Question, QString::fromStdString(caption), message,
                  ok_cancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Yes | QMessageBox::No,
                  QApplication::activeWindow());
  const int answer = box.exec();
  return answer == (ok_cancel ? QMessageBox::Ok : QMessageBox::Yes);
}

}  // namespace sheetline
