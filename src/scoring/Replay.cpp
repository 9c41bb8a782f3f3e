/*
 * Builds a session's bars from its entry to its horizon (from a time lookup, a bar file or a
 * loaded window), closes a session at one of them, and reads and writes the open-position line of
 * replayposition.txt. eachOf reads the bars of every answered LONG or SHORT session through the
 * file cache and passes them to add, which compares the user's exit with holding to the horizon
 * and with the best close seen before the exit. sum and compute keep only the last `last` replays.
 */
#include "scoring/Replay.h"

#include "data/BarFile.h"
#include "data/ConversionTable.h"
#include "domain/Missing.h"
#include "domain/Translate.h"
#include "scoring/Trade.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

// One slot per bar, k from 0 to the bars ahead inclusive. With a 60-minute step, 3 bars ahead and
// entry 1000, the times are 1000, 1060, 1120 and 1180, so horizon() is 3.
TBarsAhead TBarsAhead::of(const TSessionRecord& s, const std::function<THistoricalRecord(std::int32_t)>& barAt) {
    TBarsAhead ahead;
    const std::int32_t minutes = s.timeStep.getMinute();
    for (int k = 0; k <= s.getBarsAhead(); ++k) {
        const std::int32_t time = s.entryTime + k * minutes;
        THistoricalRecord bar = barAt(time);
        bar.time = time; // a slot without a bar still has its time
        ahead.bars.push_back(bar);
    }
    return ahead;
}

TBarsAhead TBarsAhead::of(const TSessionRecord& s, const TBarFile& file) {
    // One read of bars ahead + 1 bars starting at the entry. The lookup turns a time back into its
    // index, and an index past what the file returned gives an empty record.
    const std::vector<THistoricalRecord> bars = file.barsAt(s.entryTime, s.getBarsAhead() + 1);
    const std::int32_t minutes = s.timeStep.getMinute();
    return of(s, [&bars, &s, minutes](std::int32_t time) {
        const auto k = static_cast<size_t>((time - s.entryTime) / minutes);
        return k < bars.size() ? bars[k] : THistoricalRecord{};
    });
}

TBarsAhead TBarsAhead::read(const TSessionRecord& s) {
    THistoricalData window;
    window.loadWindow(s.pair, s.timeStep, s.entryTime, s.getBarsAhead() + 1);
    return of(s, [&window, &s](std::int32_t time) {
        // The index is checked on both sides against the loaded window; slots outside it get an
        // empty record.
        const auto k = static_cast<int>((time - s.entryTime) / s.timeStep.getMinute());
        return k >= 0 && k < window.getCount() ? window.getItem(k) : THistoricalRecord{};
    });
}

int TBarsAhead::lastPricedUpTo(int k) const {
    // Walks down from k, capped at the horizon, and stops at 1, because slot 0 is the entry bar.
    // Example: k 5, horizon 3, bar 3 without a close and bar 2 with one gives 2.
    for (int j = std::min(k, horizon()); j >= 1; --j) {
        if (hasValue(bars[static_cast<size_t>(j)].close)) {
            return j;
        }
    }
    return 0;
}

TSessionRecord closedAt(const TSessionRecord& s, const TBarsAhead& ahead, int k) {
    TSessionRecord closed = s;
    const int j = ahead.lastPricedUpTo(k);
    // With no priced bar the exit is the entry's own time and price, so the closed session has
    // zero points.
    closed.exitTime = j == 0 ? s.entryTime : ahead.bars[static_cast<size_t>(j)].time;
    closed.exitPrice = j == 0 ? s.entryPrice : ahead.bars[static_cast<size_t>(j)].close;
    return closed;
}

