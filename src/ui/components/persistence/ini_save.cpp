/*
 * Ties one property of a component to a stored setting, moving it as text, and runs such binders
 * over a whole window. Key, section and order are worked out at each access, so a later change of
 * name takes effect. LoadOnce raises Loading, which blocks SaveValue, so a value being read in is
 * not written straight back. The text last loaded or saved is remembered, and SaveIfChanged
 * compares against it.
 */
#include "ui/components/persistence/ini_save.h"

#include <QWidget>

#include "core/settings/ini_read_order.h"
#include "ui/components/persistence/property_access.h"

namespace sheetline {
namespace {

// The window a component belongs to: its owner, whose name makes the section.
const QObject* OwnerOf(const QObject* component) {
  const QObject* parent = component->parent();
  if (!parent) return nullptr;
  if (const auto* widget = qobject_cast<const QWidget*>(parent)) return widget->window();
  return parent;
}

// The walk does not go below a component that has a binder, so binders nested inside one are not
// visited.
template <class TVisit>
void ForEachBinderOwner(QObject* root, const TVisit& visit) {
  for (QObject* child : root->children()) {
    if (TIniSave* binder = IniSaveOf(child))
      visit(*child, *binder);
    else
      ForEachBinderOwner(child, visit);
  }
}

}  // namespace

// The component is the QObject parent, so Qt deletes the binder with it.
TIniSave::TIniSave(QObject* component, bool auto_save, QString prop_name, QString gen_name, QString ini_section)
    : QObject(component),
      AutoSave(auto_save),
      IniSection(std::move(ini_section)),
      PropName(std::move(prop_name)),
      GenName(std::move(gen_name).left(20)),
      Component(component) {}

// SaveName wins when set. Otherwise the key is what follows GenName in the object name: with
// "Param", "vParamSpeed" gives "Speed". A rest that is empty or starts below character 64, such as
// a digit, gives the whole name, so "Param12" stays "Param12".
QString TIniSave::EffectiveKey() const {
  if (!SaveName.isEmpty()) return SaveName;
  if (!Component) return {};
  const QString name = Component->objectName();
  QString rest = name;
  if (!GenName.isEmpty()) {
    const qsizetype at = name.indexOf(GenName, 0, Qt::CaseSensitive);
    if (at >= 0) rest = name.mid(at + GenName.size());
  }
  if (rest.isEmpty() || rest.at(0).unicode() < 64) return name;
  return rest;
}

QString TIniSave::EffectiveSection() const {
  if (!IniSection.isEmpty()) return IniSection;
  const QObject* owner = Component ? OwnerOf(Component) : nullptr;
  // A component in a window named "Main" gets the section "Main-Params".
  return owner ? owner->objectName() + "-Params" : QString();
}

QString TIniSave::EffectiveOrder() const {
  if (!Component || IniName == "-" || IniSection == "-") return "-";
  return IniName;
}

void TIniSave::LoadValue() {
  if (!Component) return;
  // The special default tells a missing entry from a stored empty text; when it is missing, the
  // property keeps its value.
  const std::string stored = ReadSetting(EffectiveOrder().toStdString(), EffectiveSection().toStdString(),
                                         EffectiveKey().toStdString(), kNoSettingValue);
  if (stored != kNoSettingValue) SetAsString(QString::fromStdString(stored));
}

void TIniSave::LoadOnce() {
  if (LoadDone) return;
  Loading = true;
  // The guard lowers Loading even if LoadValue throws; LoadDone then stays false and a later call
  // tries again.
  struct TEndLoading {
    TIniSave& Binder;
    ~TEndLoading() { Binder.Loading = false; }
  } end_loading{*this};
  LoadValue();
  LoadDone = true;
  RememberValue();
}

void TIniSave::SaveValue() {
  if (!Component || Loading) return;
  WriteSetting(EffectiveOrder().toStdString(), EffectiveSection().toStdString(), EffectiveKey().toStdString(),
               GetAsString().toStdString());
  RememberValue();
}

void TIniSave::SaveIfRunning() {
  // Values set before the component counts as loaded are not saved, so they can't overwrite what
  // is stored.
  if (Component && ComponentLoaded) SaveValue();
}

void TIniSave::SaveIfChanged() {
  if (AutoSave && GetAsString() != Remembered) SaveIfRunning();
}

QString TIniSave::GetAsString() const { return ReadTextProperty(Component, PropName.toUtf8().constData()); }

void TIniSave::SetAsString(const QString& text) { WriteTextProperty(Component, PropName.toUtf8().constData(), text); }

TIniSave* IniSaveOf(const QObject* component) { return qobject_cast<TIniSave*>(ReadObjectProperty(component, "Ini")); }

void ForEachIniSave(QObject* root, const std::function<void(TIniSave&)>& operation, const QString& filter) {
  if (!root) return;
  ForEachBinderOwner(root, [&](QObject&, TIniSave& binder) {
    if (filter.isEmpty() || binder.IniName == filter) operation(binder);
  });
}

void RestoreAllIniSaves(QObject* root, const QString& filter) {
  ForEachIniSave(
      root, [](TIniSave& binder) { binder.RestoreValue(); }, filter);
}

void SaveAllIniSaves(QObject* root, const QString& filter) {
  // Held until the function returns, so the batch spans the writes of all binders.
  const TSettingsWriteBatch batch;
  ForEachIniSave(
      root,
      [](TIniSave& binder) {
        binder.SaveValue();
        binder.RememberValue();
      },
      filter);
}

void WindowLoaded(QObject* window) {
  if (!window) return;
  ForEachBinderOwner(window, [](QObject& component, TIniSave&) {
    // TPersisting is no QObject, so the cast has to be a dynamic_cast; a component that does not
    // implement it is passed over.
    if (auto* persisting = dynamic_cast<TPersisting*>(&component)) persisting->Loaded();
  });
  // Lamps and picture buttons keep their settings in an entry of their own, without a
  // binder: they read it back now too.
  for (QObject* child : window->findChildren<QObject*>())
    if (auto* persisting = dynamic_cast<TPersisting*>(child); persisting && !IniSaveOf(child)) persisting->Loaded();
}

}  // namespace sheetline
