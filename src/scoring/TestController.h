#pragma once
// The test controller: twenty sessions, each a question page and, once answered, an answer page with
// its texts, sound and result card. The test being run is always the score history's last test.
#include "data/BarFile.h"
#include "data/ConversionTable.h"
#include "domain/StopWatch.h"
#include "scoring/Replay.h"
#include "scoring/ScoreWriter.h"
#include "scoring/SessionSelector.h"
#include "scoring/SkillAnalysis.h"
#include "scoring/SoundEffect.h"
#include "scoring/TotalResult.h"
#include "scoring/Trade.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// tsReplay: a replay's position is open, its bars ahead appearing one at a time.
enum TTestState : std::uint8_t { tsStart = 0, tsQuestion = 1, tsAnswer = 2, tsReplay = 3 };

// What the controller shows: the chart window, the main window's pages, the score board and the
// additional-lines window. The program's windows implement it; tests record it.
class ITestDisplay {
public:
    virtual ~ITestDisplay() = default;
    // Draws the session's 20-bar question chart.
    virtual void drawQuestion(const TSessionRecord& session) = 0;
    // Draws the session's answer chart: 20 + bars ahead, the entry and exit lines and the veil; when the exit
    // lies before the bars ahead end (a replay closed early), a line at the horizon's close too.
    virtual void drawAnswer(const TSessionRecord& session) = 0;
    // Draws a replay's open position: the question and `shown` of its bars ahead, laid out for them all, with
    // the entry line.
    virtual void drawReplay(const TSessionRecord& session, int shown) = 0;
    virtual void showPrompt(const std::string& text) = 0;
    // The card over the answer chart; a replay's position shows its R and excursions (`trade`).
    virtual void showResultCard(const TTestResult& test, int sessionNumber,
                                const std::optional<TTradeFigures>& trade) = 0;
    virtual void setChartCaption(const std::string& text) = 0;
    virtual void setTopText(const std::string& text) = 0;
    virtual void setBottomText(const std::string& text) = 0;
    // The main window's page of the state: START, the answer buttons or NEXT.
    virtual void showPage(TTestState state) = 0;
    virtual void showScorePage(int page) = 0;
    // The score board's figures of the drills (which no plain page counts), as a drill ends.
    virtual void showDrillScores() = 0;
    // The score board's figures of the replays, as a replay ends.
    virtual void showReplayScores() = 0;
    virtual void showScoreBoard() = 0;
    virtual void hideChartWindows() = 0;
    // A save of the score history failed; the test goes on.
    virtual void reportSaveError(const std::string& text) = 0;
};

class TTest {
public:
    // Profits are turned into yen with the history's rates; a pair not quoted in yen whose rates are missing
    // cannot be tested.
    TTest(TQuorvaneResult& history, ITestDisplay& display, TSoundEffect* sound);

    TStopWatch stopWatch;
    TTimeStep timeStep;
    TPair pair;
    std::int32_t sessionNumber = 0;
    TTestState state = tsStart;
    // Runs the save of the score history: at once unless set. The program defers it until the page on
    // screen has been painted, so that a long history never delays the answer page.
    std::function<void(std::function<void()>)> runSave;
    // Writes the history's file images on a thread of its own; unset, the history is saved on this thread.
    TScoreWriter* writer = nullptr;
    // Where each test's history (demo or imported) is recorded as it starts; unset, nowhere.
    class TTestOrigins* origins = nullptr;
    // What each pair's history is now, which a test records as it starts; unset, every origin is unknown.
    const class TPairStates* pairStates = nullptr;
    // Where each answer records whether the context chart was beside the question; unset, nowhere.
    class TTestContexts* contexts = nullptr;
    // Tests ended before their last question, never resumed.
    class TAbandonedTests* abandoned = nullptr;
    // Whether the context chart is beside the question now; unset, it never is.
    std::function<bool()> contextShown;
    // The drills' history (drill.txt), kept apart from the plain tests'; unset, no drill can start.
    TQuorvaneResult* drills = nullptr;
    // The replays' history (replay.txt) and where a replay's open position is kept; unset, no replay can
    // start (without positions, one cut off goes on at its question).
    TQuorvaneResult* replays = nullptr;
    TReplayPositions* replayPositions = nullptr;
    // The years tests and drills draw their windows from, both included (0: that end open).
    int firstYear = 0, lastYear = 0;
    // How many drill questions took a window of another trend than their kind's (none came in the draws).
    std::int32_t drillTrendsGivenUp = 0;