namespace {
// "SESSION:ANSWER:ANSWER_TIME:SHOWN[:CONTEXT[:STOP:TARGET:ENTRY_STOP:ENTRY_TARGET]]" into its numbers; a line without
// the context (1 shown, 0 hidden) was written before positions kept it, one without the levels before positions had
// them (an empty level is none set).
std::optional<TOpenPosition> parseOpen(const std::string& value) {
    // Splits on every colon and keeps empty fields: "1:2:" gives three fields, the last one empty.
    std::vector<std::string_view> fields;
    for (size_t at = 0;;) {
        const size_t colon = std::min(value.find(':', at), value.size());
        fields.emplace_back(value.data() + at, colon - at);
        if (colon == value.size()) {
            break;
        }
        at = colon + 1;
    }
    if (fields.size() != 4 && fields.size() != 5 && fields.size() != 9) {
        return std::nullopt;
    }
    // Defaults when fields are absent: context -1 (unknown) and every level missing. Empty fields
    // are only accepted from the context onward and only in the nine-field form. In the five-field
    // form an empty context fails from_chars.
    std::int32_t n[9] = {0, 0, 0, 0, -1, missingValue, missingValue, missingValue, missingValue};
    for (size_t k = 0; k < fields.size(); ++k) {
        if (fields[k].empty() && k >= 4 && fields.size() == 9) {
            continue; // the context or a level not known
        }
        const auto [next, error] = std::from_chars(fields[k].data(), fields[k].data() + fields[k].size(), n[k]);
        if (error != std::errc() || next != fields[k].data() + fields[k].size()) {
            return std::nullopt;
        }
    }
    // Session from 1 to the session count, answer LONG or SHORT, times not negative, shown no more
    // than that session's bars ahead, context -1, 0 or 1.
    const bool valid = n[0] >= 1 && n[0] <= TTestResult::sessionCount &&
                       (n[1] == TPosition::Long || n[1] == TPosition::Short) && n[2] >= 0 && n[3] >= 0 &&
                       n[3] <= getBarsAhead(n[0]) && n[4] >= -1 && n[4] <= 1;
    if (!valid) {
        return std::nullopt;
    }
    const TContextShown context = n[4] == -1  ? TContextShown::unknown
                                  : n[4] == 1 ? TContextShown::shown
                                              : TContextShown::hidden;
    return TOpenPosition{
        n[0], TPosition(n[1]), n[2], n[3], context, TOrderLevels{n[5], n[6]}, TOrderLevels{n[7], n[8]}};
}

// An empty field for a level that is not set, matching what parseOpen reads back as missing.
std::string levelText(std::int32_t level) {
    return hasValue(level) ? std::to_string(level) : std::string();
}
} // namespace

// parseOpen is the side file's test of whether a stored line is well formed.
TReplayPositions::TReplayPositions(std::string fileName)
    : TTestSideFile(
          std::move(fileName), [](const std::string& value) { return parseOpen(value).has_value(); },
          translate("TReplayPositions", "リプレイの途中のポジションの記録ファイル")) {}

std::optional<TOpenPosition> TReplayPositions::of(const TTestResult& test) const {
    const std::string* value = valueOf(test);
    return value != nullptr ? parseOpen(*value) : std::nullopt;
}

// Writes the shortest form that holds everything: four fields when the context is unknown and no
// level is set, five when only the context is known, nine once any level is set. In that last form
// an unknown context is written as an empty field.
void TReplayPositions::record(const TTestResult& test, const TOpenPosition& open) {
    std::string value = std::to_string(open.sessionNumber) + ":" + std::to_string(open.answer.getSerial()) + ":" +
                        std::to_string(open.answerTime) + ":" + std::to_string(open.shown);
    const bool levels =
        open.levels.hasStop() || open.levels.hasTarget() || open.entryLevels.hasStop() || open.entryLevels.hasTarget();
    if (open.context != TContextShown::unknown || levels) {
        value += open.context == TContextShown::unknown ? ":" : open.context == TContextShown::shown ? ":1" : ":0";
    }
    if (levels) {
        value += ":" + levelText(open.levels.stop) + ":" + levelText(open.levels.target) + ":" +
                 levelText(open.entryLevels.stop) + ":" + levelText(open.entryLevels.target);
    }
    set(test, value);
}

