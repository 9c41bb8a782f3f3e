/*
 * Implements the scores and demo-scores subcommands. runScores checks which combination of report
 * flags was given and opens the history of the chosen kind (plain, drill or replay) through
 * TProgramData. It then passes that history to one printer: totals and pair-by-time-scale tables,
 * skill figures, replay exit and R figures, journal groups, or per-session and per-trade CSV. Each
 * printer writes either CSV rows to std::cout or aligned text through printf. runDemoScores builds
 * a random history from the pre-calculated pairs, saves it under a temporary name and renames it
 * over the target at the end.
 */
#include "quorvane-data/ScoreCommands.h"

#include "data/BarFile.h"
#include "data/ConversionTable.h"
#include "data/DemoHistory.h"
#include "data/HistoryOrigin.h"
#include "data/PairList.h"
#include "data/PairStates.h"
#include "domain/DateTime.h"
#include "domain/Folders.h"
#include "domain/Helpers.h"
#include "domain/Missing.h"
#include "platform/FileIo.h"
#include "quorvane-data/Arguments.h"
#include "scoring/JournalAnalysis.h"
#include "scoring/ProgramData.h"
#include "scoring/Replay.h"
#include "scoring/SessionSelector.h"
#include "scoring/SkillAnalysis.h"
#include "scoring/TestContexts.h"
#include "scoring/TestOrigins.h"
#include "scoring/TotalResult.h"
#include "scoring/Trade.h"

#include <filesystem>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <string_view>

