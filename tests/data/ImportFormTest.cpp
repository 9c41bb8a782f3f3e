#include "data/ImportForm.h"
#include "data/HistoricalData.h"
#include "data/HistoryOrigin.h"
#include "data/PairStates.h"
#include "data/Precalculation.h"
#include "domain/DateTime.h"
#include "domain/Folders.h"
#include "platform/Dialogs.h"
#include "platform/DiskSpace.h"
#include "platform/FileIo.h"
#include "support/Controls.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

class ImportFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("QUORVANE_DIALOG_ECHO", "1");
        std::filesystem::create_directories(sandbox.programDir() + "etc");
        std::filesystem::copy(std::string(QUORVANE_TEST_PROGRAM_DIR) + "/etc/pairinfo.txt",
                              sandbox.programDir() + "etc/pairinfo.txt");
        createDataFolders();
        dir = sandbox.root() + "/in/";
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { qunsetenv("QUORVANE_DIALOG_ECHO"); }

    // A HistData file of `minutes` rows from `day` 00:00 EST, prices in EURUSD's points.
    std::string histData(const std::string& name, int day, int minutes) {
        std::string text;
        char line[80];
        for (int m = 0; m < minutes; ++m) {
            std::snprintf(line, sizeof line, "200801%02d %02d%02d00;1.46%03d;1.46%03d;1.46%03d;1.46%03d;0\n", day,
                          m / 60, m % 60, m % 500, m % 500 + 2, m % 500, m % 500 + 1);
            text += line;
        }
        writeTextFile(dir + name, text);
        return dir + name;
    }

    FolderSandbox sandbox;
    TPairStates states;
    std::string dir;
};

} // namespace

TEST_F(ImportFormTest, FilesArePairedAndTimedAndTheImportWritesTheirHistory) {
    TfrmImport form(states);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("履歴の読み込み"));
    const std::string named = histData("DAT_ASCII_EURUSD_M1_200801.csv", 2, 120);
    histData("history.csv", 3, 60); // its name tells no pair
    const std::string zip = "cd " + dir + " && zip -q -m month.zip history.csv";
    ASSERT_EQ(std::system(zip.c_str()), 0);
    form.addFiles({QString::fromStdString(named), QString::fromStdString(dir + "month.zip"),
                   QString::fromStdString(named)}); // listed once
    auto* table = control<QTableWidget>(&form, "tblFiles");
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(qobject_cast<QComboBox*>(table->cellWidget(0, 2))->currentText(), QStringLiteral("HistData"));
    EXPECT_EQ(table->item(0, 3)->text(), QStringLiteral("120"));
    EXPECT_EQ(table->item(1, 3)->text(), QStringLiteral("60"));
    auto* firstPair = qobject_cast<QComboBox*>(table->cellWidget(0, 1));
    auto* secondPair = qobject_cast<QComboBox*>(table->cellWidget(1, 1));
    EXPECT_EQ(firstPair->currentText(), QStringLiteral("EURUSD"));
    EXPECT_EQ(secondPair->currentIndex(), -1);
    auto* import = control<QPushButton>(&form, "btnImport");
    EXPECT_FALSE(import->isEnabled()); // a file without its pair
    secondPair->setCurrentIndex(0);
    EXPECT_TRUE(import->isEnabled());
    // HistData's clock by default: EST, five hours behind UTC, fourteen behind the program.
    EXPECT_EQ(form.sourceZoneName(), QStringLiteral("EST"));
    EXPECT_TRUE(control<QLabel>(&form, "lblPreview")->text().contains(QStringLiteral("2008-01-02 14:00")))
        << control<QLabel>(&form, "lblPreview")->text().toStdString();
    auto* zones = control<QComboBox>(&form, "cbxSourceZone");
    zones->setCurrentIndex(zones->findData(QStringLiteral("GMT")));
    QMetaObject::invokeMethod(zones, "activated", Q_ARG(int, zones->currentIndex()));
    EXPECT_TRUE(control<QLabel>(&form, "lblPreview")->text().contains(QStringLiteral("2008-01-02 09:00")));
    zones->setCurrentIndex(zones->count() - 1); // another zone of the tz database
    QMetaObject::invokeMethod(zones, "activated", Q_ARG(int, zones->currentIndex()));
    control<QLineEdit>(&form, "edtZone")->setText(QStringLiteral("Mars/Olympus"));
    EXPECT_TRUE(control<QLabel>(&form, "lblPreview")->text().contains(QStringLiteral("Mars/Olympus")));
    control<QLineEdit>(&form, "edtZone")->setText(QStringLiteral("America/New_York"));

    import->click();
    // The window stays with what each file gave until it is closed.
    const QString summary = control<QPlainTextEdit>(&form, "txtProblems")->toPlainText();
    EXPECT_TRUE(
        summary.contains(QStringLiteral("DAT_ASCII_EURUSD_M1_200801.csv (EURUSD): 読んだ行 120、取り込んだ行 120、"
                                        "不正な行 0")))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("month.zip (EURUSD): 読んだ行 60")));
    EXPECT_TRUE(summary.contains(QStringLiteral("USDJPY の実際の履歴も読み込んで"))); // nothing real prices EURUSD
    EXPECT_TRUE(summary.contains(QStringLiteral("EURUSD を事前計算しました。テストできます。")))
        << summary.toStdString();
    EXPECT_FALSE(import->isEnabled());
    EXPECT_EQ(control<QPushButton>(&form, "btnCancel")->text(), QStringLiteral("閉じる"));
    control<QPushButton>(&form, "btnCancel")->click(); // now "閉じる"
    ASSERT_EQ(form.result(), QDialog::Accepted);
    ASSERT_EQ(form.importedPairs().size(), 1u);
    EXPECT_EQ(form.importedPairs()[0].getSerial(), 0);
    THistoricalData history;
    history.loadFromFile(getWritableSourceFileName(TPair(0)));
    // New York in January is five hours behind UTC: 00:00 there is 14:00 in the program.
    EXPECT_EQ(history.getFirstTime(), dateTimeToMinute(encodeDateTime(2008, 1, 2, 14, 0)));
    EXPECT_EQ(getHistoryOrigin(TPair(0)), THistoryOrigin::Imported);
    EXPECT_TRUE(isPrecalculated(TPair(0))) << "pre-calculated by the import, ready to be tested";
}

