#pragma once
// The main window: pair and time-scale choice, START, LONG / SHORT / STAY, NEXT, and the tool bar
// (exit, score board, help, about, sound switch, pre-calculation). Its creation, first showing and
// closing create, prepare and release the program's objects in a fixed order.
#include "app/Config.h"
#include "app/MainCommands.h"
#include "app/MainPages.h"
#include "app/ProgramObjects.h"
#include "scoring/TestController.h"

#include <QAction>
#include <QMainWindow>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

class QComboBox;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;
class TTestReview;

class TfrmMain : public QMainWindow, public ISettingsTarget {
    Q_OBJECT
public:
    // `userData` is the user's data, which the program's entry owns; the window opens and closes it.
    explicit TfrmMain(TProgramData& userData, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Makes the page of the state (START, question, answer) the visible one; only its commands then act.
    void showPage(TTestState state);
    // Shows finished test `number` (as the score board numbers them) in the chart window, answer page by
    // answer page; the test in progress, if any, waits untouched until the review ends.
    void startReview(int number, TTestKind kind = TTestKind::plain);
    void stepReview(int step);
    void endReview();
    // A review of a finished test is on screen.
    bool reviewing() const { return objects_.review() != nullptr && objects_.review()->isActive(); }
    // Opens the import window with these files (and the files of these folders) listed; once it has
    // imported (and pre-calculated what it imported), the conversion rates are read again and the first pair
    // imported is chosen.
    void openImport(const QStringList& paths = {});
    // The test's and the review's keys, quitting and the help act in `window` too, wherever its focus is.
    void shareCommands(QWidget* window);
    // Ctrl+Q only, for a window whose keys are its own (the pre-calculation and import windows).
    void shareQuit(QWidget* window);
    // Brings the window to the front (a second start asked for it).
    void bringToFront();
    // Closes the program as its quit command does, once no modal window (a message, a running
    // pre-calculation) is open: those are closed or waited for first.
    void requestQuit();
    // The start failed (a file the program needs is missing); the program is ending.
    bool startFailed() const { return startFailed_; }
    // The first showing has ended: the window is ready for the user.
    bool prepared() const { return prepared_; }
    // The window has closed and released the program's objects (a quit may come before the event loop runs:
    // during a warning of the opening).
    bool closed() const { return closed_; }
    // The page turned last has been painted: a key pressed now acts on it.
    bool pageOnScreen() const;

    // The program's start, which the program runs once the window is on screen (onFirstShown): whether the
    // objects are prepared for it; its end when it failed (the program quits, writing nothing); the pair
    // offered and the lists marked once the history is there; the START page; the end of a start that went
    // well (the score board's page, prepared()).
    std::function<void()> onFirstShown;
    bool readyToStart();
    void endStart();
    void offerReadyPairs();
    void showStartPage();
    void startDone();
    // Asked by a quit: true when the start was writing the demo history and has been asked to stop (the quit
    // waits for it).
    std::function<bool()> stopStart;
    // Switches the window's controls off while the demo history is written, and on again.
    void enableInput(bool enabled);

    // ISettingsTarget
    int getTimeScaleIndex() const override;
    void setTimeScaleIndex(int index) override;
    int getPairIndex() const override;
    void setPairIndex(int index) override;
    TYearRange getYearRange() const override;
    void setYearRange(TYearRange range) override;
    bool getSoundEnabled() const override;
    void setSoundEnabled(bool enabled) override;
    bool getContextShown() const override;
    void setContextShown(bool shown) override;
    int getReplaySpeed() const override;
    void setReplaySpeed(int barsPerSecond) override;
    TOrderDistances getReplayOrders() const override;
    void setReplayOrders(TOrderDistances distances) override;
    void lineSetupChanged() override;
    TWindowPlace getWindowPlace(TWindowId window) const override;
    void setWindowPlace(TWindowId window, const TWindowPlace& place) override;

    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Coming back to the window, the user sees what another process (quorvane-data) made of the pairs.
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Files and folders dropped onto the main or the chart window open the import window.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The commands (tests find them by their object names) and the controls.
    std::unique_ptr<class TMainCommands> commands_;
    QAction* command(TCommand c) const;
    TMainPages pages_;
    // Shows the next bar of a replay while it plays.
    QTimer* tmrReplay;

    void FormCreate();
    // The first showing: objects and settings as the window appears (the program's start follows once it is
    // on screen).
    void FormShow();
    void FormClose();
    // Creates the commands and connects what each does.
    void createActions();
    // Enables the commands of the page on screen, or only the review's while a review runs.
    void enableCommands();
    // What the lists and the replay's choices do when the user picks from them.
    void connectPages();
    void prepareLists();
    // The pair list marks the pairs whose history is the demo: "EURUSD (デモ)".
    void markHistoryOrigins();
    // Fills the years lists with the years of the pair chosen.
    void offerPairsYears();

    void actTestStartExecute();
    // Starts a plain test, a drill or a replay on the pair and time scale chosen.
    void startChosen(TTestKind kind);
    // Plays a replay's bars ahead, or stops; the button says which it does next.
    void setReplayPlaying(bool playing);
    // The stop and target buttons say whether the open position has each.
    void showReplayLevels();
    void actOpenScoreExecute();
    // Asks, then ends the running test before its last question.
    void actTestAbandonExecute();
    void actOpenHelpExecute();
    void actOpenWebSiteExecute();
    // Opens the help in the desktop's browser at `section`; without a browser, says where the file is.
    void openHelp(const QString& section);
    void actOpenExtractFormExecute();

    void btnSoundEffectClick();
    void cbxPairChange();
    void cbxYearChange();
    // The pair chosen can be tested: it is pre-calculated (for the random choice, every pair is).
    bool pairChosenIsFinished() const;
    // Runs a command; an error it meets is shown, and the program goes on.
    void guarded(const std::function<void()>& command);
    // The answer whose chart is on screen (a question, an answer page, a replay, a review's page): its kind,
    // test and session; none on the START page.
    struct TAnswerOnScreen {
        TTestKind kind;
        const TTestResult* test;
        int number;
    };
    std::optional<TAnswerOnScreen> answerOnScreen() const;
    void connectChartTools();
    // J: edits the note of the answer page on screen.
    void editJournalNote();
    // A file the program cannot start without: says which and what to do, then ends the program.
    void failStart(const QString& text);

    TProgramObjects objects_;
    // Keys and clicks act on the page they were pressed for.
    class TPageInput* pageInput_ = nullptr;
    bool shown_ = false;
    bool startFailed_ = false;
    bool closed_ = false;
    bool prepared_ = false;
};

extern TfrmMain* frmMain;
