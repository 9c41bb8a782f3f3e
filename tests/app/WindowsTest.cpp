// The additional-lines window's edits, and the program's windows started as the entry starts them.
#include "app/Language.h"
#include "app/MainForm.h"
#include "app/Program.h"
#include "app/ProgramObjects.h"
#include "chart/CandleChartForm.h"
#include "chart/HintForm.h"
#include "chart/ImageUtil.h"
#include "data/ContextBars.h"
#include "data/ConversionTable.h"
#include "data/ExtractorForm.h"
#include "data/HistoricalData.h"
#include "data/HistoryOrigin.h"
#include "data/PairList.h"
#include "data/Precalculation.h"
#include "domain/DateTime.h"
#include "domain/Folders.h"
#include "platform/Dialogs.h"
#include "platform/FileIo.h"
#include "platform/IniFile.h"
#include "platform/Shell.h"
#include "platform/Ticks.h"
#include "scoring/Journal.h"
#include "scoring/ScoreForm.h"
#include "scoring/TestContexts.h"
#include "scoring/TestController.h"
#include "scoring/TotalResult.h"
#include "support/Controls.h"
#include "support/EventLoop.h"
#include "support/TestSupport.h"

#include "data/ImportForm.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrlQuery>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// The program's windows as the entry makes them, on a sandboxed data folder with the pictures of the
// build; dialogs are printed instead of shown.
class ProgramWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("QUORVANE_DIALOG_ECHO", "1");
        const std::string folder = sandbox.programDir();
        std::filesystem::create_directories(folder + "etc");
        std::filesystem::copy(std::string(QUORVANE_TEST_PROGRAM_DIR) + "/image", folder + "image",
                              std::filesystem::copy_options::recursive);
        std::filesystem::copy(std::string(QUORVANE_TEST_PROGRAM_DIR) + "/sound", folder + "sound");
        std::filesystem::copy(std::string(QUORVANE_TEST_PROGRAM_DIR) + "/etc/pairinfo.txt",
                              folder + "etc/pairinfo.txt");
        std::string rates; // every day of 2007
        for (int day = 0; day < 365; ++day) {
            rates += std::to_string(stamp2007 + day * minutesPerDay) + ",100000,150000,200000,90000,80000,70000\r\n";
        }
        writeTextFile(folder + "etc/conversionrate.txt", rates);
        Shell::setOpener([this](const QUrl& url) {
            opened.push_back(url);
            return hasBrowser;
        });
        createDataFolders();
        setTickSource([this] { return ticks; });
        writeTextFile(getOhlcFolder() + "USDJPY.finished", "");
        // Hourly USDJPY over 2007, rising slowly, for the charts of the sessions below.
        THistoricalData bars;
        bars.pair = TPair(TPair::USDJPY);
        bars.timeStep = TTimeStep(TTimeStep::oneHour);
        for (int i = 0; i < 8000; ++i) {
            const std::int32_t c = 110000 + (i % 97) * 10;
            bars.append({stamp2007 + 60 * i, c - 20, c + 20, c - 5, c});
        }
        bars.save();
    }
    void TearDown() override {
        setTickSource({});
        Shell::setOpener({});
        qunsetenv("QUORVANE_DIALOG_ECHO");
    }

    // An unfinished hourly USDJPY test with `answered` answers, saved as score.txt (or added to it).
    static void saveUnfinishedTest(int answered, int pair = TPair::USDJPY) {
        const TPairList pairs(getPairInfoFileName());
        TConversionTable rates(getConversionRateFileName());
        rates.setPairs(&pairs);
        TQuorvaneResult history({}, &rates);
        auto t = std::make_unique<TTestResult>();
        t->pair = TPair(pair);
        t->timeStep = TTimeStep(TTimeStep::oneHour);
        // Each test a day after the one before: the review's choice names each by its date.
        t->startTime = encodeDateTime(2026, 12, 1, 10, 0) + static_cast<double>(history.tests.getCount());
        for (int k = 1; k <= 20; ++k) {
            TSessionRecord& s = t->sessions[static_cast<size_t>(k - 1)];
            s.pair = t->pair;
            s.timeStep = t->timeStep;
            s.sessionNumber = k;
            s.chartStartTime = stamp2007 + 60 * 100 * k;
            s.entryTime = s.chartStartTime + 60 * 19;
            s.exitTime = s.entryTime + 60 * s.getBarsAhead();
            s.entryPrice = 110000;
            s.exitPrice = 110100;
            s.answer = TPosition(k <= answered ? TPosition::Long : TPosition::Undefined);
        }
        history.addTest(std::move(t));
        history.save();
    }

    void startProgram() {
        program = std::make_unique<TProgram>();
        main = &program->mainWindow();
        main->show();
        waitFor([this] { return main->prepared(); });
    }
    void closeProgram() {
        main->close();
        program.reset();
        main = nullptr;
    }
    static void waitFor(const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 10000) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }
    // A key pressed as a user does: once the page turned last is on screen and has been seen for a second.
    void key(QWidget* window, int code, bool autoRepeat = false, Qt::KeyboardModifiers modifiers = {}) {
        keyAfter(1000, window, code, autoRepeat, modifiers);
    }
    // A key pressed `ms` after the page turned last is on screen.
    void keyAfter(std::uint32_t ms, QWidget* window, int code, bool autoRepeat = false,
                  Qt::KeyboardModifiers modifiers = {}) {
        if (main != nullptr) {
            waitFor([this] { return main->pageOnScreen(); });
        }
        ticks += ms;
        // Shortcuts are matched when the key reaches the active window's widget, as the user's key does.
        window->activateWindow();
        waitFor([window] { return QApplication::activeWindow() == window->window(); });
        send(window, code, autoRepeat, modifiers);
    }
    // A key pressed at once, into the active window, before a page just turned has been painted.
    static void keyAtOnce(int code) {
        QWidget* window = QApplication::activeWindow();
        ASSERT_NE(window, nullptr);
        send(window, code, false, {});
    }
    static void send(QWidget* window, int code, bool autoRepeat, Qt::KeyboardModifiers modifiers) {
        QKeyEvent press(QEvent::KeyPress, code, modifiers, QString(), autoRepeat);
        QKeyEvent release(QEvent::KeyRelease, code, modifiers, QString(), autoRepeat);
        QApplication::sendEvent(window, &press);
        QApplication::sendEvent(window, &release);
    }

    FolderSandbox sandbox;
    // The program's clock, which the user's keys move on.
    std::uint32_t ticks = 100000;
    std::unique_ptr<TProgram> program;
    TfrmMain* main = nullptr;
    // The score history of the program running.
    TQuorvaneResult& scores() const { return *program->data().history(TTestKind::plain); }
    std::vector<QUrl> opened;
    bool hasBrowser = true;
};

} // namespace

