/*
 * Checks the serial-numbered value types: currency pairs, time steps and units, the selectable
 * time steps, indicator kinds, periods, chart colours and positions. Each serial maps to texts,
 * minutes or other values. An out-of-range serial is reported as one recorded "Error: " message
 * naming the type and method, and the call returns rather than throwing. The grid helpers
 * alignTime, indexToTime and timeToIndex are checked on minute stamps.
 */
#include "domain/CalcValue.h"
#include "domain/ChartTypes.h"
#include "domain/DateTime.h"
#include "domain/Pair.h"
#include "domain/Position.h"
#include "domain/TimeStep.h"
#include "support/TestSupport.h"

#include <functional>
#include <gtest/gtest.h>

TEST(PairTest, SetStrTrimsAndMatchesCaseSensitively) {
    MessageRecorder recorder;
    TPair pair(0);
    // Surrounding spaces are trimmed before the name is matched.
    pair.setStr(" USDJPY ");
    EXPECT_EQ(pair.getSerial(), 3);
    EXPECT_TRUE(recorder.messages.empty());

    // Lower case does not match. The failure is recorded and the pair keeps serial 3.
    pair.setStr("usdjpy");
    EXPECT_EQ(pair.getSerial(), 3);
    EXPECT_EQ(recorder.texts(), std::vector<std::string>{"Error: TPair.setStr"});
}

TEST(PairTest, NamesAndCurrencies) {
    // Every pair's name, fed back through setStr, yields its own serial.
    for (int i = 0; i < TPair::count; ++i) {
        TPair pair(i);
        TPair back;
        back.setStr(pair.getToString());
        EXPECT_EQ(back.getSerial(), i);
    }
    EXPECT_EQ(TPair(15).getToString(), "NZDJPY");
    EXPECT_EQ(TPair(11).getBaseCurrency(), "EUR");
    EXPECT_EQ(TPair(11).getQuoteCurrency(), "CAD");
}

TEST(TimeStepTest, TextsAndMinutes) {
    struct Row {
        int serial;
        const char* candle;
        const char* text;
        int minutes;
    };
    // Minutes follow from the step: 12 hours is 720, and 30 days is 30 × 1440 = 43200.
    const Row rows[] = {{0, "1分足", "1分間", 1},       {3, "10分足", "10分間", 10}, {5, "1時間足", "1時間", 60},
                        {8, "12時間足", "12時間", 720}, {9, "1日足", "1日間", 1440}, {13, "30日足", "30日間", 43200}};
    for (const Row& row : rows) {
        TTimeStep step(row.serial);
        EXPECT_EQ(step.getToCandleString(), row.candle) << row.serial;
        EXPECT_EQ(step.getToString(), row.text) << row.serial;
        EXPECT_EQ(step.getMinute(), row.minutes) << row.serial;
    }
    // getToString2 gives the longer unit text and getToString the shorter one.
    EXPECT_EQ(TTimeUnit(TTimeUnit::hour).getToString2(), "時間");
    EXPECT_EQ(TTimeUnit(TTimeUnit::hour).getToString(), "時");
}

TEST(TimeStepTest, SelectableStepsMapBothWays) {
    const char* texts[] = {"1分間", "5分間", "30分間", "1時間", "6時間", "1日間"};
    // Each selectable step maps to a TTimeStep serial, and that serial maps back to the same
    // selectable index.
    for (int q = 0; q < TQuorvaneTimeStep::count; ++q) {
        TQuorvaneTimeStep step(q);
        EXPECT_EQ(step.getToString(), texts[q]);
        EXPECT_EQ(timeStepSerialToQuorvaneTimeStepSerial(step.getTimeStep().getSerial()), q);
    }
    MessageRecorder recorder;
    // Time step serial 3 (10 minutes) is not among the selectable steps, so the lookup records an
    // error.
    timeStepSerialToQuorvaneTimeStepSerial(3);
    EXPECT_EQ(recorder.texts(), std::vector<std::string>{"Error: timeStepSerialToQuorvaneTimeStepSerial"});
}

TEST(GridTest, AlignAndIndexArithmetic) {
    // alignTime rounds a stamp down onto the step's grid. 7 minutes past 3682080 falls back to
    // 3682085, and a stamp already on the grid stays put.
    EXPECT_EQ(alignTime(3682080 + 7, TTimeStep(2)), 3682085);
    EXPECT_EQ(alignTime(3682085, TTimeStep(2)), 3682085);
    // Stamps count from midnight, so a whole-day step aligns to midnight: 777 minutes into day 3
    // fall back to its start.
    const std::int32_t aligned = alignTime(3682080 + 3 * 1440 + 777, TTimeStep(9));
    EXPECT_EQ(aligned, 3682080 + 3 * 1440);
    EXPECT_EQ(aligned % 1440, 0); // midnight
    for (int s : {0, 2, 4, 5, 7, 9, 13}) {
        // last is the final index of the 2007 to 2011 range for this step. indexToTime and
        // timeToIndex must invert each other at both ends and in between.
        const int last = (stamp2011 - stamp2007) / TTimeStep(s).getMinute();
        for (int i : {0, 1, 19, last / 2, last}) {
            EXPECT_EQ(timeToIndex(indexToTime(i, TTimeStep(s), 3682080), TTimeStep(s), 3682080), i);
        }
    }
    // A stamp 3 minutes before the origin gives index 0 rather than -1.
    EXPECT_EQ(timeToIndex(3682080 - 3, TTimeStep(2), 3682080), 0); // truncated toward zero
}

