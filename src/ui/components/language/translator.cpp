/*
 * Gathers the texts of a window's widgets, each with a setter, and puts them through Qt's
 * translation. The source of a text is kept in dynamic properties on the object that shows it,
 * beside the text last shown, so that a later run translates the source and not an earlier
 * translation. WindowTexts collects, SourceOf finds the source, and Show translates, remembers and
 * sets. TvTranslator runs these over its window; SetTranslatedText and SetTranslatedTitle go
 * straight to Show with a new source.
 */
#include "ui/components/language/translator.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QVariant>

#include "ui/components/painted/counter.h"
#include "ui/components/painted/speed_button.h"

namespace sheetline {
namespace {

// Where a holder keeps the source of a text it shows translated, what follows the
// source untranslated, and the text shown.
QByteArray SourceProperty(const QByteArray& key) { return "sheetline_source_" + key; }
QByteArray RestProperty(const QByteArray& key) { return "sheetline_rest_" + key; }
QByteArray ShownProperty(const QByteArray& key) { return "sheetline_shown_" + key; }

struct TSource {
  QString Text;
  QString Rest;
};

TSource SourceOf(const TWindowText& text) {
  // A text changed since it was translated is a new source.
  const QVariant shown = text.Holder->property(ShownProperty(text.Key));
  // When "Stop" is shown as "Halt" and the widget still reads "Halt", the source is "Stop". Once
  // the program has set "Start", the text differs from the one remembered and is itself the
  // source, without a rest.
  if (shown.isValid() && shown.toString() == text.Text)
    return {text.Holder->property(SourceProperty(text.Key)).toString(),
            text.Holder->property(RestProperty(text.Key)).toString()};
  return {text.Text, {}};
}

// Shows the source's translation with its rest, and remembers both.
void Show(QObject* holder, const QByteArray& key, const TSource& source,
          const std::function<void(const QString&)>& set) {
  const QString translated = Translated(source.Text);
  // The translated text decides, not the source. With the rest "7", "Program %1 ready" becomes
  // "Program 7 ready" and "Program " becomes "Program 7".
  const QString shown = translated.contains("%1") ? translated.arg(source.Rest) : translated + source.Rest;
  holder->setProperty(SourceProperty(key), source.Text);
  holder->setProperty(RestProperty(key), source.Rest);
  // Remembered with its rest, because the widget gives back the whole text at the next run.
  holder->setProperty(ShownProperty(key), shown);
  set(shown);
}

// A text such as "12.5" or "..." has nothing to translate and is not collected.
bool HasLetter(const QString& text) {
  for (const QChar c : text)
    if (c.isLetter()) return true;
  return false;
}

// What an operator types or a list shows is data, not text of the window.
bool HoldsData(const QWidget* widget) {
  return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractItemView*>(widget) ||
         qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
         qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

class TCollector {
 public:
  TCollector(const QStringList& restrictions, std::vector<TWindowText>& texts)
      : Restrictions(restrictions), Texts(texts) {}

  // Goes down the widget tree depth first. A restricted name returns before anything is added,
  // which leaves out all that the component contains. The test for an empty name keeps an empty
  // restriction from leaving out every unnamed component.
  void Collect(QWidget* widget) {
    if (!widget->objectName().isEmpty() && Restrictions.contains(widget->objectName())) return;
    if (widget->isWindow())
      Add(widget, "windowTitle", widget->windowTitle(), [widget](const QString& t) { widget->setWindowTitle(t); });
    Add(widget, "toolTip", widget->toolTip(), [widget](const QString& t) { widget->setToolTip(t); });
    for (QAction* action : widget->actions())
      Add(action, "text", action->text(), [action](const QString& t) { action->setText(t); });
    // Comes after the tool tip and the actions, which are texts of the window even on an entry.
    // Its content and its inner widgets are passed over.
    if (HoldsData(widget)) return;
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      Add(button, "text", button->text(), [button](const QString& t) { button->setText(t); });
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
      Add(label, "text", label->text(), [label](const QString& t) { label->setText(t); });
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
      Add(group, "title", group->title(), [group](const QString& t) { group->setTitle(t); });
    } else if (auto* speed = qobject_cast<TvSpeedButton*>(widget)) {
      Add(speed, "text", speed->GetCaption(), [speed](const QString& t) { speed->SetCaption(t); });
    } else if (auto* counter = qobject_cast<TCounter*>(widget)) {
      // Through the component, which makes room for a longer caption; its label is its own.
      Add(counter, "text", counter->GetCaption(), [counter](const QString& t) { counter->SetCaption(t); });
      return;
    } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
      // All tabs share one holder, so the key carries the position: the third tab's source is kept
      // under "tab2".
      for (int i = 0; i < tabs->count(); ++i)
        Add(tabs, "tab" + QByteArray::number(i), tabs->tabText(i),
            [tabs, i](const QString& t) { tabs->setTabText(i, t); });
    }
    for (QObject* child : widget->children()) {
      auto* inner = qobject_cast<QWidget*>(child);
      // A window of its own has its own translator.
      if (inner && !inner->isWindow()) Collect(inner);
    }
  }

