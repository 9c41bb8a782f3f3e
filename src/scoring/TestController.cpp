#include "scoring/TestController.h"

#include "data/PairStates.h"

#include "data/HistoryOrigin.h"
#include "domain/Translate.h"

#include "data/DemoHistory.h"
#include "domain/Messages.h"
#include "scoring/AbandonedTests.h"
#include "scoring/Drill.h"
#include "scoring/TestContexts.h"
#include "scoring/TestOrigins.h"

#include "data/ConversionTable.h"
#include "data/HistoricalData.h"
#include "domain/DateTime.h"
#include "domain/Folders.h"
#include "domain/Helpers.h"
#include "platform/FileIo.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>

TTest* test = nullptr;

namespace {
std::string rounded(double value) {
    return std::to_string(roundToEven(value));
}
std::string timeText(std::int32_t stamp) {
    return TIDateTime{stamp}.getToDateTimeString();
}
// Pips to one decimal (a point of a five-digit quote is a tenth of a pip).
std::string pipText(double pips) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", std::round(pips * 10) / 10 + 0.0);
    return text;
}
// The profit of a session, and after the spread: yen ×1000 where it can be priced, else pips.
std::pair<std::string, std::string> profitTexts(const TSessionRecord& s, const TConversionTable* rates) {
    if (s.getIsConvertible(rates)) {
        return {formatText(translate("TTest", "%1円"), {rounded(s.getProfit(rates) * 1000.0)}),
                formatText(translate("TTest", "%1円"), {rounded(s.getNetProfit(rates) * 1000.0)})};
    }
    const TPairList& pairs = pairInformationOf(rates);
    return {pipText(s.getPips(pairs)) + " pips", pipText(s.getNetPips(pairs)) + " pips"};
}
} // namespace

TTest::TTest(TQuorvaneResult& history, ITestDisplay& display, TSoundEffect* sound)
    : history_(history), display_(display), sound_(sound) {}

TSessionSelector TTest::selector() const {
    TSessionSelector selector;
    selector.pair = pair;
    selector.timeStep = timeStep;
    selector.firstYear = firstYear;
    selector.lastYear = lastYear;
    return selector;
}

TSessionRecord TTest::chooseSession(std::int32_t n) const {
    return selector().chooseSession(n);
}

void TTest::startTest(TPair testPair, TTimeStep testTimeStep) {
    start(testPair, testTimeStep, history_, [this](std::int32_t n) { return chooseSession(n); });
}

void TTest::startDrill(TPair testPair, TTimeStep testTimeStep) {
    if (drills == nullptr) {
        throw std::logic_error("no drills' history is loaded");
    }
    std::vector<const TTestResult*> answered = history_.finishedTests(); // won or lost needs no yen rate
    for (const TTestResult* t : drills->finishedTests()) {
        answered.push_back(t);
    }
    const TDrillCounts counts = TDrillPlan::count(std::move(answered), firstCloses_);
    start(testPair, testTimeStep, *drills, [this, &counts](std::int32_t n) {
        const TDrillKind kind = TDrillPlan::chooseKind(counts);
        TSessionSelector drill = selector();
        drill.barsAhead = kind.barsAhead;
        drill.trend = kind.trend;
        bool gaveUp = false;
        TSessionRecord session = drill.chooseSession(n, &gaveUp);
        drillTrendsGivenUp += gaveUp ? 1 : 0;
        return session;
    });
}

void TTest::startReplay(TPair testPair, TTimeStep testTimeStep) {
    if (replays == nullptr) {
        throw std::logic_error("no replays' history is loaded");
    }
    start(testPair, testTimeStep, *replays, [this](std::int32_t n) { return chooseSession(n); });
}

void TTest::start(TPair testPair, TTimeStep testTimeStep, TQuorvaneResult& target,
                  const std::function<TSessionRecord(std::int32_t)>& choose) {
    // A pair whose profits no rate turns into yen is practised all the same: its answers are shown in pips and
    // its tests left out of the yen totals (which say how many).
    const THistoryOrigin origin = pairStates != nullptr ? pairStates->of(testPair).origin : THistoryOrigin::Unknown;
    pair = testPair;
    timeStep = testTimeStep;
    auto record = std::make_unique<TTestResult>();
    record->timeStep = timeStep;
    record->pair = pair;
    record->startTime = nowDateTime();
    record->historyOrigin = origin;
    for (int n = 1; n <= TTestResult::sessionCount; ++n) {
        record->sessions[static_cast<size_t>(n - 1)] = choose(n);
    }
    running_ = &target;
    target.addTest(std::move(record));
    saveHistory();
    if (origins != nullptr) {
        try {
            origins->record(*target.getCurrentTest(), origin);
        } catch (const std::exception& e) {
            showError(e.what()); // the test goes on; only its mark is missing
        }
    }
    beginSession(1);
}

