/*
 * Looks up indicator colours and the properties of each chart value kind in fixed tables indexed
 * by serial. Kinds 0 to 6 map to drawn lines, and kinds 4 to 6 draw a band as two lines. Kinds are
 * also grouped by the periods they accept. getPeriodText checks a period against its group through
 * getTakesPeriod before it formats anything. A serial out of range is reported through showError
 * and gives a neutral result.
 */
#include "domain/ChartTypes.h"

#include "domain/CalcValue.h"
#include "domain/Messages.h"
#include "domain/Translate.h"

#include <iterator>

namespace {
struct Rgb {
    // The components are unsigned 32-bit, so the shifts in getColor never overflow an int; for
    // example {255, 251, 240} packs to 0xF0FBFF.
    std::uint32_t r, g, b;
};
constexpr Rgb colors[TChartColor::count] = {{0, 255, 255}, {0, 0, 255}, {255, 251, 240}, {255, 0, 255}, {0, 128, 0},
                                            {0, 255, 0},   {128, 0, 0}, {192, 220, 192}, {0, 0, 128},   {128, 128, 0},
                                            {128, 0, 128}, {255, 0, 0}, {166, 202, 240}, {0, 128, 128}, {255, 255, 0}};
constexpr const char* valueTypeTexts[TChartValueType::count] = {
    QT_TRANSLATE_NOOP("TChartValueType", "終値"),         QT_TRANSLATE_NOOP("TChartValueType", "移動平均"),
    QT_TRANSLATE_NOOP("TChartValueType", "最小値"),       QT_TRANSLATE_NOOP("TChartValueType", "最大値"),
    QT_TRANSLATE_NOOP("TChartValueType", "移動平均±1SD"), QT_TRANSLATE_NOOP("TChartValueType", "移動平均±2SD"),
    QT_TRANSLATE_NOOP("TChartValueType", "移動平均±3SD"), QT_TRANSLATE_NOOP("TChartValueType", "RSI"),
    QT_TRANSLATE_NOOP("TChartValueType", "MACD"),         QT_TRANSLATE_NOOP("TChartValueType", "一目均衡表"),
};
constexpr int valueTypeGroups[TChartValueType::count] = {0, 1, 2, 2, 1, 1, 1, 3, 4, 4};
} // namespace

std::uint32_t TChartColor::getColor() const {
    if (serial_ >= count) {
        showError("TChartColor.getColor");
        return 0;
    }
    const Rgb& c = colors[serial_];
    return c.r | c.g << 8 | c.b << 16;
}

std::string TChartValueType::getToString() const {
    if (serial_ >= count) {
        showError("TChartValueType.getToString");
        return {};
    }
    return translate("TChartValueType", valueTypeTexts[serial_]);
}

bool TChartValueType::getIsTwoLines() const {
    if (serial_ >= count) {
        showError("TChartValueType.getIsTwoLines");
        return false;
    }
    return serial_ >= 4 && serial_ < rsi;
}

TLineType TChartValueType::getLine1() const {
    if (serial_ >= rsi) {
        showError("TChartValueType.getLine1");
        return 0;
    }
    return serial_;
}

TLineType TChartValueType::getLine2() const {
    if (serial_ < 4 || serial_ >= rsi) {
        showError("TChartValueType.getLine2");
        return 0;
    }
    return serial_ + 3;
}

int TChartValueType::getPeriodGroup() const {
    if (serial_ >= count) {
        showError("TChartValueType.getPeriodGroup");
        return 0;
    }
    return valueTypeGroups[serial_];
}

bool TChartValueType::getTakesPeriod(int period) const {
    switch (getPeriodGroup()) {
    case 1:
        return period >= 0 && period < TCalcPeriod::barPeriodCount;
    case 3:
        return period >= 0 && period < static_cast<int>(std::size(rsiPeriods));
    case 4:
        return period == 0;
    // Groups 0 and 2 both land here and accept any calculation period serial.
    default:
        return period >= 0 && period < TCalcPeriod::count;
    }
}

std::string TChartValueType::getPeriodText(int period) const {
    if (!getTakesPeriod(period)) {
        showError("TChartValueType.getPeriodText");
        return {};
    }
    switch (getPeriodGroup()) {
    case 3:
        return formatText(translate("TCalcPeriod", "%1 Bar"), {std::to_string(rsiPeriods[period])});
    case 4:
        // Group 4 holds only kinds 8 and 9, so anything that is not MACD shows the second
        // parameter set.
        return serial_ == macd ? "12,26,9" : "9,26,52";
    default:
        return TCalcPeriod(period).getToString();
    }
}
