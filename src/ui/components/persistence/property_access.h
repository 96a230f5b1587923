#pragma once

#include <QObject>
#include <QString>

namespace sheetline {

// A component's persisted properties by name, through Qt's property system. Names
// are exact (letter case counts); a missing component or property reads empty.
QString ReadTextProperty(const QObject* component, const char* name);
// False, and nothing changes, when there is no such writable property.
bool WriteTextProperty(QObject* component, const char* name, const QString& text);
QObject* ReadObjectProperty(const QObject* component, const char* name);

}  // namespace sheetline
