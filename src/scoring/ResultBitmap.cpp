/*
 * Builds the result card shown for one answered session of a test. The constructor picks the
 * background by the session's outcome, asks linesOf for six text lines and draws each at a fixed
 * row, then draws the R figure from rOf right-aligned beside the profit. linesOf has two forms:
 * when the test's profits cannot be converted to yen it shows pips and totals counted from
 * getPipTotals, otherwise yen and the test's stored win rate and counts. For a replay position,
 * answerText adds MAE and MFE to the answer line, in R or in pips.
 */
#include "scoring/ResultBitmap.h"

#include "data/ConversionTable.h"

#include "domain/DateTime.h"
#include "domain/Helpers.h"

#include <QCoreApplication>
#include <cmath>

namespace {
// Lines start at x 94; the R figure ends at x 380.
constexpr int textLeft = 94, textRight = 380;
// The y of each of the six lines, top to bottom; the first line is the large profit.
constexpr int lineTops[6] = {80, 126, 150, 174, 212, 236};

QString yen(float profit) {
    // The profit is multiplied by 1000 before rounding, so 0.0125 becomes 12.5 and then goes to
    // roundToEven.
    return QString::number(roundToEven(static_cast<double>(profit) * 1000));
}
QString pips(double value) {
    // Adding 0.0 turns a negative zero into a positive one, so -0.04 rounds to -0.0 and prints as
    // "0.0 pips", not "-0.0 pips".
    return QString::number(std::round(value * 10) / 10 + 0.0, 'f', 1) + QStringLiteral(" pips");
}
QString timeText(std::int32_t stamp) {
    return QString::fromStdString(TIDateTime{stamp}.getToDateTimeString());
}
// The exit's price and moment, and how a replay's position was closed when a level closed it.
QString exitText(const TSessionRecord& s, const TPairList& pairs) {
    const QString how = s.exitReason == TExitReason::stop ? QCoreApplication::translate("TResultBitmap", "損切り")
                        : s.exitReason == TExitReason::target ? QCoreApplication::translate("TResultBitmap", "利食い")
                                                              : QString();
    return QString::fromStdString(s.getExitPriceString(pairs)) + "  " + timeText(s.exitMoment()) +
           (how.isEmpty() ? QString() : "  " + how);
}
QString signedFixed(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // The added 0.0 clears a negative zero, so -0.001 at two decimals prints "0.00" with no sign,
    // while 1.234 prints "+1.23".
    const double rounded = std::round(value * scale) / scale + 0.0;
    return (rounded > 0 ? QStringLiteral("+") : QString()) + QString::number(rounded, 'f', decimals);
}
// The answer, and for a replay's position how far it went against and for the user: in R when it was entered
// with a stop, else in pips.
QString answerText(const TSessionRecord& s, const std::optional<TTradeFigures>& trade) {
    QString text = QString::fromStdString(s.answer.getToString());
    if (!trade) {
        return text;
    }
    // With an R, both excursions are shown in R, and an excursion that is missing prints as 0.00.
    if (trade->r) {
        return text + QStringLiteral("   MAE %1  MFE %2 R")
                          .arg(QString::number(trade->maeR.value_or(0), 'f', 2),
                               QString::number(trade->mfeR.value_or(0), 'f', 2));
    }
    return text + QStringLiteral("   MAE %1  MFE %2 pips")
                      .arg(QString::number(trade->maePips, 'f', 1), QString::number(trade->mfePips, 'f', 1));
}
} // namespace

QString TResultBitmap::rOf(const std::optional<TTradeFigures>& trade) {
    // Returns empty when there is no trade or the trade has no R, so the constructor then draws
    // nothing beside the profit.
    return trade && trade->r ? signedFixed(*trade->r, 2) + QStringLiteral(" R") : QString();
}

std::array<QString, 6> TResultBitmap::linesOf(const TTestResult& test, int sessionNumber,
                                              const std::optional<TTradeFigures>& trade) {
    // sessionNumber counts from 1; at() throws std::out_of_range when it is outside the sessions.
    const TSessionRecord& s = test.sessions.at(static_cast<size_t>(sessionNumber - 1));
    if (!test.getIsConvertible()) { // no rate turns its profits into yen: pips
        const TPipTotals p = test.getPipTotals();
        // The win rate guards against zero answered sessions, which would otherwise divide by
        // zero.
        const std::int32_t answered = p.wins + p.losses + p.evens;
        return {pips(s.getPips(pairInformationOf(test.rates))),
                answerText(s, trade),
                QString::fromStdString(s.getEntryPriceString(pairInformationOf(test.rates))) + "  " +
                    timeText(s.entryMoment()),
                exitText(s, pairInformationOf(test.rates)),
                QCoreApplication::translate("TResultBitmap", "%1%   (%2勝 %3敗 %4引分)")
                    .arg(answered == 0 ? 0 : roundToEven(100.0 * p.wins / answered))
                    .arg(p.wins)
                    .arg(p.losses)
                    .arg(p.evens),
                pips(p.pips) + " "};
    }
    // The yen form takes the rate and counts stored on the test, scaling the win-rate fraction by
    // 100.
    return {QCoreApplication::translate("TResultBitmap", "%1円").arg(yen(test.getProfitOf(sessionNumber))),
            answerText(s, trade),
            QString::fromStdString(s.getEntryPriceString(pairInformationOf(test.rates))) + "  " +
                timeText(s.entryMoment()),
            exitText(s, pairInformationOf(test.rates)),
            QCoreApplication::translate("TResultBitmap", "%1%   (%2勝 %3敗 %4引分)")
                .arg(roundToEven(static_cast<double>(test.winRate) * 100))
                .arg(test.winCount)
                .arg(test.lossCount)
                .arg(test.evenCount),
            QCoreApplication::translate("TResultBitmap", "%1円 ").arg(yen(test.totalProfit))};
}

TResultBitmap::TResultBitmap(const TTestResult& test, int sessionNumber, const TBitmapManager& images,
                             const std::optional<TTradeFigures>& trade) {
    const TSessionRecord& s = test.sessions.at(static_cast<size_t>(sessionNumber - 1));
    // The sign of the outcome chooses the background: above zero correct, below zero wrong, zero
    // even.
    const int outcome = s.getOutcome(test.rates);
    assign(outcome > 0 ? images.correctImage : outcome < 0 ? images.wrongImage : images.evenImage);
    const std::array<QString, 6> lines = linesOf(test, sessionNumber, trade);
    for (size_t i = 0; i < lines.size(); ++i) {
        setFont(QStringLiteral("ＭＳ ゴシック"), i == 0 ? 26 : 12);
        textOut(textLeft, lineTops[i], lines[i], 0xFFFFFFFF);
    }
    if (const QString r = rOf(trade); !r.isEmpty()) { // at the right of the profit, as large as it reads
        setFont(QStringLiteral("ＭＳ ゴシック"), 18);
        // The text's own width is subtracted so that it ends at textRight, and it sits 10 pixels
        // below the profit's top.
        textOut(textRight - textWidth(r), lineTops[0] + 10, r, 0xFFFFFFFF);
    }
}