TQuorvaneResult* TTest::testToResume() const {
    // The later of the two unfinished tests, should both histories end with one.
    TQuorvaneResult* found = nullptr;
    for (TQuorvaneResult* h : {&history_, drills, replays}) {
        const TTestResult* last = h != nullptr ? h->getCurrentTest() : nullptr;
        if (last != nullptr && !last->getIsFinished() && last->getIsInTables() &&
            (abandoned == nullptr || !abandoned->has(*last)) &&
            (found == nullptr || last->startTime > found->getCurrentTest()->startTime)) {
            found = h;
        }
    }
    return found;
}

void TTest::resumeTest() {
    TQuorvaneResult* resumed = testToResume();
    if (resumed == nullptr) {
        running_ = &history_;
        setState(tsStart);
        return;
    }
    running_ = resumed;
    resumed->getCurrentTest()->calculate(); // its totals so far: a history computes only finished tests'
    const TTestResult& current = *resumed->getCurrentTest();
    timeStep = current.timeStep;
    pair = current.pair;
    const std::int32_t next = current.getAnsweredCount() + 1;
    const std::optional<TOpenPosition> open =
        isReplay() && replayPositions != nullptr ? replayPositions->of(current) : std::nullopt;
    if (open && open->sessionNumber == next) { // cut off with a position open: it comes back as it was
        stopWatch.start();
        sessionNumber = next;
        currentSession().context = open->context;
        openPosition(*open, false);
        return;
    }
    if (open) { // its answer reached the file before the position was cleared
        keepPosition(false);
    }
    beginSession(next);
}

void TTest::beginSession(std::int32_t n) {
    stopWatch.start(); // the answer time runs from here, before the question is drawn
    sessionNumber = n;
    setState(tsQuestion);
}

void TTest::setState(TTestState s) {
    state = s;
    switch (s) {
    case tsStart:
        display_.showPage(tsStart);
        break;
    case tsQuestion:
        try {
            showQuestion();
            showPrompt();
        } catch (...) {
            display_.showPage(tsQuestion); // a chart that cannot be drawn still lets the user answer and go on
            throw;
        }
        display_.showPage(tsQuestion);
        break;
    case tsReplay:
        try {
            showReplay();
        } catch (...) {
            display_.showPage(tsReplay);
            throw;
        }
        display_.showPage(tsReplay);
        break;
    case tsAnswer:
        try {
            showAnswer();
            display_.showResultCard(*running_->getCurrentTest(), sessionNumber, tradeFigures());
        } catch (...) {
            display_.showPage(tsAnswer);
            throw;
        }
        display_.showPage(tsAnswer);
        break;
    }
}

void TTest::selectPosition(TPosition position) {
    if (state != tsQuestion) {
        return;
    }
    const auto ms = static_cast<std::int32_t>(stopWatch.getElapsed());
    TSessionRecord& s = currentSession();
    s.context = contextShown && contextShown() ? TContextShown::shown : TContextShown::hidden;
    if (isReplay() && position.getSerial() != TPosition::Stay) {
        // The position is open, not yet an answer: score.txt's line of the session stays unanswered until
        // it closes.
        openPosition(TOpenPosition{sessionNumber, position, ms, 0, s.context, {}, {}}, true);
        return;
    }
    s.answer = position;
    s.answerTime = ms;
    answer(s);
}

void TTest::answer(TSessionRecord& s) {
    // Stored, saved and heard before the answer page is drawn: a page that cannot be drawn (a bar file
    // gone) loses no answer.
    running_->getCurrentTest()->calculate();
    running_->calculate();
    recordContext(s);
    saveHistory();
    playAnswerSound(s);
    setState(tsAnswer);
}