TEST_F(ProgramWindowsTest, AnUnfinishedTestIsResumedAtStartAndEveryAnswerIsKept) {
    saveUnfinishedTest(7);
    // The additional-lines window was last on a screen that is gone: it comes back onto this one.
    writeTextFile(getConfigFileName(), "[setting]\r\npairComboIndex=1\r\nlineChartSetupListString=0,0\r\n"
                                       "[form]\r\nchartXPos=30\r\nchartYPos=40\r\nhintXPos=-5000\r\nhintYPos=3000\r\n");
    startProgram();
    EXPECT_EQ(frmCandleChart->pos(), QPoint(30, 40));
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(frmHint->pos())) << frmHint->pos().x();
    EXPECT_EQ(test->sessionNumber, 8);
    EXPECT_EQ(test->state, tsQuestion);
    EXPECT_FALSE(frmCandleChart->isHidden());
    EXPECT_FALSE(frmHint->isHidden());
    EXPECT_TRUE(frmScore->isHidden());
    EXPECT_EQ(frmCandleChart->windowTitle(), "Session 8");
    EXPECT_EQ(control<QStackedWidget>(main, "tbpMain")->currentIndex(), 1);
    EXPECT_EQ(control<QComboBox>(main, "cbxPair")->currentIndex(), 4); // not every pair is pre-calculated: USDJPY
    EXPECT_EQ(control<QListWidget>(frmHint, "lstAdditional")->count(), 1);
    EXPECT_EQ(frmCandleChart->chart->valueLists.size(), 1u) << "the close line, computed from the bars";

    key(frmCandleChart, Qt::Key_3); // STAY, from the chart window
    EXPECT_EQ(test->state, tsAnswer);
    // Lines changed on the answer page redraw it from what it shows: the result card stays over it.
    auto cardPixels = [] {
        const TBitmap32& overlay = frmCandleChart->chart->overlayLayer->bitmap;
        int n = 0;
        for (int y = 0; y < overlay.height(); y += 4) {
            for (int x = 0; x < overlay.width(); x += 4) {
                n += overlay.pixel(x, y) != 0 ? 1 : 0;
            }
        }
        return n;
    };
    const int card = cardPixels();
    ASSERT_GT(card, 0);
    control<QPushButton>(frmHint, "btnDeleteAllChart")->click();
    EXPECT_EQ(frmCandleChart->chart->valueLists.size(), 0u);
    EXPECT_EQ(cardPixels(), card);
    EXPECT_EQ(control<QStackedWidget>(main, "tbpMain")->currentIndex(), 2);
    key(main, Qt::Key_1); // LONG belongs to the question page: nothing happens
    EXPECT_EQ(test->state, tsAnswer);
    // The save starts once the answer page is painted and is written on the writer's thread.
    waitFor([] { return TQuorvaneResult().getCurrentTest()->getAnsweredCount() == 8; });
    {
        TQuorvaneResult saved;
        EXPECT_EQ(saved.getCurrentTest()->getAnsweredCount(), 8);
        EXPECT_EQ(saved.getCurrentTest()->sessions[7].answer.getSerial(), TPosition::Stay);
    }
    frmCandleChart->hide(); // as a window manager might, against the program's wish
    frmHint->showMinimized();
    key(main, Qt::Key_N);
    EXPECT_EQ(test->sessionNumber, 9);
    EXPECT_FALSE(frmCandleChart->isHidden()); // the next page shows them again
    EXPECT_FALSE(frmHint->isMinimized());
    closeProgram();

    const TIniFile ini(getConfigFileName());
    EXPECT_EQ(ini.readInteger("setting", "pairComboIndex", -1), 4);
    EXPECT_EQ(ini.readString("setting", "lineChartSetupListString", "?"), ""); // the lines cleared above
    TQuorvaneResult saved;
    EXPECT_EQ(saved.getCurrentTest()->getAnsweredCount(), 8);
}

TEST_F(ProgramWindowsTest, TheTestsKeysActInEveryWindowAndAFocusedListKeepsItsArrows) {
    saveUnfinishedTest(3);
    startProgram();
    ASSERT_EQ(test->state, tsQuestion);
    auto* lines = control<QComboBox>(frmHint, "cbxChart");
    lines->setFocus();
    key(lines, Qt::Key_2); // SHORT, typed into the lines window
    ASSERT_EQ(test->state, tsAnswer);
    key(lines, Qt::Key_Space); // NEXT: a combo box does not open on it
    EXPECT_EQ(test->sessionNumber, 5);
    EXPECT_FALSE(lines->view()->isVisible());
    key(lines, Qt::Key_Down); // the focused combo box keeps its arrow: no LONG or SHORT
    EXPECT_EQ(test->state, tsQuestion);
    EXPECT_EQ(lines->currentIndex(), 1);
    key(control<QListWidget>(frmHint, "lstAdditional"), Qt::Key_Up);
    EXPECT_EQ(test->state, tsQuestion);
    key(frmCandleChart, Qt::Key_Up); // the chart window has no such control: LONG
    EXPECT_EQ(test->state, tsAnswer);
    key(frmHint, Qt::Key_F1); // the help from the lines window
    EXPECT_EQ(opened.size(), 1u);
    key(frmHint, Qt::Key_Q, false, Qt::ControlModifier); // and quitting
    EXPECT_FALSE(main->isVisible());
    closeProgram();
    TQuorvaneResult saved;
    EXPECT_EQ(saved.getCurrentTest()->getAnsweredCount(), 5);
    EXPECT_EQ(saved.getCurrentTest()->sessions[3].answer.getSerial(), TPosition::Short);
}

TEST_F(ProgramWindowsTest, WithoutUsdJpyThePairThatIsPreCalculatedIsOffered) {
    std::filesystem::remove(getOhlcFolder() + "USDJPY.finished");
    writeTextFile(getOhlcFolder() + "EURUSD.finished", "");
    writeHistoryOrigin(TPair(0), THistoryOrigin::Imported);
    writeHistoryOrigin(TPair(TPair::USDJPY), THistoryOrigin::Demo);
    startProgram();
    ASSERT_FALSE(main->startFailed());
    auto* pairs = control<QComboBox>(main, "cbxPair");
    // The demo history is marked as such; imported history is not. A pair not pre-calculated says so.
    EXPECT_EQ(pairs->itemText(1), QStringLiteral("EURUSD"));
    EXPECT_EQ(pairs->itemText(4), QStringLiteral("USDJPY (デモ) (未計算)")); // and not pre-calculated
    EXPECT_EQ(pairs->currentIndex(), 1);                                     // EURUSD, the one pair that can be tested
    pairs->setCurrentIndex(2);
    QMetaObject::invokeMethod(pairs, "activated", Q_ARG(int, 2));
    EXPECT_EQ(pairs->currentIndex(), 1);
    EXPECT_TRUE(Dialogs::lastText().startsWith(QStringLiteral("EURUSD 以外のテストを行うには")))
        << Dialogs::lastText().toStdString();
    // Back to EURUSD by hand: a pre-calculated pair is taken without a word.
    Dialogs::message(MessageKind::Information, QStringLiteral("-")); // marks the last message
    pairs->setCurrentIndex(1);
    QMetaObject::invokeMethod(pairs, "activated", Q_ARG(int, 1));
    EXPECT_EQ(pairs->currentIndex(), 1);
    EXPECT_EQ(Dialogs::lastText(), QStringLiteral("-"));
    closeProgram();
}

TEST_F(ProgramWindowsTest, AFirstStartWithoutHistoryOffersTheDemoOrTheUsersOwnOrQuitting) {
    std::filesystem::remove(getOhlcFolder() + "USDJPY.finished");
    // Their own history: the import window opens; closed without importing, the choice comes again.
    Dialogs::setNextChoice(1);
    bool importShown = false;
    program = std::make_unique<TProgram>();
    main = &program->mainWindow();
    QTimer::singleShot(200, [&importShown] {
        importShown = frmImport->isVisible();
        Dialogs::setNextChoice(2); // then quitting
        frmImport->close();
    });
    main->show();
    waitFor([this] { return main->startFailed(); });
    EXPECT_TRUE(importShown);
    EXPECT_TRUE(main->startFailed()); // the start ends, and leaves no history behind
    EXPECT_FALSE(getHasAnyHistory());
    EXPECT_TRUE(Dialogs::lastText().startsWith(QStringLiteral("履歴データがないため")))
        << Dialogs::lastText().toStdString();
    program.reset();
    main = nullptr;
}

