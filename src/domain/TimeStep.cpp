/*
 * Describes the fourteen bar lengths through a row table of candle name, unit serial and count,
 * plus a parallel table of scale names, and maps the six selectable lengths onto serials of that
 * table. Lookups report an out-of-range serial and return a neutral value; minutesOf turns such a
 * step into one minute, so the grid arithmetic of timeToIndex, indexToTime and alignTime never
 * divides by zero.
 */
#include "domain/TimeStep.h"

#include "domain/DateTime.h"
#include "domain/Messages.h"
#include "domain/Translate.h"

namespace {
// unit is a TTimeUnit serial (0 minute, 1 hour, 2 day) and value the count of that unit.
struct StepRow {
    const char* candle;
    int unit;
    int value;
};
constexpr StepRow steps[TTimeStep::count] = {
    {QT_TRANSLATE_NOOP("TTimeStep", "1分足"), 0, 1},     {QT_TRANSLATE_NOOP("TTimeStep", "2分足"), 0, 2},
    {QT_TRANSLATE_NOOP("TTimeStep", "5分足"), 0, 5},     {QT_TRANSLATE_NOOP("TTimeStep", "10分足"), 0, 10},
    {QT_TRANSLATE_NOOP("TTimeStep", "30分足"), 0, 30},   {QT_TRANSLATE_NOOP("TTimeStep", "1時間足"), 1, 1},
    {QT_TRANSLATE_NOOP("TTimeStep", "2時間足"), 1, 2},   {QT_TRANSLATE_NOOP("TTimeStep", "6時間足"), 1, 6},
    {QT_TRANSLATE_NOOP("TTimeStep", "12時間足"), 1, 12}, {QT_TRANSLATE_NOOP("TTimeStep", "1日足"), 2, 1},
    {QT_TRANSLATE_NOOP("TTimeStep", "2日足"), 2, 2},     {QT_TRANSLATE_NOOP("TTimeStep", "7日足"), 2, 7},
    {QT_TRANSLATE_NOOP("TTimeStep", "15日足"), 2, 15},   {QT_TRANSLATE_NOOP("TTimeStep", "30日足"), 2, 30}};
// The steps' lengths as a time scale is named: "1分間", "1時間", "1日間".
constexpr const char* scaleNames[TTimeStep::count] = {
    QT_TRANSLATE_NOOP("TTimeStep", "1分間"),  QT_TRANSLATE_NOOP("TTimeStep", "2分間"),
    QT_TRANSLATE_NOOP("TTimeStep", "5分間"),  QT_TRANSLATE_NOOP("TTimeStep", "10分間"),
    QT_TRANSLATE_NOOP("TTimeStep", "30分間"), QT_TRANSLATE_NOOP("TTimeStep", "1時間"),
    QT_TRANSLATE_NOOP("TTimeStep", "2時間"),  QT_TRANSLATE_NOOP("TTimeStep", "6時間"),
    QT_TRANSLATE_NOOP("TTimeStep", "12時間"), QT_TRANSLATE_NOOP("TTimeStep", "1日間"),
    QT_TRANSLATE_NOOP("TTimeStep", "2日間"),  QT_TRANSLATE_NOOP("TTimeStep", "7日間"),
    QT_TRANSLATE_NOOP("TTimeStep", "15日間"), QT_TRANSLATE_NOOP("TTimeStep", "30日間")};
// Serials into steps: one minute, five minutes, thirty minutes, one hour, six hours, one day.
constexpr int selectable[TQuorvaneTimeStep::count] = {0, 2, 4, 5, 7, 9};
} // namespace

std::string TTimeUnit::getToString() const {
    static constexpr const char* texts[] = {QT_TRANSLATE_NOOP("TTimeUnit", "分"), QT_TRANSLATE_NOOP("TTimeUnit", "時"),
                                            QT_TRANSLATE_NOOP("TTimeUnit", "日")};
    if (serial_ > 2) {
        showError("TTimeUnit.getToString");
        return {};
    }
    return translate("TTimeUnit", texts[serial_]);
}