void TTest::openPosition(const TOpenPosition& open, bool fresh) {
    open_ = open;
    const TSessionRecord& s = currentSession();
    ahead_ = TBarsAhead::read(s);
    THistoricalData question;
    question.loadWindow(s.pair, s.timeStep, s.chartStartTime, TSessionSelector::questionBars);
    range_ = TOrders::averageTrueRange(question.items());
    minutes_.reset();
    if (fresh) { // a position resumed is exactly as kept: levels removed before its first bar stay removed
        const auto place = [this, &s](TLevel level, double times) {
            const auto distance = std::llround(times * range_);
            return times > 0 && distance > 0 ? TOrders::levelAt(level, open_.answer, s.entryPrice, distance)
                                             : missingValue;
        };
        open_.levels = {place(TLevel::stop, orderDistances.stop), place(TLevel::target, orderDistances.target)};
        open_.entryLevels = open_.levels;
    }
    if (open_.shown >= ahead_.horizon()) {
        closePosition(ahead_.horizon());
        return;
    }
    keepPosition(true); // once its bars are read: a position that cannot open is not kept either
    setState(tsReplay);
}

void TTest::stepReplay() {
    if (state != tsReplay || settleBar(open_.shown + 1)) {
        return;
    }
    ++open_.shown;
    if (open_.shown >= ahead_.horizon()) {
        closePosition(ahead_.horizon());
        return;
    }
    keepPosition(true);
    showReplay();
}

void TTest::closeReplay() {
    if (state == tsReplay && ahead_.lastPricedUpTo(open_.shown) > 0) {
        closePosition(open_.shown);
    }
}

std::optional<TTradeFigures> TTest::tradeFigures() {
    if (!isReplay()) {
        return std::nullopt;
    }
    return TTrade::ofPosition(currentSession(), pairInformationOf(running_->getCurrentTest()->rates), ahead_);
}

bool TTest::settleBar(int k) {
    if ((!open_.levels.hasStop() && !open_.levels.hasTarget()) || k < 1 || k > ahead_.horizon()) {
        return false;
    }
    const TSessionRecord& s = currentSession();
    if (!minutes_) {
        minutes_.emplace(getOhlcFileName(s.pair, TTimeStep(TTimeStep::oneMinute)));
    }
    const std::int32_t from = ahead_.bars[static_cast<size_t>(k)].time;
    const auto hit = TOrders::firstHit(open_.answer, open_.levels, from, from + s.timeStep.getMinute(),
                                       TMinuteReader(*minutes_, s.timeStep.getMinute()));
    if (!hit) {
        return false;
    }
    closePositionAt(*hit, k);
    return true;
}

std::int32_t TTest::lastShownClose() const {
    const int j = ahead_.lastPricedUpTo(open_.shown);
    return j == 0 ? ahead_.bars.front().close : ahead_.bars[static_cast<size_t>(j)].close;
}

void TTest::toggleLevel(TLevel level) {
    if (state != tsReplay) {
        return;
    }
    std::int32_t& value = level == TLevel::stop ? open_.levels.stop : open_.levels.target;
    if (hasValue(value)) {
        value = missingValue;
    } else {
        const double set = level == TLevel::stop ? orderDistances.stop : orderDistances.target;
        const double times = set > 0 ? set : level == TLevel::stop ? 1.0 : 2.0;
        value = TOrders::levelAt(level, open_.answer, lastShownClose(),
                                 std::max<std::int64_t>(1, std::llround(times * range_)));
    }
    if (open_.shown == 0) {
        open_.entryLevels = open_.levels; // before any bar ahead: the levels the position was entered with
    }
    keepPosition(true);
    showReplay();
}

void TTest::moveLevel(TLevel level, int tenths) {
    if (state != tsReplay) {
        return;
    }
    std::int32_t& value = level == TLevel::stop ? open_.levels.stop : open_.levels.target;
    const std::int64_t step = std::max<std::int64_t>(1, std::llround(range_ / 10));
    if (!hasValue(value) || !TOrders::fits(level, open_.answer, lastShownClose(), value + tenths * step)) {
        return;
    }
    value = static_cast<std::int32_t>(value + tenths * step);
    if (open_.shown == 0) {
        open_.entryLevels = open_.levels;
    }
    keepPosition(true);
    showReplay();
}

