/*
 * Reads and writes declared Qt properties by name, checking the type first. Each accessor looks
 * the property up anew, and an invalid one yields an empty text, false or null.
 */
#include "ui/components/persistence/property_access.h"

#include <QMetaProperty>

namespace sheetline {
namespace {

// Only declared properties count: QObject::property would also find dynamic ones.
QMetaProperty PropertyOf(const QObject* component, const char* name) {
  if (!component || !name) return {};
  const QMetaObject* meta = component->metaObject();
  const int index = meta->indexOfProperty(name);
  return index < 0 ? QMetaProperty() : meta->property(index);
}

}  // namespace

QString ReadTextProperty(const QObject* component, const char* name) {
  const QMetaProperty property = PropertyOf(component, name);
  // The type must be QString itself: a number property reads empty instead of being converted to
  // text.
  if (!property.isValid() || property.metaType().id() != QMetaType::QString) return {};
  return property.read(component).toString();
}

bool WriteTextProperty(QObject* component, const char* name, const QString& text) {
  const QMetaProperty property = PropertyOf(component, name);
  if (!property.isValid() || !property.isWritable() || property.metaType().id() != QMetaType::QString) return false;
  return property.write(component, text);
}

QObject* ReadObjectProperty(const QObject* component, const char* name) {
  const QMetaProperty property = PropertyOf(component, name);
  // The flag covers pointers to classes derived from QObject too, so a property declared as
  // TIniSave* can be read here as a plain QObject*.
  if (!property.isValid() || !(property.metaType().flags() & QMetaType::PointerToQObject)) return nullptr;
  return property.read(component).value<QObject*>();
}

}  // namespace sheetline