// A pre-calculation the import cannot finish (too little space here) leaves the history read, the pair not
// ready, and says what to do.
TEST_F(ImportFormTest, AnImportThatCannotPreCalculateSaysSoAndLeavesThePairUnfinished) {
    setFreeDiskSource([](const std::string&) { return std::optional<std::uint64_t>(1u << 20); });
    TfrmImport form(states);
    form.addFiles({QString::fromStdString(histData("DAT_ASCII_EURUSD_M1_200801.csv", 2, 60))});
    Dialogs::setNextAnswer(DialogAnswer::Ok);
    control<QPushButton>(&form, "btnImport")->click();
    setFreeDiskSource({});
    EXPECT_TRUE(Dialogs::lastText().startsWith(QStringLiteral("履歴は読み込みましたが、事前計算できませんでした。\n"
                                                              "事前計算の結果を保存しておくには 41 MB")))
        << Dialogs::lastText().toStdString();
    const QString summary = control<QPlainTextEdit>(&form, "txtProblems")->toPlainText();
    EXPECT_TRUE(summary.contains(QStringLiteral("EURUSD は事前計算を終えていないため"))) << summary.toStdString();
    EXPECT_EQ(form.importedPairs().size(), 1u);
    EXPECT_TRUE(fileExists(getWritableSourceFileName(TPair(0))));
    EXPECT_FALSE(isPrecalculated(TPair(0)));
}