void TTest::setLevel(TLevel level, std::int32_t price) {
    if (state != tsReplay) {
        return;
    }
    const bool fits = TOrders::fits(level, open_.answer, lastShownClose(), price);
    if (fits) {
        (level == TLevel::stop ? open_.levels.stop : open_.levels.target) = price;
        if (open_.shown == 0) {
            open_.entryLevels = open_.levels;
        }
        keepPosition(true);
    }
    showReplay();
    if (!fits) { // the level goes back where it was: the user is told why
        const bool below = (level == TLevel::stop) == (open_.answer.getSerial() == TPosition::Long);
        display_.showPrompt(level == TLevel::stop
                                ? (below ? translate("TTest", "損切りは最後に見せた足の終値より下に置いてください。")
                                         : translate("TTest", "損切りは最後に見せた足の終値より上に置いてください。"))
                                : (below ? translate("TTest", "利食いは最後に見せた足の終値より下に置いてください。")
                                         : translate("TTest", "利食いは最後に見せた足の終値より上に置いてください。")));
    }
}

void TTest::closePositionAt(const TLevelHit& hit, int k) {
    TSessionRecord closed = currentSession();
    closed.answer = open_.answer;
    closed.answerTime = open_.answerTime;
    closed.exitTime = hit.time;
    closed.exitPrice = hit.price;
    closed.exitReason = hit.reason;
    closed.bothInOneMinute = hit.bothInOneMinute;
    open_.shown = k;
    finishPosition(closed);
}

void TTest::closePosition(int k) {
    TSessionRecord closed = currentSession();
    closed.answer = open_.answer;
    closed.answerTime = open_.answerTime;
    closed = closedAt(closed, ahead_, k);
    closed.exitReason = k >= ahead_.horizon() ? TExitReason::horizon : TExitReason::early;
    finishPosition(closed);
}

void TTest::finishPosition(const TSessionRecord& closed) {
    TSessionRecord& s = currentSession();
    s = closed;
    s.levels = open_.levels;
    s.entryLevels = open_.entryLevels;
    s.context = open_.context;
    // The position is cleared once its answer is on disk: a kill between the two finds the answer.
    afterSave_.push_back([this, test = *running_->getCurrentTest()] {
        if (replayPositions != nullptr) {
            replayPositions->clear(test);
        }
    });
    answer(s);
}

void TTest::keepPosition(bool open) {
    if (replayPositions == nullptr) {
        return;
    }
    try {
        if (open) {
            replayPositions->record(*running_->getCurrentTest(), open_);
        } else {
            replayPositions->clear(*running_->getCurrentTest());
        }
    } catch (const std::exception& e) {
        showError(e.what()); // the replay goes on; a restart would only find the question again
    }
}

void TTest::recordContext(const TSessionRecord& s) {
    if (contexts == nullptr || s.context == TContextShown::unknown) {
        return;
    }
    // Marked once the answer is on disk: a mark never stands for an answer the file does not hold.
    afterSave_.push_back([this, test = *running_->getCurrentTest(), n = sessionNumber,
                          shown = s.context == TContextShown::shown] { contexts->record(test, n, shown); });
}

void TTest::nextSession() {
    if (state != tsAnswer) {
        return;
    }
    if (sessionNumber < TTestResult::sessionCount) {
        beginSession(sessionNumber + 1);
    } else {
        finishTest();
    }
}

void TTest::abandonTest() {
    if (state == tsStart) {
        return;
    }
    if (abandoned != nullptr) {
        abandoned->record(*running_->getCurrentTest());
    }
    if (isReplay()) {
        keepPosition(false); // the position is dropped, not answered
    }
    setState(tsStart);
    running_->calculate();
    display_.hideChartWindows();
    running_ = &history_;
}

void TTest::finishTest() {
    setState(tsStart);
    running_->calculate();
    if (isDrill()) {
        display_.showDrillScores(); // they change only as a drill ends
    } else if (isReplay()) {
        display_.showReplayScores();
    }
    display_.showScoreBoard();
    display_.hideChartWindows();
}

void TTest::refreshPage() {
    if (state == tsQuestion) {
        showQuestion();
    } else if (state == tsAnswer) {
        showAnswer();
    } else if (state == tsReplay) {
        showReplay();
    }
}

