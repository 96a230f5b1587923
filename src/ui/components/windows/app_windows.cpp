/*
 * Keeps the list of the station's windows and a separate index of their value components by name.
 * The list holds widgets and is read without a lock, so it belongs to the GUI thread. The index
 * holds copied names and shared cells behind a mutex, which lets program threads search it without
 * touching a widget. Adding a window rebuilds the index from the list, and a destroyed window has
 * its entry erased. The lists for the formula dialog are read from the live widgets instead.
 */
#include "ui/components/windows/app_windows.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <mutex>
#include <string>
#include <utility>

#include "ui/components/painted/check_box_ini.h"
#include "ui/components/painted/counter.h"

namespace sheetline {
namespace {

std::vector<QPointer<QWidget>>& Windows() {
  static std::vector<QPointer<QWidget>> windows;
  return windows;
}

// The window's numeric components and check boxes, in the order they were made.
template <class TVisit>
void ForEachValueComponent(const QWidget* window, const TVisit& visit) {
  // The search goes through all levels below the window. Components without a name are skipped, as
  // nothing could look them up.
  for (const QObject* child : window->findChildren<QObject*>()) {
    if (child->objectName().isEmpty()) continue;
    if (const auto* counter = qobject_cast<const TCounter*>(child)) visit(*child, counter->GetCell());
    if (const auto* box = qobject_cast<const TCheckBoxIni*>(child)) visit(*child, box->GetCell());
  }
}

void AddValueComponents(const QWidget* window, QStringList& names) {
  ForEachValueComponent(window, [&](const QObject& component, const auto&) { names.append(component.objectName()); });
}

// What program threads look components up in: the windows and their components by
// name, made afresh on the GUI thread whenever a window comes; a window that goes
// takes its entry along (it may be half gone already: nothing of it is read then).
struct TIndexedWindow {
  const QObject* Window;
  std::string Name;
  std::vector<std::pair<std::string, std::shared_ptr<TComponentCell>>> Components;
};
// Guards indexed_windows only; hold it for each access to that vector.
std::mutex index_mutex;
std::vector<TIndexedWindow> indexed_windows;

// Takes a snapshot: a component added or renamed after this run is not found under its new name
// until the next window is added.
void IndexWindows() {
  std::vector<TIndexedWindow> windows;
  for (const QWidget* window : AppWindows()) {
    TIndexedWindow& indexed = windows.emplace_back();
    indexed.Window = window;
    indexed.Name = window->objectName().toStdString();
    ForEachValueComponent(window, [&](const QObject& component, const std::shared_ptr<TComponentCell>& cell) {
      indexed.Components.emplace_back(component.objectName().toStdString(), cell);
    });
  }
  // The new index is built before the lock is taken, so that searching threads wait only for the
  // move and not for the walk through the widgets.
  const std::lock_guard lock(index_mutex);
  indexed_windows = std::move(windows);
}

void WindowGone(const QObject* window) {
  const std::lock_guard lock(index_mutex);
  // Compares addresses only, because by the time of the destroyed signal the widget part of the
  // object no longer exists.
  std::erase_if(indexed_windows, [window](const TIndexedWindow& indexed) { return indexed.Window == window; });
}

// A window an operator can bring up: not a menu, a pop-up list or a tooltip, and with
// a caption to find it by.
bool IsOperatorWindow(const QWidget* widget) {
  if (!widget->isWindow() || widget->windowTitle().isEmpty()) return false;
  const Qt::WindowType type = widget->windowType();
  return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool || type == Qt::Sheet;
}

}  // namespace

// The window must have its name and its components by now, since the index is made from them here.
void AddAppWindow(QWidget* window) {
  Windows().emplace_back(window);
  QObject::connect(window, &QObject::destroyed, [](QObject* going) { WindowGone(going); });
  IndexWindows();
}

std::vector<QWidget*> AppWindows() {
  auto& windows = Windows();
  // A QPointer turns null when its widget is destroyed, so windows that have gone are dropped at
  // the next call.
  std::erase_if(windows, [](const QPointer<QWidget>& window) { return window.isNull(); });
  return {windows.begin(), windows.end()};
}

std::vector<QWidget*> AllWindows() {
  std::vector<QWidget*> windows = AppWindows();
  // Refers to the growing list itself, so windows appended further down count as listed too and
  // none is added twice.
  const auto listed = [&windows](const QWidget* widget) {
    return std::find(windows.begin(), windows.end(), widget) != windows.end();
  };
  std::vector<QWidget*> others;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (IsOperatorWindow(widget) && !listed(widget)) others.push_back(widget);
  // The native windows are listed in the order they were made, at the first show.
  for (const QWindow* native : QGuiApplication::topLevelWindows())
    for (QWidget* widget : others)
      if (widget->windowHandle() == native && !listed(widget)) windows.push_back(widget);
  // A widget that has no native window yet has a null handle, matches nothing in the loop above
  // and ends up here.
  std::vector<QWidget*> never_shown;
  for (QWidget* widget : others)
    if (!listed(widget)) never_shown.push_back(widget);
  // Qt promises no order for its top level widgets; sorting by caption and then by name keeps the
  // result steady between calls.
  std::sort(never_shown.begin(), never_shown.end(), [](const QWidget* a, const QWidget* b) {
    return std::pair(a->windowTitle(), a->objectName()) < std::pair(b->windowTitle(), b->objectName());
  });
  windows.insert(windows.end(), never_shown.begin(), never_shown.end());
  return windows;
}

QStringList FillFormList() {
  QStringList names;
  for (const QWidget* window : AppWindows()) names.append(window->objectName());
  return names;
}

QStringList FillComponentList(int form_index) {
  const std::vector<QWidget*> windows = AppWindows();
  QStringList names;
  for (int i = 0; i < static_cast<int>(windows.size()); ++i) {
    // An index past the last window matches none and leaves the list empty.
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

// An empty form name searches every window, and the first match wins. With windows Main (A, B) and
// Aux (B), looking for B gives indexes 0 and 1 without a form name, and 1 and 0 with Aux. The
// shared pointer keeps the cell alive after the lock is released, even if the window's entry is
// erased meanwhile. Both indexes are -1 when nothing is found.
std::shared_ptr<TComponentValue> TAppComponentAccess::FindComponentOnForm(const std::string& form_name,
                                                                          const std::string& component_name,
                                                                          int& form_index, int& component_index) {
  const std::lock_guard lock(index_mutex);
  for (std::size_t w = 0; w < indexed_windows.size(); ++w) {
    // Goes on past a window that lacks the component, so a second window of the same name is
    // searched as well.
    if (!form_name.empty() && indexed_windows[w].Name != form_name) continue;
    const auto& components = indexed_windows[w].Components;
    for (std::size_t c = 0; c < components.size(); ++c) {
      if (components[c].first != component_name) continue;
      form_index = static_cast<int>(w);
      component_index = static_cast<int>(c);
      return components[c].second;
    }
  }
  form_index = -1;
  component_index = -1;
  return nullptr;
}

}  // namespace sheetline