// A format the rows do not tell is chosen by hand; a second import adds to the first, and replacing is
// asked with the months it would lose.
TEST_F(ImportFormTest, AFormatIsChosenByHandAndReplacingIsAsked) {
    const std::string jan = histData("EURUSD_jan.csv", 2, 30);
    // The first rows' hours do not exist, so they tell no format; the user knows it is the generic one.
    std::string march;
    for (int row = 0; row < 20; ++row) {
        march += "2008-03-03 25:00,1.5000,1.5002,1.4999,1.5001\n";
    }
    writeTextFile(dir + "EURUSD_mar.csv", march + "2008-03-03 00:00,1.5000,1.5002,1.4999,1.5001\n");
    {
        TfrmImport form(states);
        form.addFiles({QString::fromStdString(jan)});
        control<QPushButton>(&form, "btnImport")->click();
    }
    TfrmImport form(states);
    form.addFiles({QString::fromStdString(dir + "EURUSD_mar.csv")});
    auto* table = control<QTableWidget>(&form, "tblFiles");
    ASSERT_EQ(table->rowCount(), 1);
    auto* format = control<QComboBox>(&form, "cbxFormat0");
    EXPECT_EQ(format->currentIndex(), -1);
    // Its column holds the longest of its texts: "形式を選ぶ" and the generic format are read whole.
    const QFontMetrics metrics(format->font());
    for (const QString& text :
         {format->placeholderText(), format->itemText(format->findData(QStringLiteral("generic")))}) {
        EXPECT_GE(table->columnWidth(2), metrics.horizontalAdvance(text) + 30) << text.toStdString();
    }
    auto* import = control<QPushButton>(&form, "btnImport");
    EXPECT_FALSE(import->isEnabled());
    format->setCurrentIndex(format->findData(QStringLiteral("generic")));
    EXPECT_TRUE(import->isEnabled());
    control<QCheckBox>(&form, "chkReplace")->setChecked(true);
    Dialogs::setNextChoice(1); // keep it
    import->click();
    EXPECT_TRUE(Dialogs::lastText().contains(QStringLiteral("1 か月分の履歴が失われます")))
        << Dialogs::lastText().toStdString();
    const QString summary = control<QPlainTextEdit>(&form, "txtProblems")->toPlainText();
    EXPECT_TRUE(summary.contains(QStringLiteral("置き換えませんでした")));
    // The refused rows are named by file and line, and why in the window's language.
    EXPECT_TRUE(summary.contains(QStringLiteral("EURUSD_mar.csv:1: 日時が正しくないか"))) << summary.toStdString();
    THistoricalData history;
    history.loadFromFile(getWritableSourceFileName(TPair(0)));
    EXPECT_EQ(history.getCount(), 30); // January as it was
}

// Rows of a day held before, at other minutes (read on another clock, say): the window asks before it writes,
// and keeps the history as it was unless the user adds them.
TEST_F(ImportFormTest, RowsAtOtherMinutesOfTheDaysHeldAreAddedOnlyWhenTheUserAgrees) {
    const std::string jan = histData("EURUSD_jan.csv", 2, 30);
    {
        TfrmImport form(states);
        form.addFiles({QString::fromStdString(jan)});
        control<QPushButton>(&form, "btnImport")->click();
    }
    std::string later; // the same day, two hours on
    for (int m = 0; m < 30; ++m) {
        char line[80];
        std::snprintf(line, sizeof line, "20080102 02%02d00;1.47000;1.47002;1.47000;1.47001;0\n", m);
        later += line;
    }
    writeTextFile(dir + "EURUSD_later.csv", later);
    const auto importLater = [this](int choice) {
        TfrmImport form(states);
        form.addFiles({QString::fromStdString(dir + "EURUSD_later.csv")});
        Dialogs::setNextChoice(choice);
        control<QPushButton>(&form, "btnImport")->click();
        EXPECT_TRUE(Dialogs::lastText().contains(QStringLiteral("1 日分の行"))) << Dialogs::lastText().toStdString();
        return control<QPlainTextEdit>(&form, "txtProblems")->toPlainText();
    };
    const auto held = [] {
        THistoricalData history;
        history.loadFromFile(getWritableSourceFileName(TPair(0)));
        return history.getCount();
    };
    EXPECT_TRUE(importLater(0).contains(QStringLiteral("加えませんでした")));
    EXPECT_EQ(held(), 30);
    EXPECT_TRUE(importLater(1).contains(QStringLiteral("加えました")));
    EXPECT_EQ(held(), 150); // 00:00 to 02:29 of New York's clock
}

TEST_F(ImportFormTest, AFileThatCannotBeReadIsNamedAndLeftOut) {
    TfrmImport form(states);
    writeTextFile(dir + "EURUSD.csv", "not a history\n");
    form.addFiles({QString::fromStdString(dir)}); // a folder: its CSV, TXT and ZIP files
    EXPECT_EQ(control<QTableWidget>(&form, "tblFiles")->rowCount(), 0);
    EXPECT_TRUE(Dialogs::lastText().contains(QStringLiteral("EURUSD.csv"))) << Dialogs::lastText().toStdString();
    EXPECT_FALSE(control<QPushButton>(&form, "btnImport")->isEnabled());
    // A header alone is said to be one, an empty file empty.
    const std::pair<const char*, const char*> cases[] = {{"time,open,high,low,close\n", "見出しの行だけ"},
                                                         {"", "空のファイル"}};
    for (const auto& [text, says] : cases) {
        writeTextFile(dir + "GBPUSD.csv", text);
        form.addFiles({QString::fromStdString(dir + "GBPUSD.csv")});
        EXPECT_TRUE(Dialogs::lastText().contains(QString::fromUtf8(says))) << Dialogs::lastText().toStdString();
    }
}
