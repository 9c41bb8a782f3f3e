/*
 * Maps the serials of calculation periods and value types to their table entries: a period's
 * length and display text, and a value type's period group. Each lookup checks the serial first
 * and, when it is out of range, reports the method's name through showError and returns a neutral
 * value (0, empty text or false).
 */
#include "domain/CalcValue.h"

#include "domain/Messages.h"
#include "domain/Translate.h"

namespace {
struct PeriodRow {
    const char* text;
    int value;
};
// Bar periods come first, then day periods, so whether a serial is a bar period is a comparison
// with barPeriodCount. The value 5 occurs in both halves, so a value alone does not tell the kind.
// Texts are only marked here and are translated at lookup.
constexpr PeriodRow periods[TCalcPeriod::count] = {
    {QT_TRANSLATE_NOOP("TCalcPeriod", "5 Bar"), 5},    {QT_TRANSLATE_NOOP("TCalcPeriod", "10 Bar"), 10},
    {QT_TRANSLATE_NOOP("TCalcPeriod", "20 Bar"), 20},  {QT_TRANSLATE_NOOP("TCalcPeriod", "40 Bar"), 40},
    {QT_TRANSLATE_NOOP("TCalcPeriod", "80 Bar"), 80},  {QT_TRANSLATE_NOOP("TCalcPeriod", "160 Bar"), 160},
    {QT_TRANSLATE_NOOP("TCalcPeriod", "1 日"), 1},     {QT_TRANSLATE_NOOP("TCalcPeriod", "2 日"), 2},
    {QT_TRANSLATE_NOOP("TCalcPeriod", "3 日"), 3},     {QT_TRANSLATE_NOOP("TCalcPeriod", "5 日"), 5},
    {QT_TRANSLATE_NOOP("TCalcPeriod", "10 日"), 10},   {QT_TRANSLATE_NOOP("TCalcPeriod", "30 日"), 30},
    {QT_TRANSLATE_NOOP("TCalcPeriod", "60 日"), 60},   {QT_TRANSLATE_NOOP("TCalcPeriod", "120 日"), 120},
    {QT_TRANSLATE_NOOP("TCalcPeriod", "360 日"), 360}, {QT_TRANSLATE_NOOP("TCalcPeriod", "720 日"), 720}};
} // namespace

int TCalcValueType::getPeriodGroup() const {
    static constexpr int groups[] = {0, 0, 0, 1, 1, 2, 2, 0};
    if (serial_ > 7) {
        showError("TCalcValueType.getPeriodGroup");
        return 0;
    }
    return groups[serial_];
}

int TCalcPeriod::getPeriodValue() const {
    if (serial_ >= count) {
        showError("TCalcPeriod.getPeriodValue");
        return 0;
    }
    return periods[serial_].value;
}

std::string TCalcPeriod::getToString() const {
    if (serial_ >= count) {
        showError("TCalcPeriod.getToString");
        return {};
    }
    return translate("TCalcPeriod", periods[serial_].text);
}

bool TCalcPeriod::getIsBarPeriod() const {
    if (serial_ >= count) {
        showError("TCalcPeriod.getPeriodValue");
        return false;
    }
    return serial_ < barPeriodCount;
}
