#pragma once
// The language the program speaks: Japanese, in which its texts are written, or English.
#include <QString>
#include <QStringList>

namespace Language {
// "ja" or "en": `choice` when it names one ("ja"/"en"), else Japanese when the desktop's languages ask for
// Japanese before any other, else English.
QString choose(const QString& choice, const QStringList& desktopLanguages);
// Speaks `language`: for English, loads `folder`/quorvane_en.qm into Qt's translator and routes the pure
// code's texts through it. False (and Japanese) when the file cannot be loaded.
bool install(const QString& language, const QString& folder);
} // namespace Language
