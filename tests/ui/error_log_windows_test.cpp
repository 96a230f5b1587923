#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <set>
#include <thread>

#include "core/errorlog/error_log.h"
#include "core/settings/ini_read_order.h"
#include "support/settings_workplace.h"
#include "ui/components/painted/vparam.h"
#include "ui/errorlog/error_check_box.h"
#include "ui/errorlog/error_comment_dialog.h"
#include "ui/errorlog/error_options_window.h"
#include "ui/errorlog/errors_window.h"

namespace sheetline {
namespace {

using test::FileText;
using test::TSettingsWorkplace;

// A log of its own in the workplace, with the categories a test reports through.
class ErrorLogWindows : public testing::Test {
 protected:
  ErrorLogWindows() : Log(place.WorkFile("errorlog.txt")) {
    Log.StampFunction = [] { return std::string("240131 075902.07"); };
    Log.AddCategory(Creasing, "cr", "Creasing", false, true, true);
    Log.AddCategory(Alarm, "ce", "Communication error", true, true, false);
    Log.AddCategory(Mark, "ma", "Mark", false, false, false);
  }

  // Lets the GUI thread take what was posted until `done`.
  static bool Until(const std::function<bool()>& done) {
    for (int i = 0; i < 20000 && !done(); ++i) QTest::qWait(1);
    return done();
  }

  static QString List(const TErrors& window) { return window.findChild<QPlainTextEdit*>("ErrorScreen")->toPlainText(); }

