#include "scoring/ResultBitmap.h"

#include "data/ConversionTable.h"

#include "domain/DateTime.h"
#include "domain/Helpers.h"

#include <QCoreApplication>

namespace {
constexpr int textLeft = 94;
constexpr int lineTops[6] = {80, 126, 150, 174, 212, 236};

QString yen(float profit) {
    return QString::number(roundToEven(static_cast<double>(profit) * 1000));
}
QString timeText(std::int32_t stamp) {
    return QString::fromStdString(TIDateTime{stamp}.getToDateTimeString());
}
} // namespace

std::array<QString, 6> TResultBitmap::linesOf(const TTestResult& test, int sessionNumber) {
    const TSessionRecord& s = test.sessions.at(static_cast<size_t>(sessionNumber - 1));
    return {QCoreApplication::translate("TResultBitmap", "%1円").arg(yen(test.getProfitOf(sessionNumber))),
            QString::fromStdString(s.answer.getToString()),
            QString::fromStdString(s.getEntryPriceString(pairInformationOf(test.rates))) + "  " + timeText(s.entryTime),
            QString::fromStdString(s.getExitPriceString(pairInformationOf(test.rates))) + "  " + timeText(s.exitTime),
            QCoreApplication::translate("TResultBitmap", "%1%   (%2勝 %3敗 %4引分)")
                .arg(roundToEven(static_cast<double>(test.winRate) * 100))
                .arg(test.winCount)
                .arg(test.lossCount)
                .arg(test.evenCount),
            QCoreApplication::translate("TResultBitmap", "%1円 ").arg(yen(test.totalProfit))};
}

TResultBitmap::TResultBitmap(const TTestResult& test, int sessionNumber, const TBitmapManager& images) {
    const TSessionRecord& s = test.sessions.at(static_cast<size_t>(sessionNumber - 1));
    assign(s.getIsWin(test.rates)    ? images.correctImage
           : s.getIsLoss(test.rates) ? images.wrongImage
                                     : images.evenImage);
    const std::array<QString, 6> lines = linesOf(test, sessionNumber);
    for (size_t i = 0; i < lines.size(); ++i) {
        setFont(QStringLiteral("ＭＳ ゴシック"), i == 0 ? 26 : 12);
        textOut(textLeft, lineTops[i], lines[i], 0xFFFFFFFF);
    }
}
