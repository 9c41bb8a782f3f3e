/*
 * Settles the language and switches to it while running: choose prefers a stored "ja" or "en",
 * else the desktop's preferences; install removes the translators an earlier call left, then loads
 * Qt's own texts for Japanese and, for English, the program's translation, routing the pure code's
 * texts through it.
 */
#include "app/Language.h"

#include "domain/Folders.h"
#include "domain/Translate.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QString Language::choose(const QString& choice, const QStringList& desktopLanguages) {
    if (choice == QLatin1String("ja") || choice == QLatin1String("en")) {
        return choice;
    }
    // Walks the desktop's languages in order of preference, and the first that is Japanese or
    // English decides: ["de-DE", "ja-JP"] gives "ja", while ["en-US", "ja-JP"] and an empty list
    // give "en".
    for (const QString& language : desktopLanguages) {
        if (language.startsWith(QLatin1String("ja"))) {
            return QStringLiteral("ja");
        }
        if (language.startsWith(QLatin1String("en"))) {
            break; // English asked for first
        }
    }
    return QStringLiteral("en");
}

namespace {
// Qt's own texts (the file dialog's buttons and columns, the standard buttons) in the language of the windows:
// Qt's Japanese from the system's translations where they are installed, else its English.
void installQtTexts(const QString& language) {
    static QTranslator* qtTexts = nullptr;
    if (qtTexts != nullptr) {
        QCoreApplication::removeTranslator(qtTexts);
        delete qtTexts;
        qtTexts = nullptr;
    }
    if (language == QLatin1String("en")) {
        return;
    }
    auto* loaded = new QTranslator();
    // Looked up among Qt's installed translations; where none is found, Qt's texts stay in its
    // built-in English.
    if (loaded->load(QStringLiteral("qt_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        qtTexts = loaded;
        QCoreApplication::installTranslator(qtTexts);
    } else {
        delete loaded;
    }
}
} // namespace

bool Language::install(const QString& language, const QString& folder) {
    static QTranslator* translator = nullptr;
    if (translator != nullptr) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
        translator = nullptr;
    }
    // Japanese is set back before anything loads, so an English file that fails to load leaves the
    // program in Japanese.
    setTranslator({});
    setLanguageFolders("ja");
    installQtTexts(language);
    if (language != QLatin1String("en")) {
        return true;
    }
    auto* loaded = new QTranslator();
    if (!loaded->load(QStringLiteral("quorvane_en"), folder)) {
        delete loaded;
        return false;
    }
    translator = loaded;
    QCoreApplication::installTranslator(translator);
    setTranslator(
        [](const char* context, const char* text) { return QCoreApplication::translate(context, text).toStdString(); });
    setLanguageFolders("en");
    return true;
}
