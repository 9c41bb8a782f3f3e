// The frame around the plot with its caption, and the time and price scales.
#include "chart/CandleChart.h"
#include "chart/ImageUtil.h"
#include "data/DemoHistory.h"
#include "data/HistoryOrigin.h"

#include "data/PairList.h"
#include "domain/DateTime.h"
#include "domain/Helpers.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

const QString chartFont = QStringLiteral("ＭＳ ゴシック");

QString twoDigits(int a, char separator, int b) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d%c%02d", a, separator, b);
    return QString::fromLatin1(buffer);
}

// The two lines under a labelled bar: "hh:nn" over "mm/dd", or "mm/dd" over "yyyy" on a daily chart.
std::pair<QString, QString> timeLabel(std::int32_t stamp, TTimeStep step) {
    const TCalendarTime t = decodeDateTime(minuteToDateTime(stamp));
    const QString date = twoDigits(t.month, '/', t.day);
    if (step.getTimeUnit().getSerial() == TTimeUnit::day) {
        return {date, QString::number(t.year).rightJustified(4, '0')};
    }
    return {twoDigits(t.hour, ':', t.minute), date};
}

} // namespace

void TCandleChart::drawFrame() {
    TBitmap32& b = beginLayer(frameLayer);
    const TRect32 p = getPlotRect();
    const TPlotRows plotRows = rows();
    const int L = p.left, T = plotRows.priceTop, R = p.right, B = plotRows.priceBottom;
    // The caption's tab: the pair and the time step, or the step alone on a compact chart.
    const int tab = captionTabWidth();
    const int rules[12][4] = {{L, T - 5, R - tab, T - 5},
                              {R - tab + 10, T + 5, R, T + 5},
                              {R - tab, T - 5, R - tab + 10, T + 5},
                              {L, B + 5, R, B + 5},
                              {L - 5, T - 5, L - 5, B + 5},
                              {L - 11, T - 5, L - 5, T - 5},
                              {L - 11, B + 5, L - 5, B + 5},
                              {L - 8, T, L - 8, B},
                              {R + 5, T - 5, R + 5, B + 5},
                              {R + 11, T - 5, R + 5, T - 5},
                              {R + 11, B + 5, R + 5, B + 5},
                              {R + 8, T, R + 8, B}};
    for (const auto& r : rules) {
        b.line(r[0], r[1], r[2], r[3], style.frameColor, false);
    }
    for (int y = T; y <= B; y += 5) {
        b.line(L - 11, y, L - 8, y, style.frameColor, false);
        b.line(R + 11, y, R + 8, y, style.frameColor, false);
    }
    b.setFont(chartFont, 11);
    if (!style.compact) {
        b.textOut(R - 140, T - 12, QString::fromStdString(bars.pair.getToString()), style.textColor);
    }
    b.textOut(R - 75, T - 12, QString::fromStdString(bars.timeStep.getToCandleString()), style.textColor);
    // Prices the program made are never taken for the market's.
    if (!style.compact && demoHistory) {
        // Above the rule, left of the caption's tab: on a narrow page a smaller note, or a shorter one.
        const int room = R - tab - L - 6;
        const QString note = QCoreApplication::translate("TCandleChart", "デモ履歴 (実際の相場ではありません)");
        const QString shortNote = QCoreApplication::translate("TCandleChart", "デモ履歴");
        QString shown = note;
        b.setFont(chartFont, 11);
        if (b.textWidth(note) > room) {
            b.setFont(chartFont, 9);
            if (b.textWidth(note) > room) {
                b.setFont(chartFont, 11);
                shown = shortNote;
            }
        }
        b.textOut(L, T - 25, shown, style.demoTextColor);
    }
    for (int k = 0; k < getPaneCount(); ++k) {
        drawPaneFrame(b, k);
    }
    placeOverChart(frameLayer);
}

