#pragma once

#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <vector>

namespace sheetline {

// A language the station can show its texts in; an empty code is the texts as written.
struct TLanguageChoice {
  QString Code;  // "de" for "sheetline_de.qm"
  QString Name;  // in its own language: "Deutsch"
  QString File;
};

// The station's language: the translations found beside the program and in the
// install folder, the one chosen (kept in the settings, section "Language"; until the
// operator chooses, the desktop's language when there is a translation for it), and the
// switch that puts every window's texts into it at once. While it exists, the core's
// texts (the standard bit names) are translated too, and every window is translated
// when it is first shown.
class TLanguage : public QObject {
 public:
  // `desktop_languages`: the desktop's languages in its order of preference ("de-DE").
  explicit TLanguage(const QStringList& desktop_languages = QLocale::system().uiLanguages());
  ~TLanguage() override;
  TLanguage(const TLanguage&) = delete;
  TLanguage& operator=(const TLanguage&) = delete;

  // The texts as written first, then every translation found, by file name.
  static std::vector<TLanguageChoice> Available();
  // The translation for the first of the desktop's languages that has one, unless
  // English comes first: then, as without any, the texts as written ("").
  static QString ForDesktop(const QStringList& desktop_languages);
  const QString& Current() const { return Code; }
  // Switches at once and keeps the choice; false (nothing changed) when the language has
  // no translation that loads.
  bool Switch(const QString& code);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Install(const QString& code);

  QString Code;
  QTranslator Translator;
  bool Installed = false;
  // The language made before this one, which is the process's again once this goes.
  TLanguage* const Outer;
};

// The process's language, the last one made, or nullptr.
TLanguage* Language();

}  // namespace sheetline