// Ctrl+Q while the demo history is made ends the program as a logout does: the writer stops at its next day and
// takes its partial files with it, and no message of a cancelled demo waits for an answer.
TEST_F(ProgramWindowsTest, CtrlQWhileTheDemoIsMadeEndsTheProgramAtOnce) {
    std::filesystem::remove(getOhlcFolder() + "USDJPY.finished");
    Dialogs::setNextChoice(0); // the demo history
    program = std::make_unique<TProgram>();
    main = &program->mainWindow();
    bool pressed = false;
    std::function<void()> pressWhenShown = [&] {
        QWidget* progress = QApplication::activeModalWidget();
        if (progress == nullptr || !progress->inherits("QProgressDialog")) {
            QTimer::singleShot(20, pressWhenShown);
            return;
        }
        key(progress, Qt::Key_Q, false, Qt::ControlModifier);
        pressed = true;
    };
    QTimer::singleShot(20, pressWhenShown);
    main->show();
    waitFor([this] { return main->startFailed(); });
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(main->startFailed());
    // The offer was the last box: none came after it.
    EXPECT_TRUE(Dialogs::lastText().startsWith(QStringLiteral("市場の履歴データがまだありません")))
        << Dialogs::lastText().toStdString();
    EXPECT_FALSE(getHasAnyHistory());
    program.reset();
    main = nullptr;
}

TEST_F(ProgramWindowsTest, FilesDroppedOnTheMainOrChartWindowOpenTheImportWindow) {
    const std::string file = sandbox.root() + "/EURUSD_2008.csv";
    writeTextFile(file, "2008-01-02 09:00,1.46010,1.46040,1.45990,1.46020\n");
    startProgram();
    for (QWidget* target : {static_cast<QWidget*>(main), static_cast<QWidget*>(frmCandleChart)}) {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        EXPECT_TRUE(enter.isAccepted()) << target->objectName().toStdString();
        // The window opens modal once the drop has ended: looked at from within, then closed.
        int listed = -1;
        QTimer::singleShot(100, [&listed] {
            listed = control<QTableWidget>(frmImport, "tblFiles")->rowCount();
            frmImport->close();
        });
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        waitFor([&listed] { return listed >= 0 && !frmImport->isVisible(); });
        EXPECT_EQ(listed, 1) << target->objectName().toStdString();
    }
    // While a test runs its prices stay: no import, by the command or by a drop, which says why.
    control<QComboBox>(main, "cbxTimeScale")->setCurrentIndex(4);
    key(main, Qt::Key_Return);
    ASSERT_EQ(test->state, tsQuestion);
    EXPECT_FALSE(control<QAction>(main, "actOpenImportForm")->isEnabled());
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frmCandleChart, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frmCandleChart, &drop);
    waitFor([] { return Dialogs::lastText().contains(QStringLiteral("履歴を読み込めません")); });
    EXPECT_TRUE(Dialogs::lastText().contains(QStringLiteral("テスト、弱点練習、振り返りの間は")))
        << Dialogs::lastText().toStdString();
    EXPECT_FALSE(frmImport->isVisible());
    closeProgram();
}

// An import from the window leaves the pair ready: pre-calculated by the import window, then chosen, with the
// years of its own history offered.
TEST_F(ProgramWindowsTest, AnImportLeavesThePairPreCalculatedAndChosenWithItsYears) {
    const std::string file = sandbox.root() + "/EURUSD_2012.csv";
    writeTextFile(file, "2012-03-05 09:00,1.32010,1.32040,1.31990,1.32020\n"
                        "2012-03-05 09:01,1.32020,1.32050,1.32000,1.32030\n");
    startProgram();
    QTimer::singleShot(100, [] {
        control<QPushButton>(frmImport, "btnImport")->click();
        control<QPushButton>(frmImport, "btnCancel")->click(); // "閉じる" once imported
    });
    main->openImport({QString::fromStdString(file)});
    EXPECT_TRUE(isPrecalculated(TPair(0)));
    EXPECT_EQ(control<QComboBox>(main, "cbxPair")->currentIndex(), 1);
    auto* years = control<QComboBox>(main, "cbxFirstYear");
    ASSERT_EQ(years->count(), 2);
    EXPECT_EQ(years->itemText(1), QStringLiteral("2012"));
    closeProgram();
}

TEST_F(ProgramWindowsTest, StartPageCommandsAndTheToolBar) {
    // A chart window stored smaller than a readable page comes back at the smallest readable size.
    writeTextFile(getConfigFileName(),
                  "[form]\r\nchartXPos=10\r\nchartYPos=10\r\nchartWidth=200\r\nchartHeight=120\r\n");
    startProgram();
    frmCandleChart->show();
    waitFor([] { return frmCandleChart->isVisible(); });
    EXPECT_GE(control<QWidget>(frmCandleChart, "ivrChart")->width(), TfrmCandleChart::minimumViewWidth);
    EXPECT_GE(control<QWidget>(frmCandleChart, "ivrChart")->height(), TfrmCandleChart::minimumViewHeight);
    frmCandleChart->hide();
    EXPECT_EQ(test->state, tsStart);
    EXPECT_EQ(control<QStackedWidget>(main, "tbpMain")->currentIndex(), 0);
    EXPECT_TRUE(frmCandleChart->isHidden());
    // Another pair while not every pair is pre-calculated: the message, and back to USDJPY.
    control<QComboBox>(main, "cbxPair")->setCurrentIndex(1);
    QMetaObject::invokeMethod(control<QComboBox>(main, "cbxPair"), "activated", Q_ARG(int, 1));
    EXPECT_EQ(control<QComboBox>(main, "cbxPair")->currentIndex(), 4);
    control<QAction>(main, "actOpenScore")->trigger();
    EXPECT_FALSE(frmScore->isHidden());
    control<QAction>(main, "actOpenScore")->trigger();
    EXPECT_TRUE(frmScore->isHidden());
    control<QToolButton>(main, "btnSoundEffect")->click();
    EXPECT_FALSE(soundEffect->enabled);
    control<QAction>(main, "actOpenHelp")->trigger();
    control<QAction>(main, "actOpenWebSite")->trigger();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_TRUE(opened[0].toLocalFile().endsWith("help/index.html"));
    EXPECT_EQ(opened[1].fragment(), "about");
    for (const QUrl& url : opened) { // the About section shows the version however the help was opened
        EXPECT_TRUE(url.query().contains("data=")) << url.toString().toStdString();
        EXPECT_TRUE(QUrlQuery(url).hasQueryItem("version")) << url.toString().toStdString();
    }
    hasBrowser = false; // no browser: the user is told where the help is
    control<QAction>(main, "actOpenHelp")->trigger();
    EXPECT_TRUE(Dialogs::lastText().contains(QString::fromStdString(getHelpFolder()) + "index.html"));

    // START from the keyboard: the chart window and the additional-lines window come up with session 1.
    control<QComboBox>(main, "cbxTimeScale")->setCurrentIndex(4); // 1時間
    key(main, Qt::Key_Return);
    EXPECT_EQ(test->state, tsQuestion);
    EXPECT_FALSE(frmCandleChart->isHidden());
    EXPECT_FALSE(frmHint->isHidden());
    ASSERT_EQ(scores().tests.getCount(), 1);
    EXPECT_EQ(scores().getCurrentTest()->timeStep.getSerial(), TTimeStep::oneHour);
    closeProgram();
    EXPECT_EQ(TIniFile(getConfigFileName()).readInteger("setting", "isSoundEnabled", -1), 0);
}

