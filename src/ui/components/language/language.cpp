/*
 * Finds the translations on disk, installs the chosen one in Qt and has the windows' texts redone
 * when the language changes. The constructor makes its object the current one, hooks the core's
 * texts and the application's events, and installs the saved or the desktop's language; Switch
 * installs another, retranslates the top-level windows and saves the choice. The event filter
 * gives a window its translator when it is shown. Objects nest, each remembering the one before,
 * so they must go in reverse order of their making.
 */
#include "ui/components/language/language.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QLocale>
#include <QWidget>

#include "core/platform/text_translation.h"
#include "core/settings/ini_read_order.h"
#include "ui/components/language/translator.h"

namespace sheetline {
namespace {

TLanguage* current_language = nullptr;

constexpr const char* kSection = "Language";
constexpr const char* kKey = "Language";
// What the key reads as while the operator has chosen nothing: English chosen is kept
// as an empty code.
constexpr const char* kNoChoice = "*";

std::string TranslateWithQt(const std::string& text) {
  return QCoreApplication::translate("sheetline", text.c_str()).toStdString();
}

QStringList TranslationFolders() {
  const QString program = QCoreApplication::applicationDirPath();
  return {program, QDir(program).filePath("../share/sheetline/translations")};
}

}  // namespace

// Needs the application object to exist: it takes the event filter, and the translation folders
// are found from it.
TLanguage::TLanguage(const QStringList& desktop_languages) : Outer(current_language) {
  current_language = this;
  SetTextTranslation(&TranslateWithQt);
  qApp->installEventFilter(this);
  const std::string saved = ReadSetting("", kSection, kKey, kNoChoice);
  // The result is not needed: a saved code whose file has gone leaves Code empty and the texts as
  // written.
  Install(saved == kNoChoice ? ForDesktop(desktop_languages) : QString::fromStdString(saved));
}

TLanguage::~TLanguage() {
  // Windows that outlive the language (the keypad) go back to their texts as written,
  // or to an outer language's.
  if (Installed) {
    // Removed before the windows are translated, since each text is asked of Qt anew. Find, not
    // Of, so that no translator is made for a window that has none.
    QCoreApplication::removeTranslator(&Translator);
    for (QWidget* window : QApplication::topLevelWidgets())
      if (TvTranslator* translator = TvTranslator::Find(window)) translator->Translate();
  }
  // The core's texts go through Qt's translators, so an outer language keeps them.
  if (!Outer) SetTextTranslation(nullptr);
  current_language = Outer;
}

std::vector<TLanguageChoice> TLanguage::Available() {
  std::vector<TLanguageChoice> choices{{"", "English", ""}};
  for (const QString& folder : TranslationFolders()) {
    for (const QFileInfo& file : QDir(folder).entryInfoList({"sheetline_*.qm"}, QDir::Files, QDir::Name)) {
      // "sheetline_pt_BR.qm" gives "pt_BR".
      const QString code = file.completeBaseName().mid(QString("sheetline_").size());
      const bool known =
          std::any_of(choices.begin(), choices.end(), [&](const TLanguageChoice& c) { return c.Code == code; });
      // The program's own folder is read first, so its file wins over one with the same code in
      // the install folder. "sheetline_.qm" has the empty code, known from the start, so the name
      // below has at least one character to capitalise.
      if (known) continue;
      QString name = QLocale(code).nativeLanguageName();
      if (name.isEmpty()) name = code;
      name[0] = name[0].toUpper();
      choices.push_back({code, name, file.absoluteFilePath()});
    }
  }
  return choices;
}

QString TLanguage::ForDesktop(const QStringList& desktop_languages) {
  const std::vector<TLanguageChoice> choices = Available();
  const auto has = [&choices](const QString& code) {
    return std::any_of(choices.begin(), choices.end(), [&](const TLanguageChoice& c) { return c.Code == code; });
  };
  for (QString tag : desktop_languages) {
    tag.replace('-', '_');
    // "de-AT" is looked for as "de_AT" and then as "de". "en-GB" ends the search at once, even
    // when a later language has a translation.
    const QString language = tag.section('_', 0, 0).toLower();
    if (language == "en" || language == "c") return {};
    if (has(tag)) return tag;
    if (has(language)) return language;
  }
  return {};
}

// The folders are read again on each call. An unknown code leaves the present translator in place,
// while a file that fails to load leaves none installed, which is why Switch installs the earlier
// language again on failure.
bool TLanguage::Install(const QString& code) {
  if (code.isEmpty()) {
    if (Installed) QCoreApplication::removeTranslator(&Translator);
    Installed = false;
    Code.clear();
    return true;
  }
  for (const TLanguageChoice& choice : Available()) {
    if (choice.Code != code) continue;
    if (Installed) QCoreApplication::removeTranslator(&Translator);
    Installed = Translator.load(choice.File) && QCoreApplication::installTranslator(&Translator);
    Code = Installed ? code : QString();
    return Installed;
  }
  return false;
}

bool TLanguage::Switch(const QString& code) {
  if (code != Code) {
    const QString before = Code;
    if (!Install(code)) {
      Install(before);
      return false;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) TvTranslator::Of(window)->Translate();
  }
  // Kept also when it is already the language shown: a choice, not the desktop's.
  WriteSetting("", kSection, kKey, Code.toStdString());
  return true;
}

bool TLanguage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->isWindow()) TvTranslator::Of(widget);
  }
  return false;
}

TLanguage* Language() { return current_language; }

}  // namespace sheetline