// Like getToString, but the hour reads "時間" rather than "時".
std::string TTimeUnit::getToString2() const {
    static constexpr const char* texts[] = {QT_TRANSLATE_NOOP("TTimeUnit", "分"),
                                            QT_TRANSLATE_NOOP("TTimeUnit", "時間"),
                                            QT_TRANSLATE_NOOP("TTimeUnit", "日")};
    if (serial_ > 2) {
        showError("TTimeUnit.getToString2");
        return {};
    }
    return translate("TTimeUnit", texts[serial_]);
}

std::int32_t TTimeStep::getMinute() const {
    if (serial_ >= count) {
        showError("TTimeStep.getMinute");
        return 0;
    }
    static constexpr int factors[] = {1, 60, 1440};
    // The unit serial picks the factor: 6時間足 is value 6, unit 1, so 6 × 60 = 360; 15日足 gives 15 ×
    // 1440 = 21600.
    return steps[serial_].value * factors[steps[serial_].unit];
}

TTimeUnit TTimeStep::getTimeUnit() const {
    if (serial_ >= count) {
        showError("TTimeStep.getTimeUnit");
        return TTimeUnit(0);
    }
    return TTimeUnit(steps[serial_].unit);
}

std::int32_t TTimeStep::getTimeValue() const {
    if (serial_ >= count) {
        showError("TTimeStep.getTimeValue");
        return 0;
    }
    return steps[serial_].value;
}

std::string TTimeStep::getToCandleString() const {
    if (serial_ >= count) {
        showError("TTimeStep.getToCandleString");
        return {};
    }
    return translate("TTimeStep", steps[serial_].candle);
}

// Returns the table text untranslated, unlike getToCandleString.
std::string TTimeStep::getToString() const {
    if (serial_ >= count) {
        showError("TTimeStep.getTimeValue");
        return {};
    }
    return scaleNames[serial_];
}

TTimeStep TQuorvaneTimeStep::getTimeStep() const {
    // The serial is taken modulo count, so 7 gives selectable[1], five minutes, without a report.
    return TTimeStep(selectable[serial_ % count]);
}

int quorvaneTimeStepSerialOf(int timeStepSerial) {
    for (int i = 0; i < TQuorvaneTimeStep::count; ++i) {
        if (selectable[i] == timeStepSerial) {
            return i;
        }
    }
    return -1;
}

int timeStepSerialToQuorvaneTimeStepSerial(int timeStepSerial) {
    int q = quorvaneTimeStepSerialOf(timeStepSerial);
    if (q < 0) {
        showError("timeStepSerialToQuorvaneTimeStepSerial");
        return 0;
    }
    return q;
}

// A step outside the table has been reported by getMinute; one minute keeps the arithmetic defined.
std::int32_t minutesOf(TTimeStep timeStep) {
    std::int32_t m = timeStep.getMinute();
    return m > 0 ? m : 1;
}

std::int32_t timeToIndex(std::int32_t time, TTimeStep timeStep, std::int32_t origin) {
    // Integer division truncates toward zero: with origin 0 and a five-minute step, time 17 gives
    // index 3, and indexToTime(3) gives 15, the start of that slot.
    return (time - origin) / minutesOf(timeStep);
}

std::int32_t indexToTime(std::int32_t index, TTimeStep timeStep, std::int32_t origin) {
    return origin + index * minutesOf(timeStep);
}

std::int32_t alignTime(std::int32_t time, TTimeStep timeStep) {
    // Slots count from 2007-01-01 (a Monday, so 7-day bars run Monday to Sunday), before it as after it.
    const std::int32_t m = minutesOf(timeStep);
    // % keeps the sign of its left operand, so a time before stamp2007 gives a negative remainder;
    // adding m moves it into [0, m). With m = 60 and a time 10 minutes before stamp2007, r = −10
    // becomes 50, and the result is 60 minutes before it.
    const std::int32_t r = (time - stamp2007) % m;
    return time - (r < 0 ? r + m : r);
}

std::string TTimeStep::getToDisplayString() const {
    // An out-of-range serial falls to getToString, which reports it and gives an empty text.
    return serial_ < count ? translate("TTimeStep", scaleNames[serial_]) : getToString();
}