 private:
  void Add(QObject* holder, const QByteArray& key, const QString& text, std::function<void(const QString&)> set) {
    if (HasLetter(text)) Texts.push_back({holder, key, text, std::move(set)});
  }

  const QStringList& Restrictions;
  std::vector<TWindowText>& Texts;
};

}  // namespace

// The setters hold bare pointers, so the list must be used before any widget in it is destroyed.
std::vector<TWindowText> WindowTexts(QWidget* window, const QStringList& restrictions) {
  std::vector<TWindowText> texts;
  TCollector(restrictions, texts).Collect(window);
  return texts;
}

QString SourceText(const TWindowText& text) { return SourceOf(text).Text; }

QString Translated(const QString& source) {
  // Qt returns the source itself when no installed translator knows it, so a text without
  // translation needs no case of its own.
  return QCoreApplication::translate("sheetline", source.toUtf8().constData());
}

// Uses the key "text", as the collector does for buttons and labels. The next Translate therefore
// recognises the text and shows it again with its rest.
void SetTranslatedText(QWidget* widget, const QString& source, const QString& rest) {
  Show(widget, "text", {source, rest}, [widget](const QString& shown) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
      button->setText(shown);
    else if (auto* label = qobject_cast<QLabel*>(widget))
      label->setText(shown);
  });
}

// The key must stay the collector's "windowTitle", or the next run would take the translated title
// for a new source.
void SetTranslatedTitle(QWidget* window, const QString& source, const QString& rest) {
  Show(window, "windowTitle", {source, rest}, [window](const QString& shown) { window->setWindowTitle(shown); });
}

// The window is the parent, so the translator goes with it. The first translation happens here, so
// `after_translate` already runs during construction.
TvTranslator::TvTranslator(QWidget* window, QStringList restrictions, std::function<void()> after_translate)
    : QObject(window),
      SRestrictions(std::move(restrictions)),
      OnAfterTranslate(std::move(after_translate)),
      Window(window) {
  setObjectName("Translator");
  Translate();
}

TvTranslator* TvTranslator::Find(QWidget* window) {
  // Direct children only: a dialog below this window has a translator of its own, which must not
  // be taken for this one's.
  return window->findChild<TvTranslator*>(QString(), Qt::FindDirectChildrenOnly);
}

TvTranslator* TvTranslator::Of(QWidget* window) {
  if (TvTranslator* own = Find(window)) return own;
  return new TvTranslator(window);
}

// Collects afresh on each run, so components added since the last one are included. The language
// must be installed before this is called.
void TvTranslator::Translate() {
  for (const TWindowText& text : WindowTexts(Window, SRestrictions))
    Show(text.Holder, text.Key, SourceOf(text), [&text](const QString& shown) {
      // A text that already reads so is not set again. It is still remembered, so a later language
      // starts from its source.
      if (shown != text.Text) text.Set(shown);
    });
  // Longer texts make room at once, not only once the window's events have run.
  if (QLayout* layout = Window->layout()) layout->activate();
  // Runs after the layout, so the handler finds the components at their new sizes.
  if (OnAfterTranslate) OnAfterTranslate();
}

}  // namespace sheetline