    // Chooses 20 windows, adds the test to the history (saved at once) and shows session 1. Throws
    // FileError or SessionSelectionError before anything is added when a window cannot be chosen, and
    // std::runtime_error when the pair's profits cannot be turned into yen.
    void startTest(TPair pair, TTimeStep timeStep);
    // Ends the running test, drill or replay before its last question: what was answered stays in its history
    // (an open replay position is dropped unanswered), the test is marked never to be resumed, and the START
    // page comes back. Throws FileError when the mark cannot be written, and then nothing changes.
    void abandonTest();
    // The same for a drill, written to the drills' history: each session's kind drawn by Thompson sampling
    // over the decided answers of the finished plain tests and drills. Throws as startTest, and
    // std::logic_error without a drills' history.
    void startDrill(TPair pair, TTimeStep timeStep);
    // The same for a replay, written to the replays' history: 20 questions as in a test; after LONG or
    // SHORT the bars ahead appear one at a time (stepReplay) until the user closes (closeReplay) or the
    // horizon closes the position.
    void startReplay(TPair pair, TTimeStep timeStep);
    // Shows the first unanswered session of the latest unfinished test of the histories (plain, drills,
    // replays), a replay's open position with the bars it had shown; the START page when that test cannot go
    // on (finished, outside the tables, or without the rates that turn its profits into yen).
    void resumeTest();
    // resumeTest would show a session: the last test of either history is unfinished and can go on.
    bool getHasTestToResume() const { return testToResume() != nullptr; }
    // A drill, or a replay, is on screen (or was the last to run).
    bool isDrill() const { return drills != nullptr && running_ == drills; }
    bool isReplay() const { return replays != nullptr && running_ == replays; }
    // The history of the test running (or last run): the plain tests', the drills' or the replays'.
    const TQuorvaneResult& running() const { return *running_; }
    // The questions answered of the test being run.
    std::int32_t answeredCount() const { return running_->getCurrentTest()->getAnsweredCount(); }
    // A replay's open position: the bars ahead shown, and the question's horizon.
    int replayShown() const { return open_.shown; }
    int replayHorizon() const { return ahead_.horizon(); }
    // Shows the next bar ahead of a replay's open position; at the horizon the position closes.
    void stepReplay();
    // Closes a replay's open position at the last bar shown that has a close (none yet: nothing happens).
    void closeReplay();
    // Where a replay's stop and target are placed as a position opens (none by default).
    TOrderDistances orderDistances;
    // An open position's levels: set or removed (set at the distance of orderDistances, else one and two
    // average true ranges of the question bars, from the last close shown), and moved by tenths of that range
    // (at least a point); a level is never moved to or past the last close. Both count from the next bar on:
    // the minutes of each bar shown next are walked against the levels then in force.
    void toggleLevel(TLevel level);
    void moveLevel(TLevel level, int tenths);
    // Puts an open position's level at `price` (dragged on the chart); one that does not fit on its side of
    // the last close is refused and the page drawn again as it was.
    void setLevel(TLevel level, std::int32_t price);
    const TOrderLevels& replayLevels() const { return open_.levels; }
    void selectPosition(TPosition position);
    void nextSession();
    // Redraws the page on screen without prompt, sound or card.
    void refreshPage();

    TSessionRecord chooseSession(std::int32_t sessionNumber) const;
    // The session on screen.
    TSessionRecord& getCurrentSession() { return currentSession(); }