void TReplayAnalysis::add(TReplayFigures& f, const TSessionRecord& s, const TBarsAhead& ahead,
                          const TConversionTable* rates) {
    const int answer = s.answer.getSerial();
    // Only LONG and SHORT positions with at least one bar ahead count toward any figure.
    if ((answer != TPosition::Long && answer != TPosition::Short) || ahead.horizon() < 1) {
        return;
    }
    const std::int32_t minutes = s.timeStep.getMinute();
    // The exit's bar index from the exit time. Example: entry 1000, exit 1180, 60 minutes gives 3.
    // Clamped to the range 0 to the horizon.
    const int exitBar = std::clamp((s.exitTime - s.entryTime) / minutes, 0, ahead.horizon());
    const TSessionRecord hold = closedAt(s, ahead, ahead.horizon());
    ++f.positions;
    const TPairList& pairs = pairInformationOf(rates);
    // Yen figures need both the user's exit and the hold to be convertible. Pips are added for
    // every position.
    const bool priced = s.getIsConvertible(rates) && hold.getIsConvertible(rates);
    f.unpriced += priced ? 0 : 1;
    f.exitPips += s.getNetPips(pairs);
    f.holdPips += hold.getNetPips(pairs);
    if (priced) {
        f.exitYen += s.getNetProfit(rates);
        f.holdYen += hold.getNetProfit(rates);
    }
    const std::int64_t exitPoints = s.getPoints(), holdPoints = hold.getPoints();
    // The user's own exits before the horizon and those of the levels are weighed apart: a stop or a target
    // closes where the market took it, not where the user chose.
    const TExitReason reason = TTrade::reasonOf(s);
    const bool atLevel = reason == TExitReason::stop || reason == TExitReason::target;
    if (atLevel) {
        ++f.levelExits;
        f.levelBetter += exitPoints > holdPoints ? 1 : 0;
        f.levelWorse += exitPoints < holdPoints ? 1 : 0;
    } else if (exitBar < ahead.horizon()) {
        ++f.closedEarly;
        f.earlyBetter += exitPoints > holdPoints ? 1 : 0;
        f.earlyWorse += exitPoints < holdPoints ? 1 : 0;
        f.winnersCutEarly += exitPoints > 0 && holdPoints > exitPoints ? 1 : 0;
    }
    // The best close the position saw before it was gone: up to its exit bar's when the user closed there, up
    // to the bar before when a level closed it inside its exit bar.
    std::optional<TSessionRecord> best;
    bool profitBeforeExit = false;
    // For a level exit the exit bar's close came after the level was hit, so the scan stops one
    // bar earlier. profitBeforeExit only looks at bars strictly before the exit bar.
    for (int k = 1; k <= (atLevel ? exitBar - 1 : exitBar); ++k) {
        if (!hasValue(ahead.bars[static_cast<size_t>(k)].close)) {
            continue;
        }
        const TSessionRecord at = closedAt(s, ahead, k);
        if (!best || at.getPoints() > best->getPoints()) {
            best = at;
        }
        profitBeforeExit = profitBeforeExit || (k < exitBar && at.getPoints() > 0);
    }
    // Only a best close in profit counts. Taken and best use the gross figures (getPips,
    // getProfit), not the net ones.
    if (best && best->getPoints() > 0) {
        f.bestPips += best->getPips(pairs);
        f.takenPips += s.getPips(pairs);
        if (priced && best->getIsConvertible(rates)) {
            f.bestYen += best->getProfit(rates);
            f.takenYen += s.getProfit(rates);
        }
    }
    f.losersHeldLong += exitPoints < 0 && profitBeforeExit ? 1 : 0;
}

std::vector<TReplayFigures> TReplayAnalysis::eachOf(const std::vector<const TTestResult*>& tests,
                                                    TBarFileCache& files) {
    std::vector<TReplayFigures> each;
    for (const TTestResult* t : tests) {
        // Each replay gets its own figures with tests set to 1, even when none of its sessions
        // count.
        TReplayFigures& f = each.emplace_back();
        f.tests = 1;
        for (const TSessionRecord& s : t->sessions) {
            // Unanswered sessions and Stay answers hold no position.
            if (!s.getIsAnswered() || s.answer.getSerial() == TPosition::Stay) {
                continue;
            }
            const TBarFile& file = files.of(s.pair, s.timeStep);
            add(f, s, TBarsAhead::of(s, file), t->rates);
        }
    }
    return each;
}

TReplayFigures TReplayAnalysis::sum(const std::vector<TReplayFigures>& each, int last) {
    TReplayFigures f;
    // Keeps the tail: 10 entries with `last` 3 start at index 7. When `last` is not positive or is
    // at least the size, all are summed.
    const size_t from = last > 0 && each.size() > static_cast<size_t>(last) ? each.size() - last : 0;
    for (size_t i = from; i < each.size(); ++i) {
        f += each[i];
    }
    return f;
}

TReplayFigures TReplayAnalysis::compute(const std::vector<const TTestResult*>& tests, TBarFileCache& files, int last) {
    // The tests are sliced before eachOf, so only the kept replays' bar files are read, and sum
    // then adds them all.
    const size_t from = last > 0 && tests.size() > static_cast<size_t>(last) ? tests.size() - last : 0;
    return sum(eachOf({tests.begin() + static_cast<std::ptrdiff_t>(from), tests.end()}, files));
}