namespace {

// Every yen and percent figure in the reports goes through this one rounding, so the text report
// and the CSV agree.
long rounded(double v) {
    return static_cast<long>(roundToEven(v));
}
// Profits are stored in thousands of yen: a stored 0.25 is scaled to 250 and printed as 250 yen.
long yen(float profit) {
    return rounded(static_cast<double>(profit) * 1000);
}
// Shares and ratings are stored as fractions: 0.537 is scaled to 53.7 and printed as 54.
long percent(float rate) {
    return rounded(static_cast<double>(rate) * 100);
}

// A profit (kept in thousands of yen) in whole yen, rounded as the screen shows it.
std::string yenText(float profit) {
    return std::to_string(yen(profit));
}
// A best test profit as the score board shows it: blank while no test of the cell ended in profit.
std::string bestProfitText(float profit) {
    // Both the CSV cells and the best-profit table go through this, so a cell with no profitable
    // test prints as empty in both.
    return isNonZeroF(profit) ? yenText(profit) : std::string();
}

// Prints three name,value groups in a fixed order (counts, yen profits, unrounded floats), then a
// second header and one row per pair and time scale; a cell without tests gets no row rather than
// a row of zeros.
void printCsv(const TQuorvaneResult& r) {
    const std::pair<const char*, float> profits[] = {
        {"totalProfitYen", r.totalProfit},     {"netTotalProfitYen", r.netTotalProfit},
        {"winProfitYen", r.winProfit},         {"lossProfitYen", r.lossProfit},
        {"netWinProfitYen", r.netWinProfit},   {"netLossProfitYen", r.netLossProfit},
        {"averageWinYen", r.averageWin},       {"averageLossYen", r.averageLoss},
        {"netAverageWinYen", r.netAverageWin}, {"netAverageLossYen", r.netAverageLoss}};
    // Shares (0-1) and ratios, as stored.
    const std::pair<const char*, float> floats[] = {{"winRate", r.winRate},
                                                    {"netWinRate", r.netWinRate},
                                                    {"profitFactor", r.profitFactor},
                                                    {"netProfitFactor", r.netProfitFactor},
                                                    {"payoffRatio", r.payoffRatio},
                                                    {"netPayoffRatio", r.netPayoffRatio},
                                                    {"rating", r.rating},
                                                    {"barRatings0", r.barRatings[0]},
                                                    {"barRatings1", r.barRatings[1]},
                                                    {"barRatings2", r.barRatings[2]},
                                                    {"barRatings3", r.barRatings[3]}};
    const std::pair<const char*, std::int32_t> counts[] = {
        {"testCount", r.testCount},       {"sessionCount", r.sessionCount}, {"winCount", r.winCount},
        {"lossCount", r.lossCount},       {"evenCount", r.evenCount},       {"netWinCount", r.netWinCount},
        {"netLossCount", r.netLossCount}, {"netEvenCount", r.netEvenCount}};
    std::cout << "name,value\n";
    for (const auto& [name, value] : counts) {
        std::cout << name << ',' << value << '\n';
    }
    for (const auto& [name, value] : profits) {
        std::cout << name << ',' << yenText(value) << '\n';
    }
    for (const auto& [name, value] : floats) {
        std::cout << name << ',' << shortest(value) << '\n';
    }
    std::cout << "pair,timeScale,count,averageRating,maxProfitYen\n";
    // Rows follow the serial order of TPair and then TQuorvaneTimeStep, so the listing order is
    // the same on every run.
    for (int p = 0; p < TPair::count; ++p) {
        for (int t = 0; t < TQuorvaneTimeStep::count; ++t) {
            const TScoreCell& c = r.scoreCells[static_cast<size_t>(p)][static_cast<size_t>(t)];
            if (c.count > 0) {
                std::cout << TPair(p).getToString() << ',' << stepName(TQuorvaneTimeStep(t).getTimeStep()) << ','
                          << c.count << ',' << shortest(c.getAverageRating()) << ',' << bestProfitText(c.maxProfit)
                          << '\n';
            }
        }
    }
}

// Right-aligns a text in `width` terminal columns; a character of several UTF-8 bytes takes two columns.
std::string padLeft(const std::string& text, int width) {
    // Counts columns from the bytes alone: an ASCII byte counts one, a lead byte (0xC0 and above)
    // counts two, and a continuation byte (0x80 to 0xBF) counts nothing. A three-byte character
    // therefore adds 2 columns once.
    int columns = 0;
    for (unsigned char c : text) {
        if (c < 0x80) {
            columns += 1;
        } else if (c >= 0xC0) {
            columns += 2;
        }
    }
    // A text wider than width is not cut; max keeps the padding from going negative.
    return std::string(static_cast<size_t>(std::max(0, width - columns)), ' ') + text;
}

// Prints one row per pair plus an "all" row, and one column per time scale plus an "all" column.
// value turns a cell with tests into its text, and a cell with no tests prints "-". The "all" row
// prints only the time-scale totals, so its last column stays empty.
template <typename CellValue> void printTable(const TQuorvaneResult& r, const char* title, CellValue value) {
    // The blank 8-wide cell heads the pair-name column so that the step names line up over their
    // cells.
    std::printf("\n%s\n%-8s", title, "");
    for (int t = 0; t < TQuorvaneTimeStep::count; ++t) {
        // Uses padLeft because it counts terminal columns, whereas %12s would count bytes.
        std::printf("%s", padLeft(stepName(TQuorvaneTimeStep(t).getTimeStep()), 12).c_str());
    }
    std::printf("%12s\n", "all");
    auto cell = [&](const TScoreCell& c) {
        if (c.count == 0) {
            std::printf("%12s", "-");
        } else {
            std::printf("%12s", value(c).c_str());
        }
    };
    for (int p = 0; p < TPair::count; ++p) {
        std::printf("%-8s", TPair(p).getToString().c_str());
        for (int t = 0; t < TQuorvaneTimeStep::count; ++t) {
            cell(r.scoreCells[static_cast<size_t>(p)][static_cast<size_t>(t)]);
        }
        // The pair's total across all time scales fills the "all" column.
        cell(r.pairTotals[static_cast<size_t>(p)]);
        std::printf("\n");
    }
    std::printf("%-8s", "all");
    for (int t = 0; t < TQuorvaneTimeStep::count; ++t) {
        cell(r.timeScaleTotals[static_cast<size_t>(t)]);
    }
    std::printf("\n");
}

// Every finished test in pips, priced or not: what was won and lost needs no money.
void printPips(const TQuorvaneResult& r) {
    // The count printed below adds unconvertibleCount to testCount, so it matches the finished
    // tests summed here and not only the priced ones.
    TPipTotals all;
    for (const TTestResult* t : r.finishedTests()) {
        all += t->getPipTotals();
    }
    std::printf("In pips:          %.1f (net %.1f) over all %d finished tests; won/lost/even by points %d / %d / %d "
                "(net %d / %d / %d)\n",
                all.pips, all.netPips, r.testCount + r.unconvertibleCount, all.wins, all.losses, all.evens, all.netWins,
                all.netLosses, all.netEvens);
}

void printSummary(const TQuorvaneResult& r) {
    // The unfinished-test and unconvertible notes are added only when they apply. The temporary
    // string built for the second note lives until the end of the whole printf call, so its c_str
    // stays valid while printf runs.
    std::printf("Tests finished:   %d (%d sessions)%s%s\n", r.testCount, r.sessionCount,
                r.getHasUnfinishedTest() ? ", one test unfinished" : "",
                r.unconvertibleCount == 0
                    ? ""
                    : (", and " + std::to_string(r.unconvertibleCount) +
                       " of pairs no yen rate prices, left out of the yen figures and tables (counted in pips below)")
                          .c_str());
    std::printf("Total profit:     %ld yen (net %ld yen)\n", yen(r.totalProfit), yen(r.netTotalProfit));
    std::printf("Win rate:         %ld %% (net %ld %%)\n", percent(r.winRate), percent(r.netWinRate));
    std::printf("Wins/losses/even: %d / %d / %d (net %d / %d / %d)\n", r.winCount, r.lossCount, r.evenCount,
                r.netWinCount, r.netLossCount, r.netEvenCount);
    std::printf("Profit factor:    %.2f (net %.2f)\n", static_cast<double>(r.profitFactor),
                static_cast<double>(r.netProfitFactor));
    std::printf("Payoff ratio:     %.2f (net %.2f)\n", static_cast<double>(r.payoffRatio),
                static_cast<double>(r.netPayoffRatio));
    std::printf("Average win/loss: %ld / %ld yen (net %ld / %ld yen)\n", yen(r.averageWin), yen(r.averageLoss),
                yen(r.netAverageWin), yen(r.netAverageLoss));
    // The rating is a fraction printed as a whole number: 0.72 prints as 72.
    std::printf("Rating:           %ld\n", percent(r.rating));
    // barRatings holds four entries, indices 0 to 3, printed as the 10, 20, 30 and 40 bar ratings.
    std::printf("Bar ratings:      10 bars %ld, 20 bars %ld, 30 bars %ld, 40 bars %ld\n", percent(r.barRatings[0]),
                percent(r.barRatings[1]), percent(r.barRatings[2]), percent(r.barRatings[3]));
    // The pips line and the tables come after the yen lines, so the totals stay together above the
    // tables.
    printPips(r);
    printTable(r, "Average rating by pair and time scale (0-100)",
               [](const TScoreCell& c) { return std::to_string(percent(c.getAverageRating())); });
    printTable(r, "Best test profit by pair and time scale (yen)",
               [](const TScoreCell& c) { return bestProfitText(c.maxProfit); });
}

// Prints the counts, then the shares at full precision, then the profits in whole yen, then a
// section per time scale. The unpricedTests row appears only when it is nonzero.
void printSkillCsv(const TSkillFigures& f) {
    const TWilsonInterval w = f.answers.interval();
    std::cout << "name,value\n";
    std::cout << "tests," << f.tests << "\ndecided," << f.answers.decided << "\nwins," << f.answers.wins << "\nlosses,"
              << f.answers.losses << '\n';
    const std::pair<const char*, double> shares[] = {{"winShare", f.answers.winShare()},
                                                     {"wilsonLow", w.low},
                                                     {"wilsonHigh", w.high},
                                                     {"pValue", f.answers.pValue()}};
    for (const auto& [name, value] : shares) {
        std::cout << name << ',' << shortest(value) << '\n';
    }
    const std::pair<const char*, double> profits[] = {
        {"youYen", f.you},   {"alwaysLongYen", f.alwaysLong}, {"alwaysShortYen", f.alwaysShort}, {"trendYen", f.trend},
        {"fadeYen", f.fade}, {"hindsightYen", f.hindsight}};
    for (const auto& [name, value] : profits) {
        // Skill profits are doubles in thousands of yen, scaled and rounded here the same way
        // yen() scales the float totals.
        std::cout << name << ',' << rounded(value * 1000) << '\n';
    }
    if (f.unpricedTests > 0) { // left out of the yen above; the row is absent while every test is priced
        std::cout << "unpricedTests," << f.unpricedTests << '\n';
    }
    std::cout << "timeScale,decided,wins,losses,pValue\n";
    for (int t = 0; t < TQuorvaneTimeStep::count; ++t) {
        const TDecidedAnswers& a = f.byTimeScale[static_cast<size_t>(t)];
        // A time scale without tests gets no row, even though its entry in byTimeScale still
        // exists.
        if (f.timeScaleTests[static_cast<size_t>(t)] > 0) {
            std::cout << stepName(TQuorvaneTimeStep(t).getTimeStep()) << ',' << a.decided << ',' << a.wins << ','
                      << a.losses << ',' << shortest(a.pValue()) << '\n';
        }
    }
}

void printSkillSummary(const TSkillFigures& f) {
    const TWilsonInterval w = f.answers.interval();
    std::printf("Tests:            %d\n", f.tests);
    std::printf("Decided answers:  %d (%d won, %d lost; STAY and unchanged prices decide nothing)\n", f.answers.decided,
                f.answers.wins, f.answers.losses);
    std::printf("Win share:        %.1f %% (95 %% interval %.1f-%.1f %%)\n", f.answers.winShare() * 100, w.low * 100,
                w.high * 100);
    // %.4g keeps a very small chance readable: 0.00001234 prints as 1.234e-05.
    std::printf("Chance:           %.4g (the chance that guessing wins at least as many of them)\n",
                f.answers.pValue());
    std::printf("Profit, yen:      you %ld, always LONG %ld, always SHORT %ld, trend %ld, fade %ld, hindsight %ld%s\n",
                rounded(f.you * 1000), rounded(f.alwaysLong * 1000), rounded(f.alwaysShort * 1000),
                rounded(f.trend * 1000), rounded(f.fade * 1000), rounded(f.hindsight * 1000),
                f.unpricedTests == 0
                    ? ""
                    : (" (leaving out " + std::to_string(f.unpricedTests) + " tests no yen rate prices)").c_str());
}

// What the exits of replays were worth against holding to the horizon: name,value lines, or lines to read.
void printReplays(const TReplayFigures& f, bool csv) {
    // The CSV branch returns early, so the text lines below are printed only without --csv.
    if (csv) {
        const std::pair<const char*, std::int32_t> counts[] = {{"tests", f.tests},
                                                               {"positions", f.positions},
                                                               {"closedEarly", f.closedEarly},
                                                               {"earlyBetter", f.earlyBetter},
                                                               {"earlyWorse", f.earlyWorse},
                                                               {"winnersCutEarly", f.winnersCutEarly},
                                                               {"losersHeldLong", f.losersHeldLong},
                                                               {"levelExits", f.levelExits},
                                                               {"levelBetter", f.levelBetter},
                                                               {"levelWorse", f.levelWorse}};
        std::cout << "name,value\n";
        for (const auto& [name, value] : counts) {
            std::cout << name << ',' << value << '\n';
        }
        const std::pair<const char*, double> yens[] = {
            {"exitYen", f.exitYen}, {"holdYen", f.holdYen}, {"bestYen", f.bestYen}, {"takenYen", f.takenYen}};
        for (const auto& [name, value] : yens) {
            std::cout << name << ',' << rounded(value * 1000) << '\n';
        }
        // bestShare and earlyPValue go between the yen rows and the pip rows, which are added
        // after them.
        std::cout << "bestShare," << shortest(f.bestShare()) << "\nearlyPValue," << shortest(f.earlyPValue()) << '\n';
        // Added after the rows readers had before: the pips of every pair, and how many positions the yen leave out.
        const std::pair<const char*, double> pips[] = {
            {"exitPips", f.exitPips}, {"holdPips", f.holdPips}, {"bestPips", f.bestPips}, {"takenPips", f.takenPips}};
        for (const auto& [name, value] : pips) {
            // Rounded to a tenth of a pip. Adding 0.0 turns a -0.0 result into +0.0, so shortest
            // never prints "-0".
            std::cout << name << ',' << shortest(std::round(value * 10) / 10 + 0.0) << '\n';
        }
        // The unpricedPositions row is always written, even when it is zero, unlike unpricedTests
        // in the skill CSV.
        std::cout << "unpricedPositions," << f.unpriced << '\n';
        return;
    }
    std::printf("Replays:          %d (%d positions: %d closed by you before their horizon, %d by their stop or "
                "target)\n",
                f.tests, f.positions, f.closedEarly, f.levelExits);
    std::printf("Profit, pips:     at your exits %.1f, holding to the horizon %.1f (after the spread)\n", f.exitPips,
                f.holdPips);
    // Yen figures leave out positions with no yen rate; the note says how many, and only when
    // there are any.
    std::printf(
        "Profit, yen:      at your exits %ld, holding to the horizon %ld (after the spread)%s\n",
        rounded(f.exitYen * 1000), rounded(f.holdYen * 1000),
        f.unpriced == 0
            ? ""
            : (", leaving out " + std::to_string(f.unpriced) + " positions of pairs no yen rate prices").c_str());
    std::printf("Your early exits: %d made more than holding, %d less; chance of at least as many by luck %.4g\n",
                f.earlyBetter, f.earlyWorse, f.earlyPValue());
    std::printf("Stops, targets:   %d made more than holding, %d less\n", f.levelBetter, f.levelWorse);
    std::printf("Best closes:      your exits took %.1f of %.1f pips (%.1f %%)\n", f.takenPips, f.bestPips,
                f.bestShare() * 100);
    std::printf("Winners cut early (holding made more): %d; losers held (closed at a loss after a profit): %d\n",
                f.winnersCutEarly, f.losersHeldLong);
}

// The positions entered with a stop, in R: name,value lines after the replays' own, or lines to read.
void printRisk(const TRiskFigures& f, bool csv) {
    // Indexed in step with byReason: 0 stop, 1 target, 2 early, 3 horizon. Both loops below take
    // exactly these four entries.
    static const char* const reasons[] = {"stop", "target", "early", "horizon"};
    if (csv) {
        // These rows continue the name,value block that printReplays wrote, with no header of
        // their own.
        std::cout << "stopPositions," << f.positions << "\nwinsR," << f.wins << "\nlossesR," << f.losses
                  << "\nwinShareLow," << shortest(f.winShare.low) << "\nwinShareHigh," << shortest(f.winShare.high)
                  << "\nexpectancyR," << shortest(f.expectancyR) << "\nexpectancyLow," << shortest(f.expectancy.low)
                  << "\nexpectancyHigh," << shortest(f.expectancy.high) << "\nprofitFactorR,"
                  << shortest(f.profitFactorR) << "\nmaxDrawdownR," << shortest(f.maxDrawdownR) << "\nmeanMaeR,"
                  << shortest(f.meanMaeR) << "\nmeanMfeR," << shortest(f.meanMfeR) << '\n';
        for (size_t k = 0; k < 4; ++k) {
            const TRiskFigures::TExits& e = f.byReason[k];
            std::cout << reasons[k] << "Exits," << e.count << '\n'
                      << reasons[k] << "R," << shortest(e.r) << '\n'
                      << reasons[k] << "HoldR," << shortest(e.holdR) << '\n';
        }
        return;
    }
    std::printf("\nWith a stop:      %d positions, in R (after the spread, over the risk the stop entered with)\n",
                f.positions);
    // With no stop positions only the count line is printed.
    if (f.positions == 0) {
        return;
    }
    std::printf("Expectancy:       %.3f R a position (95 %% percentile bootstrap, %d resamples, seed %u: %.3f to "
                "%.3f)\n",
                f.expectancyR, TRiskFigures::bootstrapResamples, TRiskFigures::bootstrapSeed, f.expectancy.low,
                f.expectancy.high);
    std::printf("Wins:             %d won, %d lost (exact 95 %% interval of the win share %.1f-%.1f %%)\n", f.wins,
                f.losses, f.winShare.low * 100, f.winShare.high * 100);
    std::printf("Profit factor:    %.2f (R won over R lost); largest drawdown %.2f R\n", f.profitFactorR,
                f.maxDrawdownR);
    std::printf("Excursions:       %.2f R against, %.2f R for, on average\n", f.meanMaeR, f.meanMfeR);
    for (size_t k = 0; k < 4; ++k) {
        const TRiskFigures::TExits& e = f.byReason[k];
        // Each exit reason shows what its positions made and what holding the same positions to
        // their horizon would have made.
        std::printf("Exits, %-8s  %d: %.2f R; held to the horizon %.2f R\n", reasons[k], e.count, e.r, e.holdR);
    }
}

// A kind's name in the tool's words: a time scale as the tool names steps ("1h").
std::string kindName(const TKindFigures& k) {
    // Only a scale grouping is renamed: its name is matched against each TQuorvaneTimeStep's own
    // text and replaced by stepName's. Any other grouping, or a name that matches no step, is
    // returned as is.
    if (k.grouping == TKindGrouping::scale) {
        for (int t = 0; t < TQuorvaneTimeStep::count; ++t) {
            if (TQuorvaneTimeStep(t).getToString() == k.name) {
                return stepName(TQuorvaneTimeStep(t).getTimeStep());
            }
        }
    }
    return k.name;
}

// The decided answers of each kind of question: CSV in full precision, or a table to read.
void printKinds(const std::vector<TKindFigures>& kinds, bool csv) {
    if (csv) {
        std::cout << "kind,decided,wins,losses,winShare,wilsonLow,wilsonHigh\n";
    } else {
        std::printf("%-8s %8s %6s %7s %10s  %s\n", "kind", "decided", "wins", "losses", "win share", "95 % interval");
    }
    for (const TKindFigures& k : kinds) {
        // The interval is computed once per kind and used by both output forms.
        const TWilsonInterval w = k.answers.interval();
        if (csv) {
            std::cout << kindName(k) << ',' << k.answers.decided << ',' << k.answers.wins << ',' << k.answers.losses
                      << ',' << shortest(k.answers.winShare()) << ',' << shortest(w.low) << ',' << shortest(w.high)
                      << '\n';
        } else {
            // The too-few-to-tell note appears only in the text table; CSV rows carry no such
            // flag.
            std::printf("%-8s %8d %6d %7d %8.1f %%  %.1f-%.1f %%%s\n", kindName(k).c_str(), k.answers.decided,
                        k.answers.wins, k.answers.losses, k.answers.winShare() * 100, w.low * 100, w.high * 100,
                        k.isTooFewToTell() ? "  (too few to tell)" : "");
        }
    }
}

// stamp counts minutes. It is turned into a date-time, then into calendar fields, and printed as
// YYYY-MM-DD HH:MM.
std::string minuteText(std::int32_t stamp) {
    const TCalendarTime t = decodeDateTime(minuteToDateTime(stamp));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
    return buffer;
}

// Any serial other than Long or Short prints as STAY.
const char* answerText(TPosition answer) {
    switch (answer.getSerial()) {
    case TPosition::Long:
        return "LONG";
    case TPosition::Short:
        return "SHORT";
    default:
        return "STAY";
    }
}

// One row per answered session of every test in the file, for a spreadsheet.
// A number of pips or R to a tenth of a thousandth, without trailing zeros.
std::string figureText(double v);

// A replay position's own cells: its levels at entry and exit, how it closed, and its R and excursions
// (from its bar files; empty where those cannot be read, and for a STAY, which is no position).
void printTradeCells(const TSessionRecord& s, const TPairList& pairs, TBarFileCache& minuteFiles) {
    // A level without a value becomes an empty cell; one with a value is printed as a price
    // through the pair list.
    const auto level = [&](std::int32_t v) { return hasValue(v) ? pairs.priceText(s.pair, v) : std::string(); };
    // The four level cells are written for every answer, STAY included, before the trade cells.
    std::cout << ',' << level(s.entryLevels.stop) << ',' << level(s.entryLevels.target) << ',' << level(s.levels.stop)
              << ',' << level(s.levels.target);
    // A STAY still writes five cells (empty exitReason, 0 for bothInOneMinute, then empty r, mae
    // and mfe), so every row has the same number of columns.
    if (s.answer.getSerial() == TPosition::Stay) {
        std::cout << ",,0,,,";
        return;
    }
    // A bar file that cannot be read fails the report, as --skill does: empty cells would read as no figure.
    const TBarFile& bars = minuteFiles.of(s.pair, s.timeStep);
    const TBarFile& minutes = minuteFiles.of(s.pair, TTimeStep(TTimeStep::oneMinute));
    const TTradeFigures f = TTrade::of(s, pairs, TBarsAhead::of(s, bars), TMinuteReader(minutes));
    // r is optional and prints as an empty cell when the trade has none.
    std::cout << ',' << exitReasonName(f.reason) << ',' << (s.bothInOneMinute ? 1 : 0) << ','
              << (f.r ? figureText(*f.r) : "") << ',' << figureText(f.maePips) << ',' << figureText(f.mfePips);
}

// Prints four decimals and then trims them. 1.2500 becomes 1.25, 3.0000 becomes "3." and then 3,
// and -0.00001 becomes -0.0000, then "-0.", then "-0", which is returned as 0.
std::string figureText(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", v);
    std::string t = text;
    t.erase(t.find_last_not_of('0') + 1);
    if (t.back() == '.') {
        t.pop_back();
    }
    return t == "-0" ? "0" : t;
}

// A text as a CSV cell: in quotes, its quotes doubled, when it holds a comma, a quote or a line break.
std::string csvField(const std::string& text) {
    // A field without a comma, quote, carriage return or line feed is written as it is.
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        // Each quote is doubled: a"b becomes "a""b" once it is wrapped in quotes.
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + "\"";
}

// A text the user wrote (a note, tags) as a CSV cell. A spreadsheet runs a cell that begins with =, +, -, @, a
// tab or a carriage return as a formula: such a text is written after an apostrophe, which the spreadsheet
// shows as text and does not display.
std::string csvUserText(const std::string& text) {
    // Only the first character is checked, and an empty text stays empty.
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos) {
        // The apostrophe goes through csvField too, so a text that also holds a comma is quoted
        // with the apostrophe inside the quotes.
        return csvField("'" + text);
    }
    return csvField(text);
}

