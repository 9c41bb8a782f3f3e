#include "app/Language.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

TEST(LanguageTest, JapaneseWhenAskedForBeforeAnyOtherLanguageElseEnglish) {
    const struct {
        const char* choice;
        QStringList desktop;
        const char* spoken;
    } cases[] = {
        {"", {"ja-JP"}, "ja"},
        {"", {"ja"}, "ja"},
        {"", {"de-DE", "ja-JP"}, "ja"}, // German has no texts: Japanese is the first asked for that has
        {"", {"en-US", "ja-JP"}, "en"},
        {"", {"fr-FR"}, "en"},
        {"", {}, "en"},
        {"en", {"ja-JP"}, "en"}, // chosen for good
        {"ja", {"en-GB"}, "ja"},
        {"xx", {"ja-JP"}, "ja"}, // an unknown choice is no choice
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Language::choose(QString::fromLatin1(c.choice), c.desktop), QString::fromLatin1(c.spoken))
            << c.choice << " " << c.desktop.join(',').toStdString();
    }
}

// Qt's own dialogs (the file dialog, the standard buttons) speak the language of the windows.
TEST(LanguageTest, QtsOwnTextsFollowTheLanguage) {
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    ASSERT_TRUE(Language::install(QStringLiteral("ja"), QString()));
    EXPECT_EQ(cancel(), QStringLiteral("キャンセル"));
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("File &name:"));
    Language::install(QStringLiteral("en"), QStringLiteral(QUORVANE_TEST_PROGRAM_DIR "/translations"));
    EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
    Language::install(QStringLiteral("ja"), QString()); // as the other tests expect
}
