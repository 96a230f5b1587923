#pragma once

#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "core/engine/steps/component_access.h"

class QWidget;

namespace sheetline {

// The station's windows in the order they were made: the order in which programs find
// a component by name when no window is named. A window leaves the list when it goes.
void AddAppWindow(QWidget* window);
std::vector<QWidget*> AppWindows();
// Every window of the process with a caption, in the platform's window order: the
// station's windows in the order they were made, then the others (debuggers, dialogs,
// the error log) in the order they were first shown, then those never shown.
std::vector<QWidget*> AllWindows();

// What the formula dialog offers. Only numeric components and check boxes carry a value
// a program can compute with, so they are the only ones listed.
QStringList FillFormList();
// The components on the window at that position; on every window for a negative one.
QStringList FillComponentList(int form_index);
// The components on the windows with exactly that name.
QStringList FillFormComponentList(const QString& form_name);

// The components of the station's windows as program threads find them: by window and
// component name, among the windows in the order they were made.
class TAppComponentAccess final : public TComponentAccess {
 public:
  // From any thread, without waiting for the GUI thread.
  std::shared_ptr<TComponentValue> FindComponentOnForm(const std::string& form_name, const std::string& component_name,
                                                       int& form_index, int& component_index) override;
};

}  // namespace sheetline