// The decided answers of each tag, confidence or market: CSV in full precision, or a table to read.
void printGroups(const std::vector<TGroupFigures>& groups, bool csv) {
    if (csv) {
        std::cout << "group,decided,wins,losses,winShare,exactLow,exactHigh\n";
    } else {
        std::printf("%-20s %8s %6s %7s %10s  %s\n", "group", "decided", "wins", "losses", "win share",
                    "95 % exact interval");
    }
    for (const TGroupFigures& g : groups) {
        const TInterval exact = g.exact();
        if (csv) {
            // Group names can be tags the user wrote, so the CSV passes them through csvUserText;
            // the text table prints them unchanged.
            std::cout << csvUserText(g.name) << ',' << g.answers.decided << ',' << g.answers.wins << ','
                      << g.answers.losses << ',' << shortest(g.answers.winShare()) << ',' << shortest(exact.low) << ','
                      << shortest(exact.high) << '\n';
        } else {
            std::printf("%-20s %8d %6d %7d %8.1f %%  %.1f-%.1f %%\n", g.name.c_str(), g.answers.decided, g.answers.wins,
                        g.answers.losses, g.answers.winShare() * 100, exact.low * 100, exact.high * 100);
        }
    }
}

// One row per answered session; a replay's rows go on with its orders, how it closed and its trade figures.
void printSessionsCsv(const TQuorvaneResult& r, const TJournal& journal) {
    const bool replays = r.getKind() == TTestKind::replay;
    // The nine replay columns are added only for replay histories. They must match the nine cells
    // printTradeCells writes: four levels and five trade cells.
    std::cout << "test,testStart,pair,timeScale,session,barsAhead,chartStart,entryTime,exitTime,entryPrice,"
                 "exitPrice,answer,answerMs,profitYen,netProfitYen,pips,spreadPips"
              << (replays ? ",stop,target,exitStop,exitTarget,exitReason,bothInOneMinute,r,maePips,mfePips" : "")
              << ",note,tags,confidence\n";
    TBarFileCache minuteFiles;
    // number counts only the tests shown in the tables, so a skipped test leaves no gap in the
    // test column.
    int number = 0;
    for (int i = 0; i < r.tests.getCount(); ++i) {
        const TTestResult& t = r.tests.getTest(i);
        if (!t.getIsInTables()) {
            continue;
        }
        ++number;
        const TCalendarTime start = decodeDateTime(t.startTime);
        char started[32];
        std::snprintf(started, sizeof started, "%04d-%02d-%02d %02d:%02d", start.year, start.month, start.day,
                      start.hour, start.minute);
        // Prices and pips of this test's sessions are read through the pair list of this test's
        // own rates.
        const TPairList& pairs = pairInformationOf(t.rates);
        for (const TSessionRecord& s : t.sessions) {
            if (!s.getIsAnswered()) {
                continue;
            }
            // The yen cells are empty for a session that its rates cannot convert; the pip cells
            // are written either way.
            const bool scored = s.getIsConvertible(t.rates);
            // spreadPips is pips minus net pips: 12.3 pips with 11.5 net gives 0.8.
            const double pips = s.getPips(pairs);
            std::cout << number << ',' << started << ',' << s.pair.getToString() << ',' << stepName(s.timeStep) << ','
                      << s.sessionNumber << ',' << s.getBarsAhead() << ',' << minuteText(s.chartStartTime) << ','
                      << minuteText(s.entryTime) << ',' << minuteText(s.exitTime) << ',' << s.getEntryPriceString(pairs)
                      << ',' << s.getExitPriceString(pairs) << ',' << answerText(s.answer) << ',' << s.answerTime << ','
                      << (scored ? yenText(s.getProfit(t.rates)) : "") << ','
                      << (scored ? yenText(s.getNetProfit(t.rates)) : "") << ',' << figureText(pips) << ','
                      << figureText(pips - s.getNetPips(pairs));
            if (replays) {
                printTradeCells(s, pairs, minuteFiles);
            }
            // Looks up the note by history kind, test and session number, so the same session
            // number in another test gets its own note.
            const TJournalNote note = journal.of(r.getKind(), t, s.sessionNumber);
            std::string tags;
            for (const std::string& tag : note.tags) {
                // Tags are joined with ";" and no leading separator: the tags a and b give a;b.
                tags += (tags.empty() ? "" : ";") + tag;
            }
            // A confidence of 0 or less prints as an empty cell.
            std::cout << ',' << csvUserText(note.text) << ',' << csvUserText(tags) << ','
                      << (note.confidence > 0 ? std::to_string(note.confidence) : "") << '\n';
        }
    }
}

