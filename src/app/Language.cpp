#include "app/Language.h"

#include "domain/Folders.h"
#include "domain/Translate.h"

#include <QCoreApplication>
#include <QTranslator>

QString Language::choose(const QString& choice, const QStringList& desktopLanguages) {
    if (choice == QLatin1String("ja") || choice == QLatin1String("en")) {
        return choice;
    }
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

bool Language::install(const QString& language, const QString& folder) {
    static QTranslator* translator = nullptr;
    if (translator != nullptr) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
        translator = nullptr;
    }
    setTranslator({});
    setLanguageFolders("ja");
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
