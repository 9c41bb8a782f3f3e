// The chart's pages at 801 × 601 (an 800 × 600 view): question page, answer page with markers, and a
// redraw after a resize. Bars and six indicator lines are read from files each time, as in a test.
#include "BenchSupport.h"

#include "chart/BitmapManager.h"
#include "chart/CandleChart.h"
#include "data/PairList.h"
#include "domain/DateTime.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int hourStep = 5;

// Value lists for the hourly bars: closes, distances from the mean and standard deviations.
void writeValueLists(const THistoricalData& hourly) {
    for (int kind : {TCalcValueType::close, TCalcValueType::closeMinusMean, TCalcValueType::standardDeviation}) {
        for (int period : {2, 3}) {
            TValueList list;
            list.pair = hourly.pair;
            list.timeStep = hourly.timeStep;
            list.calcValueType = TCalcValueType(kind);
            list.calcPeriod = TCalcPeriod(period);
            list.firstTime = hourly.getFirstTime();
            list.lastTime = hourly.getLastTime();
            list.reserve(static_cast<size_t>(hourly.getCount()));
            for (const THistoricalRecord& r : hourly.items()) {
                const double close = hasValue(r.close) ? r.close : missingValueF;
                list.addValue(kind == TCalcValueType::close ? close : kind == TCalcValueType::closeMinusMean ? 15 : 40);
            }
            list.save();
        }
    }
}

struct ChartBench {
    ChartBench() {
        THistoricalData hourly;
        data.minuteSeries().convertTo(hourly, stamp2007, TTimeStep(hourStep));
        writeValueLists(hourly);
        pairs = std::make_unique<TPairList>(std::vector<TPairRecord>(16, TPairRecord{0, "X", "0.000", 0.001, 0, 3}));
        pairList = pairs.get();
        view.resize(800, 600);
        chart = std::make_unique<TCandleChart>(&view);
        lines.add(1, 2);                       // moving average 20
        lines.add(4, 2);                       // ±1 SD 20
        lines.add(5, 3);                       // ±2 SD 40
        lines.add(0, 0);                       // close
        computed.add(TChartValueType::rsi, 1); // RSI 14
        computed.add(TChartValueType::macd, 0);
        computed.add(TChartValueType::ichimoku, 0);
        chart->lineSetup = &lines;
        chart->pair = TPair(TPair::USDJPY);
        chart->timeStep = TTimeStep(hourStep);
        chart->setStartTime(dateTimeToMinute(encodeDateTime(2008, 10, 8, 9)));
        background.setSize(800, 600);
        background.clear(0xFF102030);
        chart->backgroundImage = &background;
        chart->maskImage = &background;
    }
    BenchData data;
    std::unique_ptr<TPairList> pairs;
    TImgView32 view;
    TLineChartSetupList lines;
    TLineChartSetupList noLines;
    TLineChartSetupList computed; // computed from the bars as the page is drawn
    TBitmap32 background;
    std::unique_ptr<TCandleChart> chart;
};

ChartBench& bench() {
    static ChartBench b;
    return b;
}

void BM_QuestionPage(benchmark::State& state) {
    TCandleChart& chart = *bench().chart;
    chart.lineSetup = &bench().lines;
    chart.barCount = 20;
    for (auto _ : state) {
        chart.clearLayers();
        chart.draw();
    }
    state.SetLabel(std::to_string(chart.valueLists.size()) + " lines");
}
BENCHMARK(BM_QuestionPage)->Unit(benchmark::kMillisecond);

// The question page without any line, and with RSI(14), MACD(12,26,9) and Ichimoku(9,26,52) computed from
// the bars: their warm-up read, the computing and the two panes.
void questionPageWith(benchmark::State& state, TLineChartSetupList& setup) {
    TCandleChart& chart = *bench().chart;
    chart.lineSetup = &setup;
    chart.barCount = 20;
    for (auto _ : state) {
        chart.clearLayers();
        chart.draw();
    }
    state.SetLabel(std::to_string(chart.indicators.size()) + " indicators, " + std::to_string(chart.getPaneCount()) +
                   " panes");
    chart.lineSetup = &bench().lines;
}
void BM_QuestionPageWithoutLines(benchmark::State& state) {
    questionPageWith(state, bench().noLines);
}
BENCHMARK(BM_QuestionPageWithoutLines)->Unit(benchmark::kMillisecond);
void BM_QuestionPageWithRsiMacdIchimoku(benchmark::State& state) {
    questionPageWith(state, bench().computed);
}
BENCHMARK(BM_QuestionPageWithRsiMacdIchimoku)->Unit(benchmark::kMillisecond);

void BM_AnswerPage(benchmark::State& state) {
    TCandleChart& chart = *bench().chart;
    chart.lineSetup = &bench().lines;
    chart.barCount = 60;
    for (auto _ : state) {
        chart.clearLayers();
        chart.draw();
        drawAnswerMarkers(chart, 20, 40);
    }
    state.SetLabel(std::to_string(chart.bars.getCount()) + " bars, " + std::to_string(chart.valueLists.size()) +
                   " lines");
}
BENCHMARK(BM_AnswerPage)->Unit(benchmark::kMillisecond);

void BM_RedrawAfterResize(benchmark::State& state) {
    TCandleChart& chart = *bench().chart;
    chart.barCount = 60;
    chart.clearLayers();
    chart.draw();
    for (auto _ : state) {
        chart.setSize(800, 600);
        chart.redraw();
    }
}
BENCHMARK(BM_RedrawAfterResize)->Unit(benchmark::kMillisecond);

// Lines from far outside the bitmap cost only the pixels inside it (a marker at −999999, say).
void BM_FarLines(benchmark::State& state) {
    TBitmap32 b(801, 601);
    for (auto _ : state) {
        b.line(-1000000000, 5, 1000000000, 5, 0xFFFF0000, true);
        b.line(2000000000, -2000000000, -2000000000, 2000000000, 0xFFFFFFFF, false);
    }
}
BENCHMARK(BM_FarLines)->Unit(benchmark::kMicrosecond);

} // namespace