// Every replay position as a trade, in the order they closed: as filled, with its levels at entry, how it
// closed, pips after the spread, R, and the money in the account's currency (yen for 1,000 units, as every
// answer is sized until an account is set; empty, and out of the balance, where no yen rate prices it).
void printTradesCsv(const TQuorvaneResult& r, const TJournal& journal) {
    // Pointers into r's tests; the rows are valid only while r is.
    struct TRow {
        const TTestResult* test;
        const TSessionRecord* session;
    };
    std::vector<TRow> rows;
    for (const TTestResult* t : r.finishedTests()) {
        for (const TSessionRecord& s : t->sessions) {
            const int a = s.answer.getSerial();
            // Only LONG and SHORT answers are positions; STAY and unanswered sessions get no trade
            // row.
            if (s.getIsAnswered() && (a == TPosition::Long || a == TPosition::Short)) {
                rows.push_back({t, &s});
            }
        }
    }
    // Sorted by exit time, then entry time. stable_sort keeps tied rows in the order of tests and
    // sessions gathered above.
    std::stable_sort(rows.begin(), rows.end(), [](const TRow& a, const TRow& b) {
        return std::pair(a.session->exitTime, a.session->entryTime) <
               std::pair(b.session->exitTime, b.session->entryTime);
    });
    std::cout << "pair,side,entryTime,entryPrice,exitTime,exitPrice,units,stop,target,exitReason,pips,r,"
                 "accountCurrency,accountPL,balance,tags\n";
    constexpr int units = 1000;
    TBarFileCache files;
    // The balance starts at 0, and only priced trades change it.
    double balance = 0;
    for (const auto& [t, s] : rows) {
        const TPairList& pairs = pairInformationOf(t->rates);
        const auto level = [&](std::int32_t v) { return hasValue(v) ? pairs.priceText(s->pair, v) : std::string(); };
        // A bar file that cannot be read fails the list, as --sessions does.
        const TTradeFigures f = TTrade::of(*s, pairs, TBarsAhead::of(*s, files.of(s->pair, s->timeStep)),
                                           TMinuteReader(files.of(s->pair, TTimeStep(TTimeStep::oneMinute))));
        std::string money;
        if (s->getIsConvertible(t->rates)) {
            // The stored net profit times units, rounded to whole yen (std::round rounds halves
            // away from zero): 0.25 gives 250.
            const double pl = std::round(static_cast<double>(s->getNetProfit(t->rates)) * units);
            balance += pl;
            money = figureText(pl) + ',' + figureText(balance);
        } else {
            // An unpriced trade leaves both money cells empty; the lone comma keeps the column
            // count the same.
            money = ",";
        }
        std::string tags;
        for (const std::string& tag : journal.of(TTestKind::replay, *t, s->sessionNumber).tags) {
            tags += (tags.empty() ? "" : ";") + tag;
        }
        // The currency column is always JPY.
        std::cout << s->pair.getToString() << ',' << answerText(s->answer) << ',' << minuteText(s->entryTime) << ','
                  << s->getEntryPriceString(pairs) << ',' << minuteText(s->exitTime) << ','
                  << s->getExitPriceString(pairs) << ',' << units << ',' << level(s->entryLevels.stop) << ','
                  << level(s->entryLevels.target) << ',' << exitReasonName(f.reason) << ','
                  << figureText(s->getNetPips(pairs)) << ',' << (f.r ? figureText(*f.r) : "") << ",JPY," << money << ','
                  << csvUserText(tags) << '\n';
    }
}

} // namespace