    // The question line of a session: "   10 Bar ( 50 分 ) 後を予想しなさい。".
    static std::string questionLine(const TSessionRecord& session);
    static std::string answerTopText(const TSessionRecord& session, const TConversionTable* rates);
    // A replay's answer: its profit and exit, and what holding to the horizon would have made.
    static std::string replayTopText(const TSessionRecord& session, const TSessionRecord& hold,
                                     const TConversionTable* rates);
    // A replay's open position: its side, entry, the bars shown of the horizon and the profit at the last close.
    static std::string openTopText(const TSessionRecord& session, const TOpenPosition& open, const TBarsAhead& ahead,
                                   const TConversionTable* rates);
    static std::string answerBottomText(const TTestResult& test);

private:
    // Records whether the session was answered with the context chart, once its answer is saved.
    void recordContext(const TSessionRecord& s);
    // A selector of the pair and time step on screen.
    TSessionSelector selector() const;
    // Chooses the sessions of a new test in `target` and shows session 1.
    void start(TPair pair, TTimeStep timeStep, TQuorvaneResult& target,
               const std::function<TSessionRecord(std::int32_t)>& choose);
    void beginSession(std::int32_t n);
    // The history whose last test resumeTest goes on with, null when none can.
    TQuorvaneResult* testToResume() const;
    void setState(TTestState s);
    void finishTest();
    void showQuestion();
    void showPrompt();
    void showAnswer();
    // A replay's closed position: its R and excursions, over the bars it was held with; none otherwise.
    std::optional<TTradeFigures> tradeFigures();
    void showReplay();
    // The running test's totals in the bottom strip.
    void showBottomText();
    // The chart window's caption: "Session 3", or a drill's or replay's.
    void showCaption();
    // Opens the replay position of the session on screen (LONG or SHORT), its bars ahead read; a `fresh` one
    // takes the levels of the orders chosen, a resumed one is as it was kept.
    void openPosition(const TOpenPosition& open, bool fresh);
    // Closes it at bar k and shows the answer page.
    void closePosition(int k);
    // Stores the answer of the session on screen, saves, sounds and shows the answer page.
    void answer(TSessionRecord& session);
    // Keeps the open position in replayposition.txt (a failure is said; the replay goes on).
    void keepPosition(bool open);
    void playAnswerSound(const TSessionRecord& session);
    // Saves the history; a failure is reported once until a save succeeds again.
    void saveHistory();
    void saveNow(TQuorvaneResult& target);
    // The outcome of a save: an empty text when it succeeded; then `after` runs, else it waits for the next.
    void saveDone(const std::string& error, std::vector<std::function<void()>> after);
    TSessionRecord& currentSession();

    TQuorvaneResult& history_;
    // The history of the test being run: the plain one or the drills'.
    TQuorvaneResult* running_ = &history_;
    // The first shown closes read for drills' plans, kept between them.
    TFirstCloses firstCloses_;
    // A replay's open position, the bars ahead of its entry, the question bars' average true range (points)
    // and the one-minute bars its levels are settled on (opened once a level is set).
    TOpenPosition open_;
    TBarsAhead ahead_;
    double range_ = 0;
    std::optional<TBarFile> minutes_;
    // The close the levels are placed against: the last shown bar's with one, else the entry's.
    std::int32_t lastShownClose() const;
    // The levels settled over the minutes of bar `k` ahead: the position closed where one was reached.
    bool settleBar(int k);
    void closePositionAt(const TLevelHit& hit, int k);
    // Writes a closed position as the session's answer, with the levels it closed with.
    void finishPosition(const TSessionRecord& closed);
    ITestDisplay& display_;
    TSoundEffect* sound_;
    bool saveFailed_ = false;
    // The history whose test's totals the bottom strip shows.
    const TQuorvaneResult* bottomOf_ = nullptr;
    // Side-file steps that belong to answers not yet on disk (a context mark, clearing a closed position).
    std::vector<std::function<void()>> afterSave_;
    // Deferred saves hold a weak reference to this: one that runs after the controller is gone does nothing
    // (closing the program saves the history anyway).
    std::shared_ptr<TTest*> self_ = std::make_shared<TTest*>(this);
};

// The one test controller of the program.
extern TTest* test;