void TCandleChart::drawScales() {
    TBitmap32& b = beginLayer(scaleLayer);
    const TRect32 p = getPlotRect();
    const TPlotRows plotRows = rows();
    const int L = p.left, R = p.right, B = p.bottom;
    const int n = bars.getCount();

    b.setFont(chartFont, 9);
    const int w0 = b.textWidth(QStringLiteral("99#99"));
    const std::int32_t labelSlots = w0 > 0 ? TChartScale::nearest((R - L) / (2.0 * w0)) : 0;
    // Labels are spaced by the slots laid out (a replay lays out the bars still to come), not by the bars.
    const std::int32_t step = TChartScale::labelStep(slotsLaidOut(), labelSlots);
    QString lastSecond;
    for (int i = 0; i < n; i += step) {
        const auto [first, second] = timeLabel(bars.getItem(i).time, bars.timeStep);
        const int w = b.textWidth(first);
        const int x = barToX(i);
        b.line(x, B, x, B + 4, style.frameColor, false);
        b.textOut(x - TChartScale::nearest(w / 2.0), B + 8, first, style.textColor);
        if (second != lastSecond) {
            b.textOut(x - TChartScale::nearest(w / 2.0), B + 22, second, style.textColor);
            lastSecond = second;
        }
    }

    b.setFont(chartFont, 9);
    const int h = b.textHeight(QStringLiteral("999.99"));
    const int T = plotRows.priceTop;
    const std::int32_t priceSlots = h > 0 ? TChartScale::nearest((plotRows.priceBottom - T) / (2.0 * h)) : 0;
    const double range = static_cast<double>(priceMax) - static_cast<double>(priceMin);
    // Labels at round prices, as chart users expect them: steps of 1, 2 or 5 × 10^n points.
    const std::int64_t priceStep =
        priceSlots > 0 && hasValueF(priceMin) ? TChartScale::roundStep(range / priceSlots) : 0;
    if (priceStep > 0) {
        // The multiples of priceStep from ceil(priceMin) to floor(priceMax).
        const auto lowest = static_cast<std::int64_t>(std::ceil(priceMin));
        const auto highest = static_cast<std::int64_t>(std::floor(priceMax));
        std::int64_t first = lowest / priceStep * priceStep;
        if (first < lowest) {
            first += priceStep;
        }
        if (pairs == nullptr) {
            throw std::logic_error("the chart was given no pair information to write its prices with");
        }
        for (std::int64_t price = first; price <= highest; price += priceStep) {
            const auto value = static_cast<std::int32_t>(price);
            const QString s = QString::fromStdString(pairs->priceText(bars.pair, value));
            const int w = b.textWidth(s);
            const int y = priceToY(value) - TChartScale::nearest(h / 2.0);
            if (!style.compact) {
                b.textOut(L - w - style.priceLabelGap(), y, s, style.textColor);
            }
            b.textOut(R + style.priceLabelGap(), y, s, style.textColor);
        }
    }
    for (int k = 0; k < getPaneCount(); ++k) {
        drawPaneScale(b, k);
    }
    placeOverChart(scaleLayer);
}

namespace {
// The levels an oscillator pane marks with a guide and a label: RSI's 30 and 70, MACD's zero.
std::vector<double> paneLevels(const TIndicatorChoice& choice) {
    return choice.kind == TIndicatorChoice::Kind::Rsi ? std::vector<double>{30, 70} : std::vector<double>{0};
}

QString paneCaption(const TIndicatorChoice& choice) {
    QStringList parameters;
    for (int p : choice.parameters) {
        parameters << QString::number(p);
    }
    const QString name = choice.kind == TIndicatorChoice::Kind::Rsi ? QStringLiteral("RSI") : QStringLiteral("MACD");
    return name + QLatin1Char('(') + parameters.join(QLatin1Char(',')) + QLatin1Char(')');
}
} // namespace

void TCandleChart::drawPaneFrame(TBitmap32& b, int k) {
    const TChartScale s = paneScale(k);
    const int L = s.left, R = s.right, T = s.top, B = s.bottom;
    const int rules[4][4] = {{L - 5, T - 5, R + 5, T - 5},
                             {L - 5, B + 5, R + 5, B + 5},
                             {L - 5, T - 5, L - 5, B + 5},
                             {R + 5, T - 5, R + 5, B + 5}};
    for (const auto& r : rules) {
        b.line(r[0], r[1], r[2], r[3], style.frameColor, true);
    }
    const TChartIndicator& indicator = *oscillators()[static_cast<size_t>(k)];
    constexpr TColor32 guide = 0xFF606060;
    for (double level : paneLevels(indicator.choice)) {
        const std::int32_t y = s.valueToY(level);
        if (y == missingValue) {
            continue;
        }
        for (int x = L; x <= R; x += 6) { // dashed, under the lines
            b.line(x, y, std::min(x + 3, R), y, guide, false);
        }
    }
}

void TCandleChart::drawPaneCaption(TBitmap32& b, int k) {
    // Over the pane's lines on a dark backing, in the text's colour (a dark line colour would not read on
    // the background), after a swatch of the line's own.
    const TChartScale s = paneScale(k);
    const TChartIndicator& indicator = *oscillators()[static_cast<size_t>(k)];
    b.setFont(chartFont, 9);
    const QString caption = paneCaption(indicator.choice);
    const int h = b.textHeight(caption);
    const int x = s.left + 2, y = s.top - 1;
    fillRectBlended(b, {x, y, x + 16 + b.textWidth(caption), y + h + 1}, 0xC0101828);
    b.fillRect({x + 2, y + h / 2 - 3, x + 8, y + h / 2 + 3}, indicator.color);
    b.textOut(x + 12, y, caption, style.textColor);
}

void TCandleChart::drawPaneScale(TBitmap32& b, int k) {
    const TChartScale s = paneScale(k);
    b.setFont(chartFont, 9);
    const int h = b.textHeight(QStringLiteral("70"));
    for (double level : paneLevels(oscillators()[static_cast<size_t>(k)]->choice)) {
        const std::int32_t y = s.valueToY(level);
        if (y == missingValue) {
            continue;
        }
        const QString text = QString::number(level);
        const int y0 = y - TChartScale::nearest(h / 2.0);
        if (!style.compact) {
            b.textOut(s.left - b.textWidth(text) - style.priceLabelGap(), y0, text, style.textColor);
        }
        b.textOut(s.right + style.priceLabelGap(), y0, text, style.textColor);
    }
}