namespace {
// A demo replay position: entered with a stop and a target (1 and 2 average true ranges of the question bars),
// a stop alone, or neither, a third each, never moved; closed early at a bar drawn at random now and then,
// else held; settled on the one-minute bars as a replay settles it.
TSessionRecord demoPosition(const TSessionRecord& s, TBarFileCache& files) {
    // The session's bars give both the question bars and the bars ahead that decide where the
    // position can close.
    const TBarFile& bars = files.of(s.pair, s.timeStep);
    const TBarsAhead ahead = TBarsAhead::of(s, bars);
    std::vector<THistoricalRecord> question;
    // The question bars start at chartStartTime and step by the session's time step in minutes.
    for (int k = 0; k < TSessionSelector::questionBars; ++k) {
        question.push_back(bars.barAt(s.chartStartTime + k * s.timeStep.getMinute()));
    }
    const double range = TOrders::averageTrueRange(question);
    // 0 gives a stop and a target, 1 a stop alone, and 2 neither.
    const int orders = randomRange(0, 2);
    TOrderLevels levels;
    // A zero range sets no levels. For a nonzero range the distance is rounded with a floor of 1,
    // so a small range still puts the level at least one unit from the entry.
    if (orders <= 1 && range > 0) {
        levels.stop =
            TOrders::levelAt(TLevel::stop, s.answer, s.entryPrice, std::max<std::int64_t>(1, std::llround(range)));
    }
    if (orders == 0 && range > 0) {
        levels.target = TOrders::levelAt(TLevel::target, s.answer, s.entryPrice,
                                         std::max<std::int64_t>(1, std::llround(2 * range)));
    }
    // Held to the horizon unless the draw below picks an earlier bar.
    int closeBar = ahead.horizon();
    // A draw below 40 out of 0 to 99 makes about 40 % of positions try an early close.
    if (randomRange(0, 99) < 40) {
        // The bar is drawn strictly between the entry and the horizon.
        const int bar = randomRange(1, ahead.horizon() - 1);
        // The early close is kept only when the bars up to it have a priced close; otherwise the
        // position stays held to the horizon.
        if (ahead.lastPricedUpTo(bar) > 0) { // closed early, at the last bar with a close
            closeBar = bar;
        }
    }
    const TBarFile& minutes = files.of(s.pair, TTimeStep(TTimeStep::oneMinute));
    // The stop or target is settled on the one-minute bars before the chosen close bar.
    return TTrade::settled(s, ahead, levels, closeBar, TMinuteReader(minutes));
}
} // namespace