TSessionRecord& TTest::currentSession() {
    return running_->getCurrentTest()->sessions.at(static_cast<size_t>(sessionNumber - 1));
}

std::string TTest::questionLine(const TSessionRecord& s) {
    const std::int32_t ahead = s.getBarsAhead();
    return "   " + formatText(translate("TTest", "%1 Bar ( %2 %3 ) 後を予想しなさい。"),
                              {std::to_string(ahead), std::to_string(ahead * s.timeStep.getTimeValue()),
                               s.timeStep.getTimeUnit().getToString2()});
}

std::string TTest::answerTopText(const TSessionRecord& s, const TConversionTable* rates) {
    const auto [profit, net] = profitTexts(s, rates);
    return "   " + formatText(translate("TTest", "[収支]  %1 (%2)  [約定]  %3  %4    [決済]  %5  %6    "),
                              {profit, net, s.getEntryPriceString(pairInformationOf(rates)), timeText(s.entryMoment()),
                               s.getExitPriceString(pairInformationOf(rates)), timeText(s.exitMoment())});
}

std::string TTest::replayTopText(const TSessionRecord& s, const TSessionRecord& hold, const TConversionTable* rates) {
    // The entry is on the chart and the card: the line keeps room for the horizon's figure.
    const auto [profit, net] = profitTexts(s, rates);
    const auto [held, heldNet] = profitTexts(hold, rates);
    // How it closed: at a level (both in one minute counted as the stop), or at a bar's close.
    const std::string how = s.exitReason == TExitReason::stop
                                ? (s.bothInOneMinute ? translate("TTest", "[損切り (同じ 1 分に利食いも)]")
                                                     : translate("TTest", "[損切り]"))
                            : s.exitReason == TExitReason::target ? translate("TTest", "[利食い]")
                                                                  : translate("TTest", "[決済]");
    return "   " + formatText(translate("TTest", "[収支]  %1 (%2)  %3  %4  %5    [満期まで保有]  %6 (%7)"),
                              {profit, net, how, s.getExitPriceString(pairInformationOf(rates)),
                               timeText(s.exitMoment()), held, heldNet});
}

std::string TTest::openTopText(const TSessionRecord& s, const TOpenPosition& open, const TBarsAhead& ahead,
                               const TConversionTable* rates) {
    const TSessionRecord now = closedAt(s, ahead, open.shown);
    const auto [profit, net] = profitTexts(now, rates);
    // The levels are on the chart with their prices.
    return "   " + formatText(translate("TTest", "%1  [約定]  %2  %3    [経過]  %4 / %5 Bar    [評価]  %6 (%7)"),
                              {open.answer.getSerial() == TPosition::Long ? "LONG" : "SHORT",
                               s.getEntryPriceString(pairInformationOf(rates)), timeText(s.entryMoment()),
                               std::to_string(open.shown), std::to_string(ahead.horizon()), profit, net});
}

std::string TTest::answerBottomText(const TTestResult& t) {
    if (!t.getIsConvertible()) {
        const TPipTotals p = t.getPipTotals();
        return "   " + formatText(translate("TTest", "[総収支]  %1 pips (%2 pips)   %3勝 %4敗 %5引分    "
                                                     "(円に換算できないため、円の集計には入りません)"),
                                  {pipText(p.pips), pipText(p.netPips), std::to_string(p.wins),
                                   std::to_string(p.losses), std::to_string(p.evens)});
    }
    return "   " +
           formatText(translate("TTest", "[総収支]  %1円 (%2円)   [勝率]  %3％  %4勝 %5敗 %6引分    [評価]  %7"),
                      {rounded(t.totalProfit * 1000.0), rounded(t.netTotalProfit * 1000.0), rounded(t.winRate * 100.0),
                       std::to_string(t.winCount), std::to_string(t.lossCount), std::to_string(t.evenCount),
                       rounded(t.rating * 100.0)});
}

void TTest::showQuestion() {
    const TSessionRecord& s = currentSession();
    display_.drawQuestion(s);
    // A new plain test keeps the last plain test's totals until its first answer; any other shows its own.
    if (running_ != &history_ || bottomOf_ != &history_ || running_->getCurrentTest()->getAnsweredCount() > 0) {
        showBottomText();
    }
    showCaption();
    display_.setTopText(questionLine(s));
}