TEST_F(ProgramWindowsTest, ADoubledOrHeldKeyActsOnceAndNeverStartsAnUnwantedTest) {
    saveUnfinishedTest(18);
    startProgram();
    control<QComboBox>(main, "cbxTimeScale")->setCurrentIndex(4); // 1時間, the bars of the sandbox
    ASSERT_EQ(test->sessionNumber, 19);
    key(main, Qt::Key_1);
    key(main, Qt::Key_Return, true); // Enter held on the answer page: its repeats do not move on
    EXPECT_EQ(test->state, tsAnswer);
    key(main, Qt::Key_Return); // a press moves on by one question
    ASSERT_EQ(test->sessionNumber, 20);
    EXPECT_EQ(test->state, tsQuestion);
    key(main, Qt::Key_1);
    keyAtOnce(Qt::Key_Return); // the answer page not painted yet: the key was meant for the question
    EXPECT_EQ(test->state, tsAnswer);
    key(main, Qt::Key_Return); // NEXT after the last answer: the score board
    EXPECT_EQ(test->state, tsStart);
    EXPECT_FALSE(frmScore->isHidden());
    keyAtOnce(Qt::Key_Return); // the same key again, before the board is painted: the board stays
    EXPECT_EQ(scores().tests.getCount(), 1);
    EXPECT_FALSE(frmScore->isHidden());
    key(main, Qt::Key_Return, true); // a held key's repeats never act
    EXPECT_EQ(scores().tests.getCount(), 1);
    key(main, Qt::Key_Return); // a fresh press later starts the next test
    EXPECT_EQ(scores().tests.getCount(), 2);
    EXPECT_EQ(test->state, tsQuestion);
    key(main, Qt::Key_2, true);
    EXPECT_EQ(test->state, tsQuestion);
    closeProgram();
}

TEST_F(ProgramWindowsTest, WithoutConversionRatesTheProgramRunsAndLeavesOutWhatItCannotScore) {
    saveUnfinishedTest(20, 0); // a finished EURUSD test
    saveUnfinishedTest(5, 0);  // and an unfinished one
    writeTextFile(getConversionRateFileName(), "");
    THistoricalData euro; // its bars: USDJPY's points read as EURUSD's
    euro.loadFromFile(getOhlcFileName(TPair(TPair::USDJPY), TTimeStep(TTimeStep::oneHour)));
    euro.pair = TPair(0);
    euro.save();
    startProgram();
    ASSERT_FALSE(main->startFailed());
    // The unfinished EURUSD test goes on, in pips.
    EXPECT_EQ(test->state, tsQuestion);
    EXPECT_EQ(test->sessionNumber, 6);
    EXPECT_TRUE(frmCandleChart->bottomText().contains(QStringLiteral(" pips (")))
        << frmCandleChart->bottomText().toStdString();
    EXPECT_EQ(scores().unconvertibleCount, 1);
    EXPECT_EQ(scores().testCount, 0);
    frmScore->showScorePage(0);
    control<QAction>(main, "actOpenScore")->trigger();
    const QLabel* notice = control<QLabel>(frmScore, "lblNotice");
    EXPECT_TRUE(notice->text().contains(QStringLiteral("1 回分")));
    // Under the pages and the review strip, whole: it hides no figure and none of its lines is cut.
    EXPECT_GT(notice->y(), control<QWidget>(frmScore, "imgScore")->geometry().bottom());
    EXPECT_LE(notice->geometry().bottom(), frmScore->height() - 1);
    EXPECT_GE(notice->height(), notice->heightForWidth(notice->width()));
    key(main, Qt::Key_1);
    EXPECT_EQ(test->state, tsAnswer);
    EXPECT_TRUE(frmCandleChart->topText().contains(QStringLiteral(" pips (")))
        << frmCandleChart->topText().toStdString();
    closeProgram();
}

// A quit (a logout, Ctrl+Q) that closes the window while a warning of the opening is open (no conversion rates)
// ends the program before the window is shown; the opening once went on with the objects released and crashed.
TEST_F(ProgramWindowsTest, AQuitWhileTheOpeningsWarningIsOpenEndsTheProgram) {
    writeTextFile(getConversionRateFileName(), "");
    if (!fileExists(getSourceFileName(TPair(TPair::USDJPY)))) { // a history, whose missing rates are told
        writeTextFile(getSourceFileName(TPair(TPair::USDJPY)), "");
    }
    qunsetenv("QUORVANE_DIALOG_ECHO"); // a real box, open while the quit comes
    program = std::make_unique<TProgram>();
    main = &program->mainWindow();
    bool quitDuringBox = false;
    std::function<void()> quitWhenShown = [&] {
        if (QApplication::activeModalWidget() == nullptr) {
            QTimer::singleShot(20, quitWhenShown);
            return;
        }
        quitDuringBox = true;
        // The window closes first, as a second warning's box let a queued quit close it, then the box.
        main->close();
        QApplication::activeModalWidget()->close();
    };
    QTimer::singleShot(20, quitWhenShown);
    main->show();
    EXPECT_TRUE(quitDuringBox);
    EXPECT_TRUE(main->closed());
    EXPECT_FALSE(main->isVisible());
    EXPECT_FALSE(main->prepared());
    program.reset();
    main = nullptr;
}

TEST_F(ProgramWindowsTest, AReviewStepsThroughAFinishedTestAndLeavesTheTestInProgressAsItWas) {
    saveUnfinishedTest(20); // finished: No.1
    saveUnfinishedTest(20); // and No.2, the newest
    startProgram();
    ASSERT_EQ(test->state, tsStart);
    key(main, Qt::Key_R); // the newest finished test, from the START page
    EXPECT_FALSE(frmCandleChart->isHidden());
    EXPECT_EQ(frmCandleChart->windowTitle(), QStringLiteral("振り返り No.2  Session 1 / 20"));
    key(frmCandleChart, Qt::Key_Right);
    key(frmCandleChart, Qt::Key_Right);
    key(frmCandleChart, Qt::Key_Left);
    EXPECT_EQ(frmCandleChart->windowTitle(), QStringLiteral("振り返り No.2  Session 2 / 20"));
    key(main, Qt::Key_Return); // START does not act during a review
    EXPECT_EQ(scores().tests.getCount(), 2);
    key(frmCandleChart, Qt::Key_Escape);
    EXPECT_TRUE(frmCandleChart->isHidden()); // back to the START page as it was
    EXPECT_FALSE(main->reviewing());
    closeProgram();

    saveUnfinishedTest(7); // a second test, in progress at session 8
    startProgram();
    ASSERT_EQ(test->sessionNumber, 8);
    const QString top = frmCandleChart->topText();
    const QSize chartSize(frmCandleChart->chart->width, frmCandleChart->chart->height);
    const QSize windowSize = frmCandleChart->size();
    frmScore->showScorePage(0);
    auto* choice = control<QComboBox>(frmScore, "cbxReviewTest");
    EXPECT_EQ(choice->currentData().toInt(), 2);
    // Newest first, each named by its number and the day it was taken (test No.1 on 12/01, No.2 on 12/02).
    ASSERT_EQ(choice->count(), 2);
    EXPECT_TRUE(choice->itemText(0).startsWith(QStringLiteral("No.2  26/12/02 10:00")))
        << choice->itemText(0).toStdString();
    EXPECT_TRUE(choice->itemText(1).startsWith(QStringLiteral("No.1  26/12/01 10:00")))
        << choice->itemText(1).toStdString();
    control<QPushButton>(frmScore, "btnReview")->click(); // the board's choice: the newest finished test
    EXPECT_EQ(frmCandleChart->windowTitle(), QStringLiteral("振り返り No.2  Session 1 / 20"));
    // The review's row adds to the window: the chart is drawn at the size the test's pages had.
    EXPECT_EQ(QSize(frmCandleChart->chart->width, frmCandleChart->chart->height), chartSize);
    auto* back = control<QPushButton>(frmCandleChart, "btnReviewPrevious");
    auto* on = control<QPushButton>(frmCandleChart, "btnReviewNext");
    EXPECT_FALSE(back->isEnabled());
    EXPECT_TRUE(on->isEnabled());
    for (int page = 1; page < 20; ++page) {
        on->click();
    }
    EXPECT_EQ(frmCandleChart->windowTitle(), QStringLiteral("振り返り No.2  Session 20 / 20"));
    EXPECT_TRUE(back->isEnabled());
    EXPECT_FALSE(on->isEnabled());
    back->click();
    EXPECT_TRUE(on->isEnabled());
    key(frmCandleChart, Qt::Key_1); // LONG belongs to the test, which waits
    key(frmCandleChart, Qt::Key_Right);
    EXPECT_EQ(test->state, tsQuestion);
    EXPECT_EQ(scores().getCurrentTest()->getAnsweredCount(), 7);
    key(frmCandleChart, Qt::Key_Escape);
    EXPECT_EQ(frmCandleChart->windowTitle(), QStringLiteral("Session 8"));
    EXPECT_EQ(frmCandleChart->size(), windowSize);
    EXPECT_EQ(frmCandleChart->topText(), top);
    key(frmCandleChart, Qt::Key_3); // the test goes on
    EXPECT_EQ(test->state, tsAnswer);
    closeProgram();
}

