// Widget tests run without a display, on Qt's offscreen platform, and with settings
// of their own, in English: a widget that a test does not give a settings world still saves
// itself when it goes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const QTemporaryDir settings;
  qputenv("SHEETLINE_USER_REGISTRY", settings.filePath("user").toUtf8());
  qputenv("SHEETLINE_MACHINE_REGISTRY", settings.filePath("machine").toUtf8());
  // The texts as written, whatever the desktop's language: the station would speak it.
  qputenv("LANGUAGE", "en");
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
