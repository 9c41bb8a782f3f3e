/*
 * Drives the pre-calculation window TfrmExtractor through its modes, its progress bar, a run over
 * every pair and its stop and close requests, reading widgets by object name through control<>.
 * Each test gets a fresh data-folder sandbox and pair states. The free-disk source is swapped for
 * one that returns the fixture's freeBytes, so a test can shrink the space the run sees before
 * starting it. Dialogs::setNextAnswer is called before each run so the message boxes it raises
 * return at once, and Dialogs::lastText and lastKind tell what was shown.
 */
#include "data/ExtractorForm.h"
#include "data/PairStates.h"
#include "data/Precalculation.h"
#include "domain/Folders.h"
#include "platform/Dialogs.h"
#include "platform/DiskSpace.h"
#include "support/Controls.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class ExtractorFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        createDataFolders();
        // The lambda captures this, so a later change to freeBytes is seen by the next space
        // check; TearDown clears the source so nothing calls into a destroyed fixture.
        setFreeDiskSource([this](const std::string&) { return std::optional<std::uint64_t>(freeBytes); });
    }
    void TearDown() override { setFreeDiskSource({}); }

    FolderSandbox sandbox;
    TPairStates states;
    // 100 GiB by default, far above what any run here asks for, so only the test that lowers it
    // meets the space check.
    std::uint64_t freeBytes = 100ull << 30;
};

} // namespace

TEST_F(ExtractorFormTest, ModesShowTheirOwnParts) {
    TfrmExtractor form(states);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("事前計算"));
    EXPECT_EQ(form.size(), QSize(490, 331));
    // Mode 0 hides both buttons and the all-pairs label and shows the USDJPY-only label; mode 1
    // below reverses this.
    form.setMode(0);
    EXPECT_TRUE(control<QPushButton>(&form, "btnOK")->isHidden());
    EXPECT_TRUE(control<QPushButton>(&form, "btnCancel")->isHidden());
    EXPECT_TRUE(control<QLabel>(&form, "lblAllPair")->isHidden());
    EXPECT_FALSE(control<QLabel>(&form, "lblUSDJPYOnly")->isHidden());
    form.setStatus("x");
    form.setProgress(40);
    form.setMode(7); // changes nothing
    EXPECT_TRUE(control<QPushButton>(&form, "btnOK")->isHidden());
    // Switching to mode 1 also clears the progress and status set above: the bar is back at 0 and
    // the status label is empty.
    form.setMode(1);
    EXPECT_FALSE(control<QPushButton>(&form, "btnOK")->isHidden());
    EXPECT_TRUE(control<QLabel>(&form, "lblUSDJPYOnly")->isHidden());
    EXPECT_EQ(control<QProgressBar>(&form, "pbrProgress")->value(), 0);
    EXPECT_EQ(control<QLabel>(&form, "lblStatusWord")->text(), QString());
    EXPECT_TRUE(control<QLabel>(&form, "lblAllPair")
                    ->text()
                    .contains(QStringLiteral("color:#FF0000; font-weight:bold\">約656 MB"))); // 16 pairs' 41 MiB
    EXPECT_EQ(control<QPushButton>(&form, "btnOK")->text(), QStringLiteral("事前計算を実行する"));
    EXPECT_EQ(control<QPushButton>(&form, "btnCancel")->text(), QStringLiteral("ｷｬﾝｾﾙ"));
}

TEST_F(ExtractorFormTest, AProgressAboveTheRangeShowsAFullBar) {
    TfrmExtractor form(states);
    // 15 / 14.0 * 92 + 8 is about 106.6, so the bar is held at its maximum of 100; the next call
    // shows that an in-range value is taken as given.
    form.setProgress(15 / 14.0 * 92 + 8);
    EXPECT_EQ(control<QProgressBar>(&form, "pbrProgress")->value(), 100);
    form.setProgress(54);
    EXPECT_EQ(control<QProgressBar>(&form, "pbrProgress")->value(), 54);
}

TEST_F(ExtractorFormTest, AllPairsFinishedEndsAtHundredWithTheMessage) {
    // Every pair gets a finished marker, so the run has nothing left to compute and goes straight
    // to its end.
    for (int p = 0; p < TPair::count; ++p) {
        writeTextFile(getFinishedMarkerFileName(TPair(p)), "2010/05/03\r\n");
    }
    TfrmExtractor form(states);
    form.show();
    Dialogs::setNextAnswer(DialogAnswer::Ok);
    form.btnAdd2Click();
    EXPECT_EQ(control<QProgressBar>(&form, "pbrProgress")->value(), 100);
    EXPECT_EQ(Dialogs::lastText(), QStringLiteral("すべての計算が正常に終了しました"));
    EXPECT_EQ(Dialogs::lastKind(), MessageKind::Information); // news, not a question
    EXPECT_TRUE(control<QPushButton>(&form, "btnOK")->isEnabled());
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.getTerminateRequested());
}

