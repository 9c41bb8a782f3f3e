// The program's own moments, with its real windows offscreen: every score board page of a 1,000-test
// history, START to the first question (20 selections and the first page), an answer key to the answer
// page, and the save of a 1,000-test history.
#include "BenchSupport.h"

#include "app/TestDisplay.h"
#include "chart/BitmapManager.h"
#include "chart/CandleChartForm.h"
#include "chart/HintForm.h"
#include "chart/Numbering.h"
#include "data/ConversionTable.h"
#include "data/PairList.h"
#include "domain/DateTime.h"
#include "domain/Folders.h"
#include "domain/Helpers.h"
#include "scoring/ScoreForm.h"
#include "scoring/Test.h"
#include "scoring/TotalResult.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int fiveMinutes = TTimeStep::fiveMinutes;

// Closes, distances from the 20-bar mean and standard deviations of the five-minute bars.
void writeValueLists(const THistoricalData& bars) {
    for (int kind : {TCalcValueType::close, TCalcValueType::closeMinusMean, TCalcValueType::standardDeviation}) {
        TValueList list;
        list.pair = bars.pair;
        list.timeStep = bars.timeStep;
        list.calcValueType = TCalcValueType(kind);
        list.calcPeriod = TCalcPeriod(2);
        list.firstTime = bars.getFirstTime();
        list.lastTime = bars.getLastTime();
        list.reserve(static_cast<size_t>(bars.getCount()));
        for (const THistoricalRecord& r : bars.items()) {
            const double close = hasValue(r.close) ? r.close : missingValueF;
            list.addValue(kind == TCalcValueType::close ? close : kind == TCalcValueType::closeMinusMean ? 12 : 30);
        }
        list.save();
    }
}

// 1,000 finished tests of every pair and time scale, with realistic answers and moves.
void fillHistory(TQuorvaneResult& history) {
    seedRandom(3);
    for (int n = 0; n < 1000; ++n) {
        auto t = std::make_unique<TTestResult>();
        t->pair = TPair(n % TPair::count);
        t->timeStep = TQuorvaneTimeStep(n % TQuorvaneTimeStep::count).getTimeStep();
        t->startTime = encodeDateTime(2025, 1, 1) + n;
        for (int k = 1; k <= 20; ++k) {
            TSessionRecord& s = t->sessions[static_cast<size_t>(k - 1)];
            s.pair = t->pair;
            s.timeStep = t->timeStep;
            s.sessionNumber = k;
            s.entryTime = stamp2007 + 1440 * (n + k);
            s.exitTime = s.entryTime + 600;
            s.chartStartTime = s.entryTime - 95;
            s.entryPrice = 100000;
            s.exitPrice = 100000 + randomRange(-300, 300);
            s.answer = TPosition(randomRange(0, 2));
            s.answerTime = 3000;
        }
        history.tests.add(std::move(t));
    }
    history.calculate();
}

struct Program {
    Program() {
        setProgramFolder(QUORVANE_BENCH_PROGRAM_DIR);
        THistoricalData bars;
        data.minuteSeries().convertTo(bars, stamp2007, TTimeStep(fiveMinutes));
        writeValueLists(bars);
        pairs = std::make_unique<TPairList>(getPairInfoFileName());
        pairList = pairs.get();
        rates = std::make_unique<TConversionTable>(
            std::vector<TConversionTableRecord>{{stamp2007, {100000, 150000, 200000, 90000, 80000, 70000}}});
        conversionTable = rates.get();
        bitmapManager = new TBitmapManager();
        numbering = new TNumbering(getImageFolder() + "numbering.png");
        lineChartSetupList = new TLineChartSetupList();
        lineChartSetupList->add(1, 2); // moving average 20
        lineChartSetupList->add(4, 2); // ±1 SD 20
        frmCandleChart = new TfrmCandleChart();
        frmCandleChart->resize(845, 503);
        frmCandleChart->show();
        frmScore = new TfrmScore();
        frmHint = new TfrmHint();
        quorvaneResult = new TQuorvaneResult(data.root() + "/score.txt");
        fillHistory(*quorvaneResult);
        display = std::make_unique<TTestDisplay>([](int) {}, nullptr);
        controller = std::make_unique<TTest>(*quorvaneResult, *display, nullptr);
        QApplication::processEvents();
    }
    BenchData data;
    std::unique_ptr<TPairList> pairs;
    std::unique_ptr<TConversionTable> rates;
    std::unique_ptr<TTestDisplay> display;
    std::unique_ptr<TTest> controller;
};

Program& program() {
    static Program p;
    return p;
}

void BM_ScorePage(benchmark::State& state) {
    program();
    const int page = static_cast<int>(state.range(0));
    for (auto _ : state) {
        frmScore->showScorePage(page);
    }
    state.SetLabel(std::to_string(quorvaneResult->tests.getCount()) + " tests");
}
BENCHMARK(BM_ScorePage)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// START: 20 selections, the test added (its save deferred, as in the program) and session 1 painted.
void BM_StartToFirstQuestion(benchmark::State& state) {
    TTest& test = *program().controller;
    test.runSave = [](std::function<void()>) {};
    for (auto _ : state) {
        test.state = tsStart;
        test.startTest(TPair(TPair::USDJPY), TTimeStep(fiveMinutes));
        QApplication::processEvents();
    }
}
BENCHMARK(BM_StartToFirstQuestion)->Unit(benchmark::kMillisecond);

// An answer: totals of a 1,000-test history, the answer chart with its markers, card and page 0.
void BM_AnswerKeyToAnswerPage(benchmark::State& state) {
    TTest& test = *program().controller;
    test.runSave = [](std::function<void()>) {};
    test.state = tsStart;
    test.startTest(TPair(TPair::USDJPY), TTimeStep(fiveMinutes));
    for (auto _ : state) {
        test.selectPosition(TPosition(TPosition::Long));
        QApplication::processEvents();
        state.PauseTiming();
        test.getCurrentSession().answer = TPosition(TPosition::Undefined);
        test.state = tsQuestion;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AnswerKeyToAnswerPage)->Unit(benchmark::kMillisecond);

void BM_SaveHistory(benchmark::State& state) {
    program();
    for (auto _ : state) {
        quorvaneResult->save();
    }
    state.SetLabel(std::to_string(quorvaneResult->tests.getCount()) + " tests");
}
BENCHMARK(BM_SaveHistory)->Unit(benchmark::kMillisecond);

} // namespace
