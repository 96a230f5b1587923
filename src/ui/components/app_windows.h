#pragma once

#include <QStringList>
#include <vector>

class QWidget;

namespace sheetline {

// The station's windows in the order they were made: the order in which programs find
// a component by name when no window is named. A window leaves the list when it goes.
void AddAppWindow(QWidget* window);
std::vector<QWidget*> AppWindows();
// The station's main window, which the others cannot close; none until it is made.
void SetMainWindow(QWidget* window);
QWidget* MainWindow();

// What the formula dialog offers. Only numeric components and check boxes carry a value
// a program can compute with, so they are the only ones listed.
QStringList FillFormList();
// The components on the window at that position; on every window for a negative one.
QStringList FillComponentList(int form_index);
// The components on the windows with exactly that name.
QStringList FillFormComponentList(const QString& form_name);

}  // namespace sheetline