int runDemoScores(const std::vector<std::string>& words) {
    const Arguments args(words, {"--program-dir", "--file", "--tests", "--seed"}, {"--help", "--force", "--replays"});
    if (handleCommonOptions(
            args, "usage: quorvane-data demo-scores --tests N [--replays] [--seed S] [--file FILE] [--force]\n"
                  "                                 [--program-dir DIR]\n"
                  "Plays N whole tests as a fair reader would (right a little more often than not) on the\n"
                  "pre-calculated pairs, every time scale, with the program's own session choice, and\n"
                  "writes them as a score history (default: score.txt of the data folder), to look at\n"
                  "the score board with a lived-in history. An existing file is kept unless --force.\n"
                  "--replays: replays instead (default: replay.txt), each position entered with a stop\n"
                  "and a target (1 and 2 average true ranges of the question bars), a stop alone or neither,\n"
                  "never moved, closed where its one-minute bars first reach a level, else before its\n"
                  "horizon now and then at a bar drawn at random, else at the horizon.\n")) {
        return 0;
    }
    const bool replays = args.has("--replays");
    const int count = args.intValue("--tests", 0);
    // --tests defaults to 0, so leaving it out fails this range check.
    if (count < 1 || count > 100000) {
        throw UsageError("--tests must be 1 to 100000");
    }
    // --file wins; otherwise the default file name follows the history kind.
    const std::string file = args.has("--file") ? args.value("--file")
                             : replays          ? getReplayFileName()
                                                : getScoreFileName();
    // An existing target is never overwritten without --force.
    if (fileExists(file) && !args.has("--force")) {
        throw UsageError("\"" + file + "\" exists; add --force to replace it");
    }
    TPairStates states;
    states.refresh();
    const std::vector<TPair> pairs = states.ready();
    // Filled only for ready pairs; the array starts value-initialized for the rest.
    std::array<THistoryOrigin, TPair::count> origin{}; // recorded with each test, as the program records it
    for (TPair p : pairs) {
        origin[static_cast<size_t>(p.getSerial())] = states.of(p).origin;
    }
    // With no ready pairs the loop above did nothing, and the tool stops here before drawing
    // anything.
    if (pairs.empty()) {
        throw FileError("no pair is pre-calculated: run \"quorvane-data precalc --all\" first");
    }
    TPairList pairInfo;
    TConversionTable rates;
    // rates keeps a pointer to pairInfo, which is declared first and so is destroyed after rates.
    rates.setPairs(&pairInfo);
    seedRandom(static_cast<std::uint64_t>(args.intValue("--seed", 1)));
    // The history is written to FILE.demo and renamed only at the end, so a failure before the
    // rename leaves any existing target unchanged.
    const std::string temporary = file + ".demo";
    {
        // The scope ends history's lifetime before the rename.
        TQuorvaneResult history(temporary, &rates, replays ? TTestKind::replay : TTestKind::plain);
        TBarFileCache files;
        for (int n = 0; n < count; ++n) {
            auto test = std::make_unique<TTestResult>();
            test->pair = pairs[static_cast<size_t>(randomRange(0, static_cast<int>(pairs.size()) - 1))];
            // Indices 0 to 5 select one of the six time scales.
            test->timeStep = TQuorvaneTimeStep(randomRange(0, 5)).getTimeStep();
            // Each test starts 0.37 after the previous one, in encodeDateTime's units, so start
            // times are distinct and in order.
            test->startTime = encodeDateTime(2026, 1, 1) + n * 0.37;
            test->historyOrigin = origin[static_cast<size_t>(test->pair.getSerial())];
            TSessionSelector selector;
            selector.pair = test->pair;
            selector.timeStep = test->timeStep;
            for (int k = 1; k <= TTestResult::sessionCount; ++k) {
                TSessionRecord s = selector.chooseSession(k);
                // up is the direction the price actually went; an exit price equal to the entry
                // counts as SHORT.
                const int up = s.exitPrice > s.entryPrice ? TPosition::Long : TPosition::Short;
                const int r = randomRange(0, 99);
                // r below 48 answers right (48 %), 48 to 79 answers the other side (32 %), and 80
                // to 99 answers STAY (20 %), so right beats wrong 48 to 32 among decided answers.
                s.answer = TPosition(r < 48 ? up : r < 80 ? TPosition::Long + TPosition::Short - up : TPosition::Stay);
                s.answerTime = 2000 + randomRange(0, 9000);
                // Only replay positions, and never a STAY, get levels and an exit.
                if (replays && s.answer.getSerial() != TPosition::Stay) {
                    s = demoPosition(s, files);
                }
                test->sessions[static_cast<size_t>(k - 1)] = s;
            }
            // Added without recomputing the totals each time (that made a long history quadratic).
            history.appendTest(std::move(test));
        }
        // The totals are computed once after all the appends, then saved to the temporary file.
        history.calculate();
        history.save();
        std::vector<const TTestResult*> written;
        for (int i = 0; i < history.tests.getCount(); ++i) {
            written.push_back(&history.tests.getTest(i));
        }
        // The origins are recorded beside the final file name, not the temporary one.
        TTestOrigins(TDataFiles::only(replays ? TTestKind::replay : TTestKind::plain, file).origins).recordAll(written);
        std::printf("%d %s written to %s (rating %ld)\n", count, replays ? "replays" : "tests", file.c_str(),
                    percent(history.rating));
    }
    std::filesystem::rename(temporary, file);
    return 0;
}

