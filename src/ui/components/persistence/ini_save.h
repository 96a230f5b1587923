#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace sheetline {

// A component whose persisted values are loaded once its window has been built.
class TPersisting {
 public:
  virtual ~TPersisting() = default;
  // The window has been read: load the stored values.
  virtual void Loaded() = 0;
};

// Binds one text property of a component to one value of the settings: where it lives
// (order, section, key) follows from the binder's properties and the component's name
// and window. The component decides when to load and save.
class TIniSave : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString AsString READ GetAsString WRITE SetAsString)

 public:
  TIniSave(QObject* component, bool auto_save, QString prop_name, QString gen_name, QString ini_section = {});

  QString EffectiveOrder() const;
  QString EffectiveKey() const;
  QString EffectiveSection() const;

  void LoadValue();
  void LoadOnce();
  void SaveValue();
  void SaveIfRunning();
  void SaveIfChanged();
  QString GetAsString() const;
  void SetAsString(const QString& text);
  void RestoreValue() { SetAsString(Remembered); }
  void RememberValue() { Remembered = GetAsString(); }

  bool AutoSave;
  QString SaveName;
  QString IniName;
  QString IniSection;
  QString PropName;
  QString GenName;
  QObject* const Component;
  bool LoadDone = false;
  bool Loading = false;
  QString Remembered;
  // False while the component's window is still being built: values set then are
  // never written.
  bool ComponentLoaded = false;
};

// The binder of a component, when it has one (its object property "Ini").
TIniSave* IniSaveOf(const QObject* component);

// Applies `operation` to the binders below `root`, in the order the components were
// made; an empty filter takes every binder, another only those whose IniName equals it.
// A component without a binder is searched for the components it holds.
void ForEachIniSave(QObject* root, const std::function<void(TIniSave&)>& operation, const QString& filter = {});
// Cancel: every value back to its last loaded or saved text.
void RestoreAllIniSaves(QObject* root, const QString& filter = {});
// OK: every value written, in one go.
void SaveAllIniSaves(QObject* root, const QString& filter = {});

// Called at the end of a window's construction: every persisting component below
// it loads its stored value, in the order the components were made.
void WindowLoaded(QObject* window);

}  // namespace sheetline