  TSettingsWorkplace place;
  TErrorLog Log;
  TCommError* Creasing = nullptr;
  TCommError* Alarm = nullptr;
  TCommError* Mark = nullptr;
};

TEST_F(ErrorLogWindows, TheWindowListsAndFilesWhatIsReported) {
  TErrors window(Log);
  for (const char* name : {"ErrorScreen", "CheckBoxErr", "ParamErrorLimit", "ButtonClear", "ButtonOptions",
                           "ButtonMark", "ButtonComment", "ButtonClose"})
    EXPECT_NE(window.findChild<QWidget*>(name), nullptr) << name;
  EXPECT_EQ(window.windowTitle(), "Errors");

  // Before the window was first shown, list entries are collected.
  Creasing->Report("waits for the sheet");
  ASSERT_TRUE(Until([&] { return List(window).contains("waits for the sheet"); }));
  EXPECT_EQ(List(window), "240131 075902.07\tcr\twaits for the sheet");
  ASSERT_TRUE(Until([&] { return !FileText(Log.LogFileName).empty(); }));
  EXPECT_EQ(FileText(Log.LogFileName), "240131 075902.07\tcr\twaits for the sheet\r\n");

  window.show();
  window.findChild<QCheckBox*>("CheckBoxErr")->click();  // "Show Errors" off: the file only
  Creasing->Report("cut");
  ASSERT_TRUE(Until([&] { return FileText(Log.LogFileName).find("cut") != std::string::npos; }));
  QTest::qWait(5);
  EXPECT_FALSE(List(window).contains("cut"));

  // A mark files nothing while "ma" is off.
  window.findChild<QPushButton*>("ButtonMark")->click();
  EXPECT_EQ(Log.LastText(), "cut");
  window.findChild<QPushButton*>("ButtonClear")->click();
  EXPECT_EQ(List(window), "");
  EXPECT_EQ(Log.LastText(), "");
}

TEST_F(ErrorLogWindows, TheFifthAlarmStartsTheCountAgain) {
  TErrors window(Log);
  window.show();
  auto* limit = window.findChild<TvParam*>("ParamErrorLimit");
  EXPECT_EQ(limit->GetIni()->EffectiveSection(), "Errors-Params");
  EXPECT_EQ(limit->GetIni()->EffectiveKey(), "ErrorLimit");
  limit->SetValue(5);
  for (int i = 1; i <= 5; ++i) {
    Alarm->Report("no answer " + std::to_string(i));
    ASSERT_TRUE(Until([&] { return List(window).contains(QString("no answer %1").arg(i)); }));
    EXPECT_EQ(Log.AlarmCount, i % 5) << i;
  }
  EXPECT_TRUE(window.isVisible());
}

// Each category has a row of two switches, which persist: a creasing log switched off
// stays off at the next start.
TEST_F(ErrorLogWindows, OptionRowsSwitchAndPersist) {
  {
    TFormErrorOpt options(Log);
    EXPECT_EQ(options.windowTitle(), "Error options");
    TvErrCheckBox* log_box = options.LogBox("cr");
    ASSERT_NE(log_box, nullptr);
    EXPECT_EQ(log_box->text(), "Creasing");
    EXPECT_EQ(options.ShowBox("cr")->text(), "cr");
    // Read out alone, each box says what it switches for which category.
    EXPECT_EQ(options.ShowBox("cr")->accessibleName(), "Show: Creasing");
    EXPECT_EQ(log_box->accessibleName(), "Log to file: Creasing");
    EXPECT_EQ(log_box->geometry(), QRect(60, 0, 200, 20));
    EXPECT_EQ(options.ShowBox("ce")->geometry(), QRect(10, 20, 40, 20));
    EXPECT_TRUE(log_box->isChecked());
    log_box->click();
    EXPECT_FALSE(Creasing->ToFile);
    EXPECT_EQ(ReadSetting("U", "FormErrorOpt-Params", "Error_crLog", "absent"), "0");
  }
  // The next start; this time the category comes after the window.
  TErrorLog next(place.WorkFile("next.txt"));
  TFormErrorOpt options(next);
  TCommError* creasing = nullptr;
  next.AddCategory(creasing, "cr", "Creasing", false, true, true);
  EXPECT_FALSE(creasing->ToFile);
  EXPECT_TRUE(creasing->ToList);
  ASSERT_NE(options.LogBox("cr"), nullptr);
  EXPECT_FALSE(options.LogBox("cr")->isChecked());
}

// A comment already in the list in other letter case is filed but not added again;
// "&Delete" drops the chosen one and chooses the one now in its place.
TEST_F(ErrorLogWindows, TheCommentDialog) {
  const QString old_folder = QDir::currentPath();
  QDir::setCurrent(QString::fromStdString(place.Work));
  test::WriteText(place.WorkFile("Comments.txt"), "Knife changed\r\nNew roll\r\n");
  TCommError* comment = nullptr;
  Log.AddCategory(comment, "co", "Comment", false, false, true);
  {
    TFormErrorComment dialog;
    auto* box = dialog.findChild<QComboBox*>("CBComment");
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemText(0), "");
    box->setEditText("KNIFE CHANGED");
    EXPECT_TRUE(dialog.FileComment(*comment));
    EXPECT_EQ(FileText(place.WorkFile("Comments.txt")), "Knife changed\r\nNew roll\r\n");
    EXPECT_EQ(Log.LastText(), "KNIFE CHANGED");
    box->setCurrentIndex(2);
    dialog.findChild<QPushButton*>("ButtonDelete")->click();
    EXPECT_EQ(box->count(), 2);
    EXPECT_EQ(box->currentText(), "Knife changed");
    box->setEditText("");
    EXPECT_FALSE(dialog.FileComment(*comment));
  }
  QDir::setCurrent(old_folder);
}

// Eight threads report while the window is open: every entry reaches the file once,
// and the list keeps the newest.
TEST_F(ErrorLogWindows, ManyThreadsReportWhileTheWindowIsOpen) {
  constexpr int kThreads = 8;
  constexpr int kEach = 10000;
  TErrors window(Log);
  window.show();
  std::vector<std::thread> reporters;
  for (int t = 0; t < kThreads; ++t)
    reporters.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) Creasing->Report(std::to_string(t) + "/" + std::to_string(i));
    });
  for (std::thread& reporter : reporters) reporter.join();
  const auto lines_in_file = [&] {
    const std::string text = FileText(Log.LogFileName);
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  };
  ASSERT_TRUE(Until([&] { return lines_in_file() == kThreads * kEach; }));
  std::set<std::string> seen;
  const std::string text = FileText(Log.LogFileName);
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    EXPECT_TRUE(seen.insert(text.substr(at, end - at)).second) << text.substr(at, end - at);
    at = end + 2;
  }
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kEach));
  ASSERT_TRUE(Until([&] { return List(window).count('\n') + 1 == TErrors::kMostListLines; }));
}

}  // namespace
}  // namespace sheetline
