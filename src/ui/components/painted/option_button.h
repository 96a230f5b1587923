#pragma once

#include <QPushButton>
#include <functional>

namespace sheetline {

// The answer a button gives its window, numbered as dialogs have always numbered them.
enum class TModalResult { None = 0, OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// A settings window's button: OK checks every control of the window and saves every
// persisted value; Cancel puts them all back; Yes saves and stays; No puts back and stays.
class TOptionButton : public QPushButton {
  Q_OBJECT

 public:
  explicit TOptionButton(const QString& caption, QWidget* parent = nullptr);

  TModalResult ModalResult = TModalResult::None;
  bool ShowReason = false;
  bool CheckAll = false;
  // The button's own click, run first.
  std::function<void()> OnClick;

 private:
  void Clicked();
  bool CheckWindow();
  void Finish();
};

}  // namespace sheetline
