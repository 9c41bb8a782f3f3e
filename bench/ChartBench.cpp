// The chart's pages at 801 × 601 (an 800 × 600 view): question page, answer page with markers, and a
// redraw after a resize. Bars are read from files each time, as in a test, and the lines computed from them;
// the six classic lines of a one-minute page are timed as computed and as read from value lists.
#include "BenchSupport.h"

#include "chart/BitmapManager.h"
#include "chart/CandleChart.h"
#include "chart/CandleChartForm.h"
#include "data/PairList.h"
#include "data/Precalculation.h"
#include "domain/DateTime.h"
#include "domain/Folders.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int hourStep = 5;

struct ChartBench {
    ChartBench() {
        pairs = std::make_unique<TPairList>(std::vector<TPairRecord>(16, TPairRecord{0, "X", "0.000", 0.001, 0, 3}));
        view.resize(800, 600);
        chart = std::make_unique<TCandleChart>(&view);
        chart->pairs = pairs.get();
        lines.add(1, 2);                       // moving average 20
        lines.add(4, 2);                       // ±1 SD 20
        lines.add(5, 3);                       // ±2 SD 40
        lines.add(0, 0);                       // close
        computed.add(TChartValueType::rsi, 1); // RSI 14
        computed.add(TChartValueType::macd, 0);
        computed.add(TChartValueType::ichimoku, 0);
        chart->pair = TPair(TPair::USDJPY);
        chart->timeStep = TTimeStep(hourStep);
        chart->setStartTime(dateTimeToMinute(encodeDateTime(2008, 10, 8, 9)));
        background.setSize(800, 600);
        background.clear(0xFF102030);
        chart->style.backgroundImage = &background;
        chart->style.maskImage = &background;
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

// Reads the chart's page with `lines` from the bar files and draws it, as the window does.
void drawWith(TCandleChart& chart, const TLineChartSetupList& lines) {
    chart.draw(TChartPageData::make(chart.pair, chart.timeStep, chart.startTime, chart.barCount, &lines));
}

void BM_QuestionPage(benchmark::State& state) {
    TCandleChart& chart = *bench().chart;
    chart.barCount = 20;
    for (auto _ : state) {
        chart.clearLayers();
        drawWith(chart, bench().lines);
    }
    state.SetLabel(std::to_string(chart.valueLists.size()) + " lines");
}
BENCHMARK(BM_QuestionPage)->Unit(benchmark::kMillisecond);

// The question page without any line, and with RSI(14), MACD(12,26,9) and Ichimoku(9,26,52) computed from
// the bars: their warm-up read, the computing and the two panes.
void questionPageWith(benchmark::State& state, TLineChartSetupList& setup) {
    TCandleChart& chart = *bench().chart;
    chart.barCount = 20;
    for (auto _ : state) {
        chart.clearLayers();
        drawWith(chart, setup);
    }
    state.SetLabel(std::to_string(chart.indicators.size()) + " indicators, " + std::to_string(chart.getPaneCount()) +
                   " panes");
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
    chart.barCount = 60;
    for (auto _ : state) {
        chart.clearLayers();
        drawWith(chart, bench().lines);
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
    drawWith(chart, bench().lines);
    for (auto _ : state) {
        chart.setSize(800, 600);
        chart.redraw();
    }
}
BENCHMARK(BM_RedrawAfterResize)->Unit(benchmark::kMillisecond);

// The chart window's question page with the context chart beside it, against the same window without: the
// page at 800 × 600, or the page at the width the context leaves and the context beside it (six-hour bars
// with the hourly page's lines: their warm-up read and the bar still forming made from the hours shown).
struct ContextWindow {
    ContextWindow() {
        const int besideWidth = TfrmCandleChart::contextWidthFor(800);
        page.resize(800 - besideWidth, 600);
        beside.resize(besideWidth, 600);
        chart = std::make_unique<TCandleChart>(&page);
        context = std::make_unique<TCandleChart>(&beside);
        context->style.compact = true;
        context->setSize(besideWidth, 600);
        for (TCandleChart* c : {chart.get(), context.get()}) {
            c->pairs = bench().pairs.get();
        }
    }
    TImgView32 page, beside;
    std::unique_ptr<TCandleChart> chart, context;
};
ContextWindow& contextWindow() {
    static ContextWindow w;
    return w;
}

TLineChartSetupList& linesOf(bool computed) {
    return computed ? bench().computed : bench().lines;
}

// The page read and drawn as the window does, with the context page beside it when asked.
void drawWindowPage(TCandleChart& chart, const TChartPage& page, const TBitmapManager& pictures,
                    const TLineChartSetupList& lines, bool withContext) {
    drawChartPage(chart, page, TChartPageData::of(page, &lines), pictures);
    if (withContext) {
        drawContextPage(*contextWindow().context, chart, page, TChartPageData::contextOf(page, &lines), pictures);
    }
}

// A question page with the classic lines or with RSI, MACD and Ichimoku, alone or beside its context chart.
void BM_WindowQuestionPage(benchmark::State& state, bool computed, bool withContext) {
    TBitmapManager pictures;
    const TChartPage question{TPair(TPair::USDJPY), TTimeStep(hourStep),
                              dateTimeToMinute(encodeDateTime(2008, 10, 8, 9)), 20, 20};
    TCandleChart& chart = withContext ? *contextWindow().chart : *bench().chart;
    for (auto _ : state) {
        drawWindowPage(chart, question, pictures, linesOf(computed), withContext);
    }
    state.SetLabel(withContext ? std::to_string(contextWindow().context->bars.getCount()) + " context bars"
                               : std::string("no context"));
}
BENCHMARK_CAPTURE(BM_WindowQuestionPage, classic, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowQuestionPage, classicWithContext, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowQuestionPage, rsiMacdIchimoku, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowQuestionPage, rsiMacdIchimokuWithContext, true, true)->Unit(benchmark::kMillisecond);

// The two drawn in turn, so that the machine's drift weighs on both alike: the with-context page's time over
// the page's alone, for the classic lines and for RSI, MACD and Ichimoku.
void BM_ContextCostRatio(benchmark::State& state, bool computed) {
    TBitmapManager pictures;
    const TChartPage question{TPair(TPair::USDJPY), TTimeStep(hourStep),
                              dateTimeToMinute(encodeDateTime(2008, 10, 8, 9)), 20, 20};
    TLineChartSetupList& setup = linesOf(computed);
    double alone = 0, beside = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        drawWindowPage(*bench().chart, question, pictures, setup, false);
        const auto t1 = std::chrono::steady_clock::now();
        drawWindowPage(*contextWindow().chart, question, pictures, setup, true);
        const auto t2 = std::chrono::steady_clock::now();
        alone += std::chrono::duration<double>(t1 - t0).count();
        beside += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["withContextOverWithout"] = beside / alone;
}
BENCHMARK_CAPTURE(BM_ContextCostRatio, classic, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ContextCostRatio, rsiMacdIchimoku, true)->Unit(benchmark::kMillisecond);

// Six classic lines of a one-minute question page, among them the highest high and lowest low of 30 days:
// the whole page, and the lines alone as computed from the bars and as read from the value lists earlier
// versions stored (exported once, 47 lists of four years of minutes).
struct OneMinuteLines {
    OneMinuteLines() {
        lines.add(0, 0);  // close
        lines.add(1, 2);  // moving average 20
        lines.add(5, 2);  // ±2 SD 20
        lines.add(2, 11); // lowest low of 30 days
        lines.add(3, 11); // highest high of 30 days
        exportValueLists(TPair(TPair::USDJPY), {TTimeStep(TTimeStep::oneMinute)}, getValueListFolder());
    }
    TLineChartSetupList lines;
    const std::int32_t start = dateTimeToMinute(encodeDateTime(2008, 10, 8, 9));
    // The six lines' types and periods, as the chart asks for them.
    static constexpr std::pair<int, int> asked[] = {{0, 0}, {1, 2}, {4, 2}, {7, 2}, {2, 11}, {3, 11}};
};
OneMinuteLines& oneMinute() {
    static OneMinuteLines lines;
    return lines;
}

void BM_QuestionPageSixClassicLinesOneMinute(benchmark::State& state) {
    bench();
    TCandleChart& chart = *bench().chart;
    chart.timeStep = TTimeStep(TTimeStep::oneMinute);
    chart.setStartTime(oneMinute().start);
    chart.barCount = 20;
    for (auto _ : state) {
        chart.clearLayers();
        drawWith(chart, oneMinute().lines);
    }
    state.SetLabel(std::to_string(chart.valueLists.size()) + " lines");
    chart.timeStep = TTimeStep(hourStep);
    chart.setStartTime(dateTimeToMinute(encodeDateTime(2008, 10, 8, 9)));
}
BENCHMARK(BM_QuestionPageSixClassicLinesOneMinute)->Unit(benchmark::kMillisecond);

void sixLines(benchmark::State& state, bool computed) {
    bench();
    const OneMinuteLines& setup = oneMinute();
    for (auto _ : state) {
        for (const auto& [line, period] : OneMinuteLines::asked) {
            TValueList list;
            computed ? list.computeLine(TPair(TPair::USDJPY), TTimeStep(TTimeStep::oneMinute), line,
                                        TCalcPeriod(period), setup.start, 20)
                     : list.loadLine(TPair(TPair::USDJPY), TTimeStep(TTimeStep::oneMinute), line, TCalcPeriod(period),
                                     setup.start, 20);
            benchmark::DoNotOptimize(list.getItem(19).value);
        }
    }
}
void BM_SixClassicLinesComputed(benchmark::State& state) {
    sixLines(state, true);
}
BENCHMARK(BM_SixClassicLinesComputed)->Unit(benchmark::kMillisecond);
void BM_SixClassicLinesFromValueLists(benchmark::State& state) {
    sixLines(state, false);
}
BENCHMARK(BM_SixClassicLinesFromValueLists)->Unit(benchmark::kMillisecond);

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
