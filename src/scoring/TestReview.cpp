/*
 * Shows a finished test's answer pages again, one at a time. show clamps the page, rebuilds the
 * test as it stood at that answer through asAnswered, and hands the caption, top and bottom texts,
 * the answer drawing and the result card to the display. The reviewed test is held by reference
 * and only copied, so neither it nor its history changes.
 */
#include "scoring/TestReview.h"

#include "domain/Translate.h"

#include "scoring/SkillAnalysis.h"

#include <algorithm>

TTestReview::TTestReview(const TTestResult& reviewed, int number, ITestDisplay& display, TTestKind kind)
    : test_(reviewed), number_(number), kind_(kind), display_(display) {}

TTestResult TTestReview::asAnswered(const TTestResult& reviewed, int session) {
    // Works on a copy: answers after `session` are set Undefined and calculate recounts, so the
    // totals match that page; session 20 keeps every answer.
    TTestResult copy = reviewed;
    for (int k = session + 1; k <= TTestResult::sessionCount; ++k) {
        copy.sessions[static_cast<size_t>(k - 1)].answer = TPosition(TPosition::Undefined);
    }
    copy.calculate();
    return copy;
}

std::string TTestReview::caption(int number, int session, TTestKind kind) {
    // The kind picks one of three formats; %1 is the number, %2 the session and %3 the session
    // count.
    return formatText(kind == TTestKind::drill ? translate("TTestReview", "弱点練習の振り返り No.%1  Session %2 / %3")
                      : kind == TTestKind::replay
                          ? translate("TTestReview", "リプレイの振り返り No.%1  Session %2 / %3")
                          : translate("TTestReview", "振り返り No.%1  Session %2 / %3"),
                      {std::to_string(number), std::to_string(session), std::to_string(TTestResult::sessionCount)});
}

std::vector<const TTestResult*> TTestReview::numberedTests(const TQuorvaneResult& history) {
    // Every finished test, priced or not: a review shows answers, pips and notes, which need no rate.
    return history.finishedTests();
}

void TTestReview::show(int session) {
    // Clamped, so next on page 20 and previous on page 1 show the same page again.
    session_ = std::clamp(session, 1, TTestResult::sessionCount);
    const TTestResult then = asAnswered(test_, session_);
    const TSessionRecord& s = then.sessions[static_cast<size_t>(session_ - 1)];
    display_.setChartCaption(caption(number_, session_, kind_));
    const int answer = s.answer.getSerial();
    // Only a replay answered long or short prices the hold to the horizon from the bars ahead;
    // every other page gets the plain answer text.
    if (kind_ == TTestKind::replay && (answer == TPosition::Long || answer == TPosition::Short)) {
        // As the replay's answer page was: what holding to the horizon would have made, from the bar file.
        const TBarsAhead ahead = TBarsAhead::read(s);
        display_.setTopText(TTest::replayTopText(s, closedAt(s, ahead, ahead.horizon()), then.rates));
    } else {
        display_.setTopText(TTest::answerTopText(s, then.rates));
    }
    display_.setBottomText(TTest::answerBottomText(then));
    display_.drawAnswer(s);
    // Only a replay's card gets a trade, built with the pair information of the copy's rates;
    // other kinds pass none.
    display_.showResultCard(then, session_,
                            kind_ == TTestKind::replay ? TTrade::ofPosition(s, pairInformationOf(then.rates))
                                                       : std::nullopt);
}