TEST_F(ProgramWindowsTest, ADrillRunsLikeATestAndIsKeptOnlyInItsOwnFile) {
    saveUnfinishedTest(20); // a finished plain test
    startProgram();
    ASSERT_EQ(test->state, tsStart);
    control<QComboBox>(main, "cbxTimeScale")->setCurrentIndex(4); // 1時間, the bars of the sandbox
    const std::string scoreBefore = readFileBytes(getScoreFileName());
    key(main, Qt::Key_D);
    ASSERT_EQ(test->state, tsQuestion);
    EXPECT_EQ(frmCandleChart->windowTitle(), QStringLiteral("弱点練習  Session 1"));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Quorvane — 弱点練習"));
    for (int n = 1; n <= 20; ++n) {
        key(frmCandleChart, Qt::Key_1);
        key(main, Qt::Key_N);
    }
    EXPECT_EQ(test->state, tsStart);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Quorvane"));
    // The board opens on the drills' figures; its switch leads back to the plain tests' skill.
    EXPECT_FALSE(frmScore->isHidden());
    EXPECT_TRUE(frmScore->showsDrills());
    auto* drillView = control<QPushButton>(frmScore, "btnDrillView");
    EXPECT_TRUE(drillView->isVisible());
    drillView->click();
    EXPECT_FALSE(frmScore->showsDrills());
    EXPECT_EQ(scores().testCount, 1);
    key(main, Qt::Key_R); // the review opens the newest finished test: the drill
    EXPECT_EQ(frmCandleChart->windowTitle(), QStringLiteral("弱点練習の振り返り No.1  Session 1 / 20"));
    key(frmCandleChart, Qt::Key_Escape);
    closeProgram();

    EXPECT_EQ(readFileBytes(getScoreFileName()), scoreBefore);
    TConversionTable rates(getConversionRateFileName());
    const TPairList pairs(getPairInfoFileName());
    rates.setPairs(&pairs);
    TQuorvaneResult drills({}, &rates, TTestKind::drill);
    ASSERT_EQ(drills.tests.getCount(), 1);
    EXPECT_TRUE(drills.getCurrentTest()->getIsFinished());
    EXPECT_EQ(drills.testCount, 1);
}

TEST_F(ProgramWindowsTest, EnglishOnAnEnglishDesktopAndJapaneseExactlyAsWrittenOnAJapaneseOne) {
    const QString translations = QStringLiteral(QUORVANE_TEST_PROGRAM_DIR) + QStringLiteral("/translations");
    const struct {
        const char* desktop;
        const char* start;    // the START action's caption
        const char* lines;    // the additional-lines window's title
        const char* question; // the chart's top bar on the first question
        const char* note;     // the score board's first menu note
        const char* pictures; // the folder the result cards are read from
        const char* help;
        const char* noReview; // the message R gives with no finished test
        const char* caption;  // the chart window's title on the first question
    } cases[] = {
        {"en_US", "START", "Indicator lines", "   Where will the price be 10 bars (10 hours) from now?",
         "The scores of your last test", "image/en/", "help/en/", "No finished test to review yet.", "Question 1"},
        {"ja_JP", "はじめる", "チャートの追加と削除", "   10 Bar ( 10 時間 ) 後を予想しなさい。",
         "最後に行ったテストのスコアを表示します", "image/", "help/", "振り返れる終えたテストがまだありません。",
         "Session 1"},
    };
    for (const auto& c : cases) {
        const QString language = Language::choose(QString(), {QString::fromLatin1(c.desktop)});
        ASSERT_TRUE(Language::install(language, translations)) << c.desktop;
        std::filesystem::remove(getScoreFileName()); // no test to resume from the round before
        startProgram();
        ASSERT_EQ(test->state, tsStart);
        EXPECT_EQ(control<QAction>(main, "actTestStart")->text(), QString::fromUtf8(c.start)) << c.desktop;
        EXPECT_EQ(frmHint->windowTitle(), QString::fromUtf8(c.lines));
        EXPECT_EQ(TScoreMenu::note(0), QString::fromUtf8(c.note));
        EXPECT_EQ(getImageFolder(), sandbox.programDir() + c.pictures);
        EXPECT_EQ(getHelpFolder(), sandbox.programDir() + c.help);
        EXPECT_TRUE(fileExists(getImageFolder() + "plane_correct.png"));
        control<QAction>(main, "actOpenReview")->trigger();
        EXPECT_EQ(Dialogs::lastText(), QString::fromUtf8(c.noReview));
        control<QComboBox>(main, "cbxTimeScale")->setCurrentIndex(4); // one hour
        key(main, Qt::Key_Return);
        ASSERT_EQ(test->state, tsQuestion);
        EXPECT_EQ(frmCandleChart->topText(), QString::fromUtf8(c.question));
        EXPECT_EQ(frmCandleChart->windowTitle(), QString::fromUtf8(c.caption));
        closeProgram();
    }
    // An English note breaks between words only.
    ASSERT_TRUE(Language::install(QStringLiteral("en"), translations));
    for (int i = 0; i < TScoreMenu::count(); ++i) {
        const QStringList lines = TScoreMenu::noteLines(i);
        EXPECT_EQ(lines.join(QLatin1Char(' ')), TScoreMenu::note(i)) << i;
    }
    Language::install(QStringLiteral("ja"), translations);
}

// The years chosen on the START page decide where the windows come from, are kept in config.txt, and a range
// without history says so instead of starting.
TEST_F(ProgramWindowsTest, TheYearsChosenOnTheStartPageBoundTheWindows) {
    startProgram();
    control<QComboBox>(main, "cbxTimeScale")->setCurrentIndex(4); // the hourly bars
    auto* first = control<QComboBox>(main, "cbxFirstYear");
    auto* last = control<QComboBox>(main, "cbxLastYear");
    EXPECT_EQ(first->currentIndex(), 0); // every year
    EXPECT_FALSE(last->isEnabled());
    auto choose = [](QComboBox* combo, int year) {
        const int index = combo->findData(year);
        ASSERT_GE(index, 0) << year;
        combo->setCurrentIndex(index);
        QMetaObject::invokeMethod(combo, "activated", Q_ARG(int, index));
    };
    choose(first, 2008); // the hourly bars end in 2007
    EXPECT_TRUE(last->isEnabled());
    Dialogs::message(MessageKind::Information, QStringLiteral("-"));
    key(main, Qt::Key_Return);
    EXPECT_EQ(test->state, tsStart);
    EXPECT_TRUE(Dialogs::lastText().contains(QStringLiteral("年の履歴がありません")))
        << Dialogs::lastText().toStdString();
    EXPECT_EQ(scores().tests.getCount(), 0);
    choose(last, 2007); // a last year before the first takes the first along
    EXPECT_EQ(first->currentData().toInt(), 2007);
    key(main, Qt::Key_Return);
    ASSERT_EQ(test->state, tsQuestion);
    for (const TSessionRecord& s : scores().getCurrentTest()->sessions) {
        EXPECT_EQ(yearOfStamp(s.chartStartTime), 2007);
    }
    closeProgram();
    EXPECT_NE(readFileBytes(getConfigFileName()).find("testYears=2007-2007"), std::string::npos);
}