// The check asks for what the window says the run needs, and too little space ends only the run.
TEST_F(ExtractorFormTest, TooLittleSpaceRefusesTheRunAndTheProgramGoesOn) {
    // Pairs from 2 on are marked finished, leaving pairs 0 and 1, at 41 MiB each.
    for (int p = 2; p < TPair::count; ++p) {
        writeTextFile(getFinishedMarkerFileName(TPair(p)), "2010/05/03\r\n");
    }
    // 82 << 20 bytes is exactly the stated need, and the test still expects the run to be refused.
    freeBytes = 82ull << 20; // two pairs to do: 82 MiB, and no more free
    TfrmExtractor form(states);
    form.show();
    form.setMode(1);
    EXPECT_TRUE(control<QLabel>(&form, "lblAllPair")->text().contains(QStringLiteral("約82 MB")));
    Dialogs::setNextAnswer(DialogAnswer::Ok);
    form.btnAdd2Click();
    EXPECT_EQ(Dialogs::lastText(), QStringLiteral("事前計算の結果を保存しておくには 82 MB 以上の空き容量が必要です。"));
    EXPECT_FALSE(form.getTerminateRequested());
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(isPrecalculated(TPair(0)));

    // At the first start too: the message says where to free space, and the program stays open.
    freeBytes = 1ull << 20;
    Dialogs::setNextAnswer(DialogAnswer::Ok);
    form.runFirstStart(TPair(0));
    EXPECT_TRUE(Dialogs::lastText().contains(QString::fromStdString(getOhlcFolder())))
        << Dialogs::lastText().toStdString();
    EXPECT_TRUE(Dialogs::lastText().contains(QStringLiteral("開いています")));
    EXPECT_FALSE(form.getTerminateRequested());
    EXPECT_FALSE(form.isVisible());
}

TEST_F(ExtractorFormTest, AFailedRunReportsThePairAndKeepsTheRunButtonDisabled) {
    TfrmExtractor form(states); // no source history at all
    Dialogs::setNextAnswer(DialogAnswer::Ok);
    form.btnAdd2Click();
    EXPECT_EQ(Dialogs::lastKind(), MessageKind::Error);
    // With no source file, the first pair, EURUSD, fails: the error begins with the pair's name
    // and names the missing .hst file.
    EXPECT_TRUE(Dialogs::lastText().startsWith("EURUSD: ")) << Dialogs::lastText().toStdString();
    EXPECT_TRUE(Dialogs::lastText().contains("EURUSD.hst"));
    EXPECT_FALSE(control<QPushButton>(&form, "btnOK")->isEnabled());
    // The status still shows the step at which the failure stopped the run.
    EXPECT_EQ(control<QLabel>(&form, "lblStatusWord")->text(), QStringLiteral("EURUSD のデータを展開しています"));
}

TEST_F(ExtractorFormTest, EscapeAndCloseStopTheRunAndTheCloseIsDoneWhenItEnds) {
    TfrmExtractor form(states); // no source history: the run fails
    form.show();
    bool askedDuringTheRun = false, visibleAfterEscape = false, visibleAfterClose = false;
    QString saidAfterEscape;
    // The zero-delay timer fires only when events are processed, so it runs inside btnAdd2Click
    // while the run is going; it records the button state, sends Escape, then closes the window.
    QTimer::singleShot(0, &form, [&] {
        askedDuringTheRun = !control<QPushButton>(&form, "btnOK")->isEnabled();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&form, &escape);
        visibleAfterEscape = form.isVisible();
        saidAfterEscape = control<QLabel>(&form, "lblStatusWord")->text();
        form.close();
        visibleAfterClose = form.isVisible();
    });
    Dialogs::setNextAnswer(DialogAnswer::Ok);
    form.btnAdd2Click();
    ASSERT_TRUE(askedDuringTheRun);
    EXPECT_TRUE(visibleAfterEscape);
    EXPECT_EQ(saidAfterEscape, QStringLiteral("止めています… 計算中のペアを終えてから止まります。"));
    // A close during a run is held back: the window stays shown until the run ends.
    EXPECT_TRUE(visibleAfterClose);
    // Stopped before its first pair, or that pair failed and was told: either way the run has ended
    const QString said = control<QLabel>(&form, "lblStatusWord")->text();
    EXPECT_TRUE(said == QStringLiteral("止めました。計算を終えたペアはテストできます。") ||
                Dialogs::lastKind() == MessageKind::Error)
        << said.toStdString();
    EXPECT_FALSE(form.isVisible()); // and the close asked for is done then
}