TEST(VocabularyTest, OutOfRangeSerialsAreReported) {
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[] { TPair(16).getToString(); }, "TPair.getToString"},
        {[] { TTimeStep(14).getMinute(); }, "TTimeStep.getMinute"},
        {[] { TTimeStep(14).getTimeUnit(); }, "TTimeStep.getTimeUnit"},
        {[] { TTimeStep(14).getTimeValue(); }, "TTimeStep.getTimeValue"},
        {[] { TTimeStep(14).getToCandleString(); }, "TTimeStep.getToCandleString"},
        {[] { TTimeUnit(3).getToString(); }, "TTimeUnit.getToString"},
        {[] { TTimeUnit(3).getToString2(); }, "TTimeUnit.getToString2"},
        {[] { TCalcValueType(8).getPeriodGroup(); }, "TCalcValueType.getPeriodGroup"},
        {[] { TCalcPeriod(16).getPeriodValue(); }, "TCalcPeriod.getPeriodValue"},
        {[] { TCalcPeriod(16).getIsBarPeriod(); }, "TCalcPeriod.getPeriodValue"},
        {[] { TCalcPeriod(16).getToString(); }, "TCalcPeriod.getToString"},
        {[] { TChartColor(15).getColor(); }, "TChartColor.getColor"},
        {[] { TChartValueType(10).getIsTwoLines(); }, "TChartValueType.getIsTwoLines"},
        {[] { TChartValueType(7).getLine1(); }, "TChartValueType.getLine1"}, // computed: no value list
        {[] { TChartValueType(3).getLine2(); }, "TChartValueType.getLine2"},
        {[] { TChartValueType(8).getLine2(); }, "TChartValueType.getLine2"},
        {[] { TChartValueType(10).getPeriodGroup(); }, "TChartValueType.getPeriodGroup"},
        {[] { TChartValueType(10).getToString(); }, "TChartValueType.getToString"},
        {[] { TChartValueType(7).getPeriodText(3); }, "TChartValueType.getPeriodText"},
    };
    // A fresh recorder per case checks that each bad call records exactly one message.
    // getIsBarPeriod's message names getPeriodValue, where its check is made.
    for (const auto& [call, text] : cases) {
        MessageRecorder recorder;
        call();
        EXPECT_EQ(recorder.texts(), std::vector<std::string>{std::string("Error: ") + text});
    }
    MessageRecorder quiet;
    // TPosition serial 4 gives an empty text and records nothing, unlike the types above.
    EXPECT_EQ(TPosition(4).getToString(), "");
    EXPECT_TRUE(quiet.messages.empty());
}

TEST(VocabularyTest, IndicatorKindsPeriodsAndColours) {
    EXPECT_EQ(TChartValueType(2).getPeriodGroup(), 2);
    EXPECT_EQ(TChartValueType(1).getPeriodGroup(), 1);
    EXPECT_EQ(TChartValueType(0).getPeriodGroup(), 0);
    EXPECT_EQ(TChartValueType(4).getLine1(), 4);
    // A two-line kind names a value list for each line: kind 4 uses 4 and 7.
    EXPECT_EQ(TChartValueType(4).getLine2(), 7);
    EXPECT_EQ(TChartValueType(6).getLine2(), 9);
    EXPECT_TRUE(TChartValueType(5).getIsTwoLines());
    EXPECT_FALSE(TChartValueType(3).getIsTwoLines());
    // Bar periods are shown with "Bar"; others with a day unit.
    EXPECT_EQ(TCalcPeriod(5).getToString(), "160 Bar");
    EXPECT_EQ(TCalcPeriod(11).getToString(), "30 日");
    EXPECT_EQ(TCalcPeriod(15).getPeriodValue(), 720);
    EXPECT_FALSE(TCalcPeriod(6).getIsBarPeriod());
    EXPECT_EQ(TCalcValueType(5).getPeriodGroup(), 2);
    EXPECT_EQ(TCalcValueType(3).getPeriodGroup(), 1);
    // Colours keep red in the lowest byte, so pure red is 0x0000FF.
    EXPECT_EQ(TChartColor(11).getColor(), 0x0000FFu); // red
    EXPECT_EQ(TChartColor(12).getColor(), 0xF0CAA6u); // sky blue
    EXPECT_EQ(TPosition(2).getToString(), "Stay");
}

TEST(VocabularyTest, SerialTextsRoundTrip) {
    TPosition position;
    position.setSerialStr("2");
    EXPECT_EQ(position.getSerial(), 2);
    EXPECT_EQ(TTimeStep(9).getSerialString(), "9");
    EXPECT_THROW(position.setSerialStr("x"), std::invalid_argument);
}