// The START page offers what can be practised: the years the pair has (a stored range it lacks gives way to every
// year), the pairs not yet pre-calculated marked, and a random pair drawn among the ready ones, which it says.
TEST_F(ProgramWindowsTest, TheStartPageOffersTheReadyPairsAndTheirYears) {
    THistoricalData hours, days;
    hours.load(TPair(TPair::USDJPY), TTimeStep(TTimeStep::oneHour));
    hours.convertTo(days, stamp2007, TTimeStep(TTimeStep::oneDay), hours.getLastTime() + 60);
    days.save();
    writeTextFile(getConfigFileName(), "[setting]\r\ntimeStepComboIndex=4\r\ntestYears=2012-2014\r\n");
    startProgram();
    auto* pair = control<QComboBox>(main, "cbxPair");
    auto* first = control<QComboBox>(main, "cbxFirstYear");
    ASSERT_EQ(first->count(), 2);
    EXPECT_EQ(first->itemData(1).toInt(), 2007);
    EXPECT_EQ(first->currentIndex(), 0);
    EXPECT_EQ(control<QComboBox>(main, "cbxLastYear")->count(), 1);
    EXPECT_TRUE(pair->itemText(1).endsWith(QStringLiteral(" (未計算)"))) << pair->itemText(1).toStdString();
    EXPECT_FALSE(pair->itemText(TPair::USDJPY + 1).contains(QStringLiteral("未計算")));
    EXPECT_EQ(pair->itemText(0), QStringLiteral("ランダム (計算済みの 1 ペアから)"));
    Dialogs::message(MessageKind::Information, QStringLiteral("-"));
    pair->setCurrentIndex(0);
    QMetaObject::invokeMethod(pair, "activated", Q_ARG(int, 0));
    EXPECT_EQ(pair->currentIndex(), 0);
    EXPECT_EQ(Dialogs::lastText(), QStringLiteral("-")); // the random choice is taken without a word
    key(main, Qt::Key_Return);
    ASSERT_EQ(test->state, tsQuestion);
    EXPECT_EQ(scores().getCurrentTest()->pair.getSerial(), TPair::USDJPY);
    closeProgram();
    EXPECT_NE(readFileBytes(getConfigFileName()).find("testYears=\r\n"), std::string::npos);

    // A stored range that overlaps the pair's years is narrowed to them.
    writeTextFile(getConfigFileName(), "[setting]\r\npairComboIndex=4\r\ntestYears=2005-2009\r\n");
    startProgram();
    EXPECT_EQ(control<QComboBox>(main, "cbxFirstYear")->currentData().toInt(), 2007);
    EXPECT_EQ(control<QComboBox>(main, "cbxLastYear")->currentData().toInt(), 2007);
    closeProgram();
}

// Esc ends a test before its last question once the user confirms: what was answered stays in score.txt, and
// the next start does not take the test up again.
TEST_F(ProgramWindowsTest, EscEndsATestAfterAskingAndTheTestIsNotResumed) {
    writeTextFile(getConfigFileName(), "[setting]\r\npairComboIndex=4\r\ntimeStepComboIndex=4\r\n");
    startProgram();
    key(main, Qt::Key_Return);
    ASSERT_EQ(test->state, tsQuestion);
    key(frmCandleChart, Qt::Key_1);
    key(main, Qt::Key_N);
    ASSERT_EQ(test->state, tsQuestion);
    Dialogs::setNextChoice(1); // 続ける: nothing changes
    key(frmCandleChart, Qt::Key_Escape);
    EXPECT_TRUE(Dialogs::lastText().contains(QStringLiteral("答えた 1 問"))) << Dialogs::lastText().toStdString();
    EXPECT_EQ(test->state, tsQuestion);
    Dialogs::setNextChoice(0); // やめる
    key(main, Qt::Key_Escape);
    EXPECT_EQ(test->state, tsStart);
    EXPECT_EQ(control<QStackedWidget>(main, "tbpMain")->currentIndex(), 0);
    EXPECT_TRUE(frmCandleChart->isHidden());
    closeProgram();

    startProgram();
    EXPECT_EQ(test->state, tsStart);
    ASSERT_EQ(scores().tests.getCount(), 1);
    EXPECT_EQ(scores().getCurrentTest()->getAnsweredCount(), 1);
    key(main, Qt::Key_Return); // a new test starts as ever
    EXPECT_EQ(test->state, tsQuestion);
    closeProgram();
}

// The score board's pages open by keys: Ctrl+1 to Ctrl+9, and Ctrl+PgDown / Ctrl+PgUp to the next and the one
// before, round the ends; the plain digits still answer the test.
TEST_F(ProgramWindowsTest, TheScoreBoardsPagesOpenByKeys) {
    saveUnfinishedTest(20);
    startProgram();
    control<QAction>(main, "actOpenScore")->trigger();
    ASSERT_TRUE(frmScore->isVisible());
    auto* menu = frmScore->findChild<TScoreMenu*>();
    ASSERT_NE(menu, nullptr);
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        int page;
    } steps[] = {{Qt::Key_3, Qt::ControlModifier, 2},      {Qt::Key_PageDown, Qt::ControlModifier, 3},
                 {Qt::Key_9, Qt::ControlModifier, 8},      {Qt::Key_PageDown, Qt::ControlModifier, 0},
                 {Qt::Key_PageUp, Qt::ControlModifier, 8}, {Qt::Key_PageUp, Qt::ControlModifier, 7},
                 {Qt::Key_1, Qt::ControlModifier, 0}};
    for (const auto& step : steps) {
        key(frmScore, step.key, false, step.modifiers);
        EXPECT_EQ(menu->selectedIndex(), step.page) << step.key;
    }
    closeProgram();
}

