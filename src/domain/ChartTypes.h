#pragma once
// Indicator colours, the indicator kinds a user can put on a chart, and the lines they draw.
#include "domain/Serial.h"

#include <cstdint>
#include <string>

class TChartColor : public TSerial<TChartColor> {
public:
    static constexpr int count = 15;
    using TSerial::TSerial;
    // A Windows colour value: red in the lowest byte, blue in the third, top byte zero.
    std::uint32_t getColor() const;
};

// 0 close, 1 moving average, 2 minimum, 3 maximum, 4 moving average + 1 SD, 5 + 2 SD, 6 + 3 SD,
// 7 − 1 SD, 8 − 2 SD, 9 − 3 SD.
using TLineType = int;

// 0 close, 1 moving average, 2 minimum, 3 maximum, 4–6 bands of ±1, 2, 3 SD: lines read from the
// pre-calculated value lists. 7 RSI, 8 MACD, 9 Ichimoku: computed from the bars when a chart is drawn.
class TChartValueType : public TSerial<TChartValueType> {
public:
    static constexpr int rsi = 7, macd = 8, ichimoku = 9;
    static constexpr int count = 10;
    // RSI's periods, by period serial.
    static constexpr int rsiPeriods[3] = {9, 14, 21};
    using TSerial::TSerial;
    std::string getToString() const;
    bool getIsTwoLines() const;
    TLineType getLine1() const;
    TLineType getLine2() const;
    // 0 no period; 1 bar periods; 2 bar or day periods; 3 RSI's periods; 4 one fixed set of parameters.
    int getPeriodGroup() const;
    // Whether a period serial lies in this kind's group.
    bool getTakesPeriod(int period) const;
    // The text of a period of this kind: "20 Bar", "14 Bar" (RSI), "12,26,9".
    std::string getPeriodText(int period) const;
    bool getIsComputed() const { return serial_ >= rsi && serial_ < count; }
    // Drawn in a pane of its own under the price.
    bool getIsOscillator() const { return serial_ == rsi || serial_ == macd; }
};
