#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

namespace sheetline {

// One text of a window: a caption, a hint, a title, a tab's or an action's text.
struct TWindowText {
  QObject* Holder;
  QByteArray Key;  // which of the holder's texts, for remembering its source
  QString Text;
  std::function<void(const QString&)> Set;
};

// Every text of the window and its components that the translator handles, without
// those of the components named in `restrictions` and of what they contain. Entries,
// values and lists are data and never among them.
std::vector<TWindowText> WindowTexts(QWidget* window, const QStringList& restrictions = {});

// The text as it was written, for a text that the translator may have replaced.
QString SourceText(const TWindowText& text);

// A text set at run time, shown in the operator's language and translated again when
// the language changes; `rest` (a file or program name, a number) follows it
// untranslated, or stands where the text says "%1".
void SetTranslatedText(QWidget* widget, const QString& source, const QString& rest = {});
void SetTranslatedTitle(QWidget* window, const QString& source, const QString& rest = {});

// The texts of a window in the operator's language. Made for a window when it is first
// shown (or by the window itself, with restrictions and an after-translation event);
// translates it then and whenever the language changes. A text without translation
// stays as written.
class TvTranslator : public QObject {
  Q_OBJECT

 public:
  explicit TvTranslator(QWidget* window, QStringList restrictions = {}, std::function<void()> after_translate = {});

  // The window's translator, or none.
  static TvTranslator* Find(QWidget* window);
  // The window's translator, made when it has none.
  static TvTranslator* Of(QWidget* window);
  void Translate();

  // Component names whose texts stay untranslated.
  QStringList SRestrictions;
  std::function<void()> OnAfterTranslate;

 private:
  QWidget* Window;
};

// A text of the station in the current language.
QString Translated(const QString& source);

}  // namespace sheetline