// H beside a question shows the next larger time scale in the chart window, whose size stays: the chart gives
// up the room. The lines window's box follows, the answer records it, and config.txt keeps it; without the
// larger scale's bar file the question stands and the user is told.
TEST_F(ProgramWindowsTest, HShowsTheLargerTimeScaleBesideTheQuestionInAWindowThatKeepsItsSize) {
    writeTextFile(getConfigFileName(), "[setting]\r\npairComboIndex=4\r\ntimeStepComboIndex=4\r\n");
    THistoricalData hours, six;
    hours.load(TPair(TPair::USDJPY), TTimeStep(TTimeStep::oneHour));
    hours.convertTo(six, stamp2007, TTimeStep(TTimeStep::sixHours), hours.getLastTime() + 60);
    six.save();
    startProgram();
    key(main, Qt::Key_Return);
    ASSERT_EQ(test->state, tsQuestion);
    frmCandleChart->resize(600, 450);
    waitFor([] { return frmCandleChart->size() == QSize(600, 450); });
    auto* view = control<QWidget>(frmCandleChart, "ivrChart");
    auto* beside = control<QWidget>(frmCandleChart, "ivrContext");
    const int wholeWidth = view->width();
    EXPECT_TRUE(beside->isHidden());

    key(frmCandleChart, Qt::Key_H);
    EXPECT_EQ(frmCandleChart->size(), QSize(600, 450));
    EXPECT_TRUE(control<QCheckBox>(frmHint, "chkContext")->isChecked());
    EXPECT_EQ(beside->width(), TfrmCandleChart::contextWidthFor(wholeWidth));
    EXPECT_EQ(view->width() + beside->width(), wholeWidth);
    EXPECT_GE(view->width(), TfrmCandleChart::minimumViewWidthBesideContext);
    ASSERT_EQ(frmCandleChart->context->bars.getCount(), contextBarCount);
    EXPECT_EQ(frmCandleChart->context->bars.timeStep.getSerial(), TTimeStep::sixHours);
    EXPECT_EQ(frmCandleChart->context->bars.getItem(contextBarCount - 1).close,
              frmCandleChart->chart->bars.getItem(19).close);

    key(main, Qt::Key_1);
    ASSERT_EQ(test->state, tsAnswer);
    EXPECT_EQ(scores().getCurrentTest()->sessions[0].context, TContextShown::shown);
    // Marked once the answer is on disk, after the page is painted.
    waitFor([this] { return TTestContexts().of(*scores().getCurrentTest(), 1) == TContextShown::shown; });
    EXPECT_EQ(TTestContexts().of(*scores().getCurrentTest(), 1), TContextShown::shown);
    EXPECT_GT(frmCandleChart->context->bars.getCount(), contextBarCount) << "the answer runs on to the exit";

    control<QCheckBox>(frmHint, "chkContext")->click(); // off from the lines window
    EXPECT_TRUE(beside->isHidden());
    EXPECT_EQ(view->width(), wholeWidth);
    key(main, Qt::Key_N);
    key(main, Qt::Key_2);
    EXPECT_EQ(scores().getCurrentTest()->sessions[1].context, TContextShown::hidden);

    std::filesystem::remove(getOhlcFileName(TPair(TPair::USDJPY), TTimeStep(TTimeStep::sixHours)));
    Dialogs::message(MessageKind::Information, QStringLiteral("-"));
    key(main, Qt::Key_N);
    key(frmHint, Qt::Key_H);
    EXPECT_EQ(test->state, tsQuestion);
    EXPECT_TRUE(Dialogs::lastText().contains(QStringLiteral("上位足のチャートを表示できません")))
        << Dialogs::lastText().toStdString();
    EXPECT_EQ(frmCandleChart->context->bars.getCount(), 0);
    closeProgram();
    EXPECT_NE(readFileBytes(getConfigFileName()).find("isContextShown=1"), std::string::npos);
}

// A replay's levels by keys and the mouse: placed as the position opens at the distances chosen on the page
// (kept in config.txt), S and T remove and place them, Shift and Ctrl with ↑ ↓ move them, and they are dragged
// on the chart; the buttons say what is set.
TEST_F(ProgramWindowsTest, AReplaysStopAndTargetAreSetAndMovedByKeysAndTheMouse) {
    writeTextFile(getConfigFileName(), "[setting]\r\npairComboIndex=4\r\ntimeStepComboIndex=4\r\nreplayOrders=1:2\r\n");
    startProgram();
    EXPECT_EQ(control<QComboBox>(main, "cbxReplayOrders")->currentData().toString(), QStringLiteral("1:2"));
    key(main, Qt::Key_P);
    key(main, Qt::Key_1);
    ASSERT_EQ(test->state, tsReplay);
    const TOrderLevels placed = test->replayLevels();
    const std::int32_t entry = test->getCurrentSession().entryPrice;
    ASSERT_TRUE(placed.hasStop() && placed.hasTarget());
    EXPECT_LT(placed.stop, entry);
    EXPECT_GT(placed.target, entry);
    EXPECT_TRUE(control<QPushButton>(main, "btnReplayStop")->isChecked());

    key(frmCandleChart, Qt::Key_Up, false, Qt::ShiftModifier);
    EXPECT_GT(test->replayLevels().stop, placed.stop);
    key(main, Qt::Key_Down, false, Qt::ControlModifier);
    EXPECT_LT(test->replayLevels().target, placed.target);
    EXPECT_EQ(test->replayShown(), 0) << "the arrows with a modifier move a level, not the replay";
    key(main, Qt::Key_S);
    EXPECT_FALSE(test->replayLevels().hasStop());
    EXPECT_FALSE(control<QPushButton>(main, "btnReplayStop")->isChecked());
    key(main, Qt::Key_T);
    EXPECT_FALSE(test->replayLevels().hasTarget());
    key(main, Qt::Key_S);
    EXPECT_TRUE(control<QPushButton>(main, "btnReplayStop")->isChecked());
    EXPECT_EQ(test->replayLevels().stop, placed.stop) << "placed again at the distance chosen";

    // Dragged with the mouse: halfway to the entry line the stop follows; onto the entry's close it is refused.
    auto* view = frmCandleChart->findChild<QWidget*>("ivrChart");
    const TCandleChart& chart = *frmCandleChart->chart;
    const auto drag = [view](int fromY, int toY) {
        for (const auto& [type, y] : {std::pair{QEvent::MouseButtonPress, fromY}, std::pair{QEvent::MouseMove, toY},
                                      std::pair{QEvent::MouseButtonRelease, toY}}) {
            QMouseEvent event(type, QPointF(300, y), view->mapToGlobal(QPointF(300, y)), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view, &event);
        }
    };
    const int stopY = chart.priceToY(placed.stop), entryY = chart.priceToY(entry);
    ASSERT_GT(stopY - entryY, 4);
    drag(stopY, (stopY + entryY) / 2);
    const std::int32_t dragged = test->replayLevels().stop;
    EXPECT_GT(dragged, placed.stop);
    EXPECT_LT(dragged, entry);
    drag(chart.priceToY(dragged), entryY - 3);
    EXPECT_EQ(test->replayLevels().stop, dragged) << "a stop above the last close is refused";
    closeProgram();
    EXPECT_NE(readFileBytes(getConfigFileName()).find("replayOrders=1:2"), std::string::npos);
}