int runScores(const std::vector<std::string>& words) {
    const Arguments args(words, {"--program-dir", "--file", "--last", "--history", "--by"},
                         {"--help", "--csv", "--skill", "--sessions", "--drills", "--replays", "--trades"});
    if (handleCommonOptions(
            args, "usage: quorvane-data scores [--drills|--replays] [--file FILE] [--csv] [--program-dir DIR]\n"
                  "       quorvane-data scores --trades --csv [--file FILE]\n"
                  "       quorvane-data scores --skill [--last N] [--history real|demo|all] [--csv]\n"
                  "                            [--by ahead|trend|against|scale|year|context|tag|confidence|market]\n"
                  "                            [--file FILE]\n"
                  "       quorvane-data scores --sessions --csv [--file FILE]\n"
                  "Loads a score history as the program does (default: score.txt of the data folder;\n"
                  "profits through the pair information and conversion rates of the program folder) and\n"
                  "prints the all-time totals and the rating and best-profit tables by pair and time\n"
                  "scale. With --csv it prints one name,value line per total (unrounded), then one\n"
                  "pair,timeScale,count,averageRating,maxProfit line per cell with a test.\n"
                  "--skill: whether the answers beat chance (decided answers, wins, win share with its\n"
                  "95 % Wilson interval, the exact chance of guessing as well) and the profit of always\n"
                  "LONG, always SHORT, trend, fade and hindsight over the same sessions, over the finished\n"
                  "tests (or the last N); alone, as the score board's Skill page shows them, then over the\n"
                  "tests on imported history when others count too, and over the last ten when there are\n"
                  "more; with --csv as name,value lines, then one line per time scale.\n"
                  "--history real counts only the tests taken on imported history, demo only those on\n"
                  "the demo history (as testorigin.txt beside the score file records them), all every\n"
                  "test (the default).\n"
                  "--by: the decided answers, wins, losses, win share and its interval (fractions) of each\n"
                  "kind of question: bars ahead (10 20 30 40), the shown trend (up down flat: the last shown\n"
                  "close against the first), the answer against that trend (with against flat), the\n"
                  "time scale, the year of the session's last shown bar, or whether the context chart (the\n"
                  "next larger time scale) was beside the question when it was answered (hidden shown, as\n"
                  "testcontext.txt beside the score file records them; answers before it are in neither);\n"
                  "or by tag, confidence (1 2 3) of the answers' notes (journal.txt beside the score file;\n"
                  "(none) for answers without), or by market session open as the position was entered (the\n"
                  "close of the question's last bar; Tokyo London New York, 8:00-17:00 of each one's own\n"
                  "clock, daylight saving included; an answer in two counts in both; other outside all\n"
                  "three), with the exact (Clopper-Pearson)\n"
                  "interval; these three also go with --drills and --replays.\n"
                  "--sessions --csv: one row per answered session of every test, with its pips (signed by\n"
                  "the answer, before the spread) and spreadPips; for replays also the levels entered with\n"
                  "(stop, target) and in force at the exit (exitStop, exitTarget), exitReason (stop, target,\n"
                  "early or horizon), bothInOneMinute (1: one minute reached both, closed at the stop), r\n"
                  "(after the spread, over the risk the stop entered with; empty without one), and maePips\n"
                  "and mfePips (how far it went against and for the position, from the one-minute bars);\n"
                  "last, every answer's note, tags (separated by ;) and confidence from journal.txt beside\n"
                  "the score file, quoted as CSV quotes text; a note or tags beginning with = + - @ or a\n"
                  "tab are written after an apostrophe, so that a spreadsheet shows them as text and does\n"
                  "not run them as a formula.\n"
                  "--drills: the same reports over the drills (drill.txt, or FILE read as drills, whose\n"
                  "sessions look as far ahead as their entry and exit span).\n"
                  "--replays: the same over the replays (replay.txt, or FILE read as replays); with --skill,\n"
                  "what the exits were worth instead, over every finished replay: the pips at the user's\n"
                  "exits against holding each position to its horizon (exitPips, holdPips, after the spread;\n"
                  "exitYen and holdYen over the positions a yen rate prices, unpricedPositions left out),\n"
                  "early exits that made more or less than holding and the exact chance of at least as many\n"
                  "by luck, the pips taken of the best close each position saw up to its exit (takenPips of\n"
                  "bestPips; takenYen, bestYen in yen), winners closed\n"
                  "early where holding made more and losers closed after showing a profit; then, over the\n"
                  "positions entered with a stop, in R: the expectancy with its 95 % percentile bootstrap\n"
                  "interval (2000 resamples, seed 1), wins and losses with the exact (Clopper-Pearson)\n"
                  "interval of the win share, the profit factor, the largest drawdown of the cumulative R,\n"
                  "the mean excursions against and for, and the exits by reason (stop, target, early,\n"
                  "horizon) with what holding each to its horizon made.\n"
                  "--trades --csv: every replay position of every finished replay as a trade, in the order\n"
                  "they closed: pair, side, entry and exit time and price, units (1000), the stop and target\n"
                  "it was entered with, exitReason, pips after the spread, r, and the money in the account's\n"
                  "currency (JPY): accountPL for the units and the balance after it, counted from 0 (both\n"
                  "empty, and the balance unchanged, for a pair no yen rate prices); then its tags.\n"
                  "Never writes.\n")) {
        return 0;
    }
    // Checked before anything is read, so a wrong combination fails without touching the history.
    if (args.has("--sessions") && !args.has("--csv")) {
        throw UsageError("--sessions prints CSV only: add --csv");
    }
    if (args.has("--sessions") && args.has("--skill")) {
        throw UsageError("--skill and --sessions are separate reports");
    }
    // --trades allows only --csv and the replay history.
    if (args.has("--trades") &&
        (!args.has("--csv") || args.has("--skill") || args.has("--sessions") || args.has("--drills"))) {
        throw UsageError("--trades prints the replays' positions as CSV alone: scores --trades --csv");
    }
    const int last = args.intValue("--last", 0);
    // --last must be positive and needs --skill.
    if ((args.has("--last") && last <= 0) || (args.has("--last") && !args.has("--skill"))) {
        throw UsageError("--last N (N > 0) goes with --skill");
    }
    // A missing history of the data folder is an empty one; a file named by the user must be there.
    if (args.has("--file") && !fileExists(args.value("--file"))) {
        throw FileError("\"" + args.value("--file") + "\" is not a score file: it is missing or a folder");
    }
    if (args.has("--drills") && args.has("--replays")) {
        throw UsageError("--drills and --replays are separate histories");
    }
    const std::map<std::string, TJournalGrouping> journalGroupings = {{"tag", TJournalGrouping::tag},
                                                                      {"confidence", TJournalGrouping::confidence},
                                                                      {"market", TJournalGrouping::market}};
    // Decided early so the --replays check below can still allow the three journal groupings.
    const bool byJournal = journalGroupings.count(args.value("--by")) > 0;
    if (args.has("--replays") && args.has("--by") && !byJournal) {
        throw UsageError("--by goes with the plain tests and the drills, not --replays (but tag, confidence and "
                         "market)");
    }
    // --trades reads the replay history even without --replays.
    const TTestKind kind = args.has("--drills")                            ? TTestKind::drill
                           : args.has("--replays") || args.has("--trades") ? TTestKind::replay
                                                                           : TTestKind::plain;
    // Read as the program reads it: a test on imported history is priced only by rates no demo history made,
    // and the origins and contexts are those recorded beside the score file.
    TProgramData data;
    data.openOrThrow(TDataFiles::only(kind, args.value("--file")));
    const TQuorvaneResult& result = *data.history(kind);
    const TTestOrigins& origins = data.origins();
    // The default is all, so a missing --history never fails the check below.
    const std::string history = args.value("--history", "all");
    if (history != "real" && history != "demo" && history != "all") {
        throw UsageError("--history takes real, demo or all");
    }
    if (args.has("--history") && !args.has("--skill")) {
        throw UsageError("--history goes with --skill");
    }
    const std::map<std::string, TKindGrouping> groupings = {
        {"ahead", TKindGrouping::ahead}, {"trend", TKindGrouping::trend}, {"against", TKindGrouping::against},
        {"scale", TKindGrouping::scale}, {"year", TKindGrouping::year},   {"context", TKindGrouping::context}};
    // --by needs --skill and one of the nine names, six of questions and three of the journal.
    if (args.has("--by") && (!args.has("--skill") || (groupings.count(args.value("--by")) == 0 && !byJournal))) {
        throw UsageError("--by takes ahead, trend, against, scale, year, context, tag, confidence or market, with "
                         "--skill");
    }
    // Journal groupings are handled before the other skill reports: the tests are filtered by
    // origin, cut to the last N, then grouped.
    if (args.has("--skill") && byJournal) {
        std::vector<const TTestResult*> tests = result.finishedTests(); // wins and losses need no yen rate
        if (history != "all") {
            tests = origins.only(tests, history == "real" ? THistoryOrigin::Imported : THistoryOrigin::Demo);
        }
        if (last > 0 && tests.size() > static_cast<size_t>(last)) {
            // Keeps the last N tests in finishedTests order: with 50 tests and --last 10 the first
            // 40 are erased.
            tests.erase(tests.begin(), tests.end() - last);
        }
        printGroups(TJournalAnalysis::by(tests, kind, data.journal(), journalGroupings.at(args.value("--by")),
                                         TMarketSessions()),
                    args.has("--csv"));
        return 0;
    }
    if (args.has("--skill")) {
        TFirstCloses firstCloses;
        // Every finished test: the figures count wins, pips and R, and the yen only where a rate prices them.
        std::vector<const TTestResult*> tests = result.finishedTests();
        if (history != "all") {
            tests = origins.only(tests, history == "real" ? THistoryOrigin::Imported : THistoryOrigin::Demo);
        }
        // Replays get exit and risk figures instead of skill figures, and return early.
        if (kind == TTestKind::replay) {
            TBarFileCache files;
            printReplays(TReplayAnalysis::compute(tests, files, last), args.has("--csv"));
            // TReplayAnalysis applies last itself; the risk figures get the same tail cut here: 50
            // tests with --last 10 start at index 40.
            const size_t from = last > 0 && tests.size() > static_cast<size_t>(last) ? tests.size() - last : 0;
            printRisk(TRiskAnalysis::compute({tests.begin() + static_cast<std::ptrdiff_t>(from), tests.end()}, files),
                      args.has("--csv"));
            return 0;
        }
        // Only a bare --skill takes the overview path; --by, --csv, --last, or a --history other
        // than all goes to compute below.
        if (!args.has("--by") && !args.has("--csv") && last == 0 && history == "all") {
            // What the score board's Skill page shows, chosen where the page chooses it.
            const TSkillOverview overview = TSkillAnalysis::overview(result, firstCloses, origins);
            if (!overview.error.empty()) {
                throw FileError(overview.error);
            }
            printSkillSummary(overview.all);
            if (overview.imported) {
                std::printf("\nOn imported history (as testorigin.txt records it):\n");
                printSkillSummary(*overview.imported);
            }
            // The last ten are printed only when there are more than ten tests in all.
            if (overview.all.tests > 10) {
                std::printf("\nThe last ten tests:\n");
                printSkillSummary(overview.lastTen);
            }
            return 0;
        }
        // last is passed through, so the tail cut happens inside compute for these reports.
        const TSkillFigures figures = TSkillAnalysis::compute(tests, firstCloses, last);
        if (args.has("--by")) {
            printKinds(TSkillAnalysis::kinds(figures, groupings.at(args.value("--by"))), args.has("--csv"));
        } else {
            args.has("--csv") ? printSkillCsv(figures) : printSkillSummary(figures);
        }
    } else if (args.has("--sessions")) {
        printSessionsCsv(result, data.journal());
    } else if (args.has("--trades")) {
        printTradesCsv(result, data.journal());
    } else if (args.has("--csv")) {
        printCsv(result);
    } else {
        // With no report flag, the all-time summary and its two tables are printed.
        printSummary(result);
    }
    return 0;
}