void TTest::showCaption() {
    const std::string number = std::to_string(sessionNumber);
    display_.setChartCaption(isDrill()    ? formatText(translate("TTest", "弱点練習  Session %1"), {number})
                             : isReplay() ? formatText(translate("TTest", "リプレイ  Session %1"), {number})
                                          : formatText(translate("TTest", "Session %1"), {number}));
}

void TTest::showReplay() {
    TSessionRecord s = currentSession();
    s.answer = open_.answer;
    s.levels = open_.levels;
    display_.drawReplay(s, open_.shown);
    showCaption(); // a replay resumed with its position open shows no question page first
    showBottomText();
    display_.setTopText(openTopText(s, open_, ahead_, running_->getCurrentTest()->rates));
}

void TTest::showBottomText() {
    display_.setBottomText(answerBottomText(*running_->getCurrentTest()));
    bottomOf_ = running_;
}

void TTest::showPrompt() {
    display_.showPrompt(questionLine(currentSession()).substr(3));
}

void TTest::showAnswer() {
    const TSessionRecord& s = currentSession();
    display_.drawAnswer(s);
    const TConversionTable* rates = running_->getCurrentTest()->rates;
    const bool heldPosition = s.answer.getSerial() != TPosition::Stay && ahead_.horizon() == s.getBarsAhead() &&
                              !ahead_.bars.empty() && ahead_.bars.front().time == s.entryTime;
    display_.setTopText(isReplay() && heldPosition ? replayTopText(s, closedAt(s, ahead_, ahead_.horizon()), rates)
                                                   : answerTopText(s, rates));
    showBottomText();
    if (running_ == &history_) {
        display_.showScorePage(0); // the last test's page, which a drill's answers never change
    }
}

void TTest::playAnswerSound(const TSessionRecord& s) {
    if (sound_ == nullptr) {
        return;
    }
    const int outcome = s.getOutcome(running_->getCurrentTest()->rates);
    if (outcome > 0) {
        sound_->playCorrect();
    } else if (outcome < 0) {
        sound_->playWrong();
    } else {
        sound_->playStay();
    }
}

void TTest::saveHistory() {
    // The history of the test that asked for the save, whichever runs when the save does.
    TQuorvaneResult* target = running_;
    if (runSave) {
        runSave([weak = std::weak_ptr<TTest*>(self_), target] {
            if (const auto self = weak.lock()) {
                (*self)->saveNow(*target);
            }
        });
    } else {
        saveNow(*target);
    }
}

void TTest::saveNow(TQuorvaneResult& target) {
    std::vector<std::function<void()>> after = std::move(afterSave_);
    afterSave_.clear();
    if (writer == nullptr) {
        try {
            target.save();
            saveDone({}, std::move(after));
        } catch (const std::exception& e) {
            saveDone(e.what(), std::move(after));
        }
        return;
    }
    // Only the image is made here; the writer's thread waits for the disk.
    TScoreFileImage image;
    try {
        image = target.makeFileImage();
    } catch (const std::exception& e) {
        saveDone(e.what(), std::move(after));
        return;
    }
    TScoreFileImage written = image; // the shared lines and the last one
    std::optional<TScoreFileWritten> asRead = target.fileAsRead();
    writer->write(
        std::move(image),
        [weak = std::weak_ptr<TTest*>(self_), &target, written = std::move(written),
         after = std::move(after)](const std::string& error) mutable {
            if (const auto self = weak.lock()) {
                if (error.empty()) {
                    target.noteWritten(written);
                }
                (*self)->saveDone(error, std::move(after));
            }
        },
        std::move(asRead));
}

void TTest::saveDone(const std::string& error, std::vector<std::function<void()>> after) {
    if (error.empty()) {
        saveFailed_ = false;
        for (const auto& step : after) {
            try {
                step();
            } catch (const std::exception& e) {
                showError(e.what()); // the answer stands; only a side file's entry is missing
            }
        }
        return;
    }
    // Not on disk: the side files wait for the next save that holds the answer.
    afterSave_.insert(afterSave_.begin(), std::make_move_iterator(after.begin()), std::make_move_iterator(after.end()));
    if (!saveFailed_) {
        display_.reportSaveError(translate("TTest", "スコアを保存できませんでした。テストは続けられます。\n") + error);
    }
    saveFailed_ = true;
}