// The chart's tools as a user works them: Alt+H and a click draw a level on the question (at the close of the
// bar clicked), Alt+T and two clicks a trend line, Esc ends a tool without ending the test, a click
// selects a line and Delete removes it. Each change is on disk at once; the lines stay on the answer page, and
// a question's lines come back when the test resumes. J on the answer page edits its note: Enter keeps it,
// Esc leaves it as it was.
TEST_F(ProgramWindowsTest, LinesDrawnOnAQuestionStayWithItAndJKeepsANoteOnTheAnswer) {
    writeTextFile(getConfigFileName(), "[setting]\r\npairComboIndex=4\r\ntimeStepComboIndex=4\r\n");
    startProgram();
    key(main, Qt::Key_Return);
    ASSERT_EQ(test->state, tsQuestion);
    auto* view = frmCandleChart->findChild<QWidget*>("ivrChart");
    const TCandleChart& chart = *frmCandleChart->chart;
    const auto click = [view](int x, int y) {
        for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPointF(x, y), view->mapToGlobal(QPointF(x, y)), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view, &event);
        }
    };
    const auto onDisk = [this](int session) {
        return TChartDrawings().of(TTestKind::plain, *scores().getCurrentTest(), session);
    };
    const THistoricalRecord bar10 = chart.bars.getItem(10), bar5 = chart.bars.getItem(5),
                            bar15 = chart.bars.getItem(15);
    key(main, Qt::Key_H, false, Qt::AltModifier);
    click(chart.barToX(10) + 2, chart.priceToY(bar10.close));
    const TDrawnLine level = TDrawnLine::level(bar10.close);
    ASSERT_EQ(frmCandleChart->drawnLines(), std::vector<TDrawnLine>{level});
    key(main, Qt::Key_T, false, Qt::AltModifier);
    click(chart.barToX(5), chart.priceToY(bar5.high));
    key(main, Qt::Key_Escape);
    EXPECT_EQ(test->state, tsQuestion) << "Esc ended the tool, not the test";
    click(chart.barToX(15), chart.priceToY(bar15.low));
    EXPECT_EQ(frmCandleChart->drawnLines().size(), 1u) << "the tool had ended";
    key(frmCandleChart, Qt::Key_T, false, Qt::AltModifier);
    click(chart.barToX(5), chart.priceToY(bar5.high));
    click(chart.barToX(15), chart.priceToY(bar15.low));
    const TDrawnLine trend = TDrawnLine::trend(bar5.time, bar5.high, bar15.time, bar15.low);
    EXPECT_EQ(onDisk(1), (std::vector<TDrawnLine>{level, trend}));
    click(chart.barToX(3), chart.priceToY(bar10.close)); // on the level: selected
    key(main, Qt::Key_Delete);
    EXPECT_EQ(onDisk(1), std::vector<TDrawnLine>{trend});

    key(main, Qt::Key_1);
    ASSERT_EQ(test->state, tsAnswer);
    EXPECT_EQ(frmCandleChart->drawnLines(), std::vector<TDrawnLine>{trend}) << "the answer page keeps the lines";
    // The note editor is modal: what the user types is typed once it is up.
    const auto editNote = [this](const std::function<void(QWidget*)>& type) {
        QTimer poll; // once the editor is up
        bool typed = false;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QWidget* editor = QApplication::activeModalWidget(); editor != nullptr && !typed) {
                typed = true;
                type(editor);
            }
        });
        poll.start(10);
        key(main, Qt::Key_J);
        EXPECT_TRUE(typed);
    };
    editNote([](QWidget* editor) {
        control<QLineEdit>(editor, "edtNoteText")->setText(QStringLiteral("早すぎた, \"fake\""));
        control<QLineEdit>(editor, "edtNewTags")->setText(QStringLiteral("breakout, 押し目"));
        control<QRadioButton>(editor, "rdoConfidence3")->setChecked(true);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(control<QLineEdit>(editor, "edtNoteText"), &enter);
    });
    const TJournalNote kept{"早すぎた, \"fake\"", {"breakout", "押し目"}, 3};
    EXPECT_EQ(TJournal().of(TTestKind::plain, *scores().getCurrentTest(), 1), kept);
    EXPECT_TRUE(frmCandleChart->noteText().contains(QStringLiteral("早すぎた")))
        << frmCandleChart->noteText().toStdString();
    editNote([](QWidget* editor) {
        control<QLineEdit>(editor, "edtNoteText")->setText(QStringLiteral("thrown away"));
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(control<QLineEdit>(editor, "edtNoteText"), &escape);
    });
    EXPECT_EQ(TJournal().of(TTestKind::plain, *scores().getCurrentTest(), 1), kept);
    EXPECT_EQ(test->state, tsAnswer);

    // The next question's line, and the program ended before it is answered: it comes back with the question.
    key(main, Qt::Key_Return);
    ASSERT_EQ(test->state, tsQuestion);
    EXPECT_TRUE(frmCandleChart->drawnLines().empty());
    EXPECT_TRUE(frmCandleChart->noteText().isEmpty());
    key(main, Qt::Key_H, false, Qt::AltModifier);
    const THistoricalRecord last = chart.bars.getItem(19);
    click(chart.barToX(19), chart.priceToY(last.open));
    closeProgram();
    startProgram();
    ASSERT_EQ(test->state, tsQuestion);
    ASSERT_EQ(test->sessionNumber, 2);
    EXPECT_EQ(frmCandleChart->drawnLines(), std::vector<TDrawnLine>{TDrawnLine::level(last.open)});
    closeProgram();
}

// A replay by keys: P starts it, 1 opens the position, → and Space show a bar each, A plays them at the speed
// chosen on the page, C closes; the answer is kept in replay.txt, none in score.txt.
TEST_F(ProgramWindowsTest, AReplayByKeysShowsTheBarsAheadOneAtATimeAndClosesWhereTheUserCloses) {
    writeTextFile(getConfigFileName(), "[setting]\r\npairComboIndex=4\r\ntimeStepComboIndex=4\r\n"
                                       "replayBarsPerSecond=5\r\n");
    startProgram();
    key(main, Qt::Key_P);
    ASSERT_EQ(test->state, tsQuestion);
    ASSERT_TRUE(test->isReplay());
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Quorvane — リプレイ"));
    key(frmCandleChart, Qt::Key_1); // keys act wherever the focus is
    ASSERT_EQ(test->state, tsReplay);
    EXPECT_EQ(control<QStackedWidget>(main, "tbpMain")->currentIndex(), tsReplay);
    EXPECT_EQ(frmCandleChart->chart->bars.getCount(), 20);
    EXPECT_EQ(frmCandleChart->chart->slotCount, 30) << "laid out for the bars still to come";
    key(main, Qt::Key_Right);
    key(frmHint, Qt::Key_Space);
    EXPECT_EQ(test->replayShown(), 2);
    EXPECT_EQ(frmCandleChart->chart->bars.getCount(), 22);
    EXPECT_EQ(control<QComboBox>(main, "cbxReplaySpeed")->currentData().toInt(), 5);

    key(main, Qt::Key_A);
    waitFor([] { return test->replayShown() >= 4; });
    key(main, Qt::Key_A); // stops
    const int shown = test->replayShown();
    processEventsFor(450);
    EXPECT_EQ(test->replayShown(), shown) << "stopped";
    ASSERT_LT(shown, 10);

    key(frmCandleChart, Qt::Key_C);
    ASSERT_EQ(test->state, tsAnswer);
    const auto saved = [] { // written on the writer's thread once the page is painted
        const TQuorvaneResult read(getReplayFileName(), nullptr, TTestKind::replay);
        return read.tests.getCount() == 1 && read.tests.getTest(0).sessions[0].getIsAnswered();
    };
    waitFor(saved);
    const TQuorvaneResult replays(getReplayFileName(), nullptr, TTestKind::replay);
    const TSessionRecord& closed = replays.tests.getTest(0).sessions[0];
    EXPECT_EQ(closed.answer.getSerial(), TPosition::Long);
    EXPECT_LE(closed.exitTime, closed.entryTime + shown * 60);
    EXPECT_GT(closed.exitTime, closed.entryTime);
    EXPECT_EQ(scores().tests.getCount(), 0);
    EXPECT_EQ(frmCandleChart->chart->bars.getCount(), 30) << "the answer page shows the bars to the horizon";
    key(main, Qt::Key_Return); // NEXT
    ASSERT_EQ(test->sessionNumber, 2);

    // A Space meant for one more bar, pressed as the position closed, does not pass over the answer page.
    key(main, Qt::Key_2);
    key(main, Qt::Key_Right);
    key(main, Qt::Key_C);
    ASSERT_EQ(test->state, tsAnswer);
    keyAfter(250, main, Qt::Key_Space);
    EXPECT_EQ(test->state, tsAnswer);
    keyAfter(250, main, Qt::Key_Return); // NEXT, once the user could see the answer page
    EXPECT_EQ(test->state, tsQuestion);
    EXPECT_EQ(test->sessionNumber, 3);
    closeProgram();
}
