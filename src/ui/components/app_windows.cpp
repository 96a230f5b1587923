/*
 * Keeps the station's windows in one list of weak pointers and answers which of them exist and
 * which value components they hold. The listings go through AppWindows, which first drops the
 * windows already destroyed, so the names gathered from it come from live windows, in the order
 * these were added.
 */
#include "ui/components/app_windows.h"

#include <QPointer>
#include <QWidget>
#include <algorithm>

#include "ui/components/check_box_ini.h"
#include "ui/components/counter.h"

namespace sheetline {
namespace {

std::vector<QPointer<QWidget>>& Windows() {
  static std::vector<QPointer<QWidget>> windows;
  return windows;
}

void AddValueComponents(const QWidget* window, QStringList& names) {
  // findChildren goes down through all descendants, so a component inside a panel is found too.
  // One without a name is left out, as no program could find it by name.
  for (const QObject* child : window->findChildren<QObject*>()) {
    if (child->objectName().isEmpty()) continue;
    if (qobject_cast<const TCounter*>(child) || qobject_cast<const TCheckBoxIni*>(child)) {
      names.append(child->objectName());
    }
  }
}

QPointer<QWidget>& TheMainWindow() {
  static QPointer<QWidget> window;
  return window;
}

}  // namespace

void AddAppWindow(QWidget* window) { Windows().emplace_back(window); }

void SetMainWindow(QWidget* window) { TheMainWindow() = window; }

QWidget* MainWindow() { return TheMainWindow(); }

std::vector<QWidget*> AppWindows() {
  auto& windows = Windows();
  // A QPointer turns null when its window is destroyed. Erasing those first makes the plain
  // pointers returned valid at this moment, but not for keeping.
  std::erase_if(windows, [](const QPointer<QWidget>& window) { return window.isNull(); });
  return {windows.begin(), windows.end()};
}

QStringList FillFormList() {
  QStringList names;
  for (const QWidget* window : AppWindows()) names.append(window->objectName());
  return names;
}

QStringList FillComponentList(int form_index) {
  // The index counts live windows only, as FillFormList does: once the first of three windows
  // goes, the one at 1 is at 0.
  const std::vector<QWidget*> windows = AppWindows();
  QStringList names;
  for (int i = 0; i < static_cast<int>(windows.size()); ++i) {
    if (form_index < 0 || form_index == i) AddValueComponents(windows[static_cast<std::size_t>(i)], names);
  }
  return names;
}

QStringList FillFormComponentList(const QString& form_name) {
  QStringList names;
  for (const QWidget* window : AppWindows()) {
    if (window->objectName() == form_name) AddValueComponents(window, names);
  }
  return names;
}

}  // namespace sheetline
