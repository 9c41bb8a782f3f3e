// The program's own moments, with its real windows offscreen: every score board page of a 1,000-test
// history, START to the first question (20 selections and the first page), an answer key to the answer
// page with a 10,000-test history, and that history's save: the part on the window's thread, and the
// longest the window's event loop stalls while an answer is saved as the program saves it.
#include "BenchSupport.h"

#include "app/WindowDisplay.h"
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
#include "scoring/ScoreWriter.h"
#include "scoring/TestController.h"
#include "scoring/TotalResult.h"

#include <QApplication>
#include <algorithm>
#include <QElapsedTimer>
#include <QTimer>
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

// Finished tests of every pair and time scale, with realistic answers and moves.
void fillHistory(TQuorvaneResult& history, int count) {
    seedRandom(3);
    for (int n = 0; n < count; ++n) {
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
        fillHistory(*quorvaneResult, 1000);
        frmScore->setSources(quorvaneResult, bitmapManager, numbering);
        longHistory = std::make_unique<TQuorvaneResult>(data.root() + "/long-score.txt");
        fillHistory(*longHistory, 10000);
        writer = std::make_unique<TScoreWriter>(
            [](std::function<void()> done) { QMetaObject::invokeMethod(qApp, std::move(done), Qt::QueuedConnection); });
        display = std::make_unique<TWindowDisplay>([](int) {}, nullptr);
        controller = std::make_unique<TTest>(*quorvaneResult, *display, nullptr, rates.get());
        longController = std::make_unique<TTest>(*longHistory, *display, nullptr, rates.get());
        longController->writer = writer.get();
        QApplication::processEvents();
    }
    BenchData data;
    std::unique_ptr<TPairList> pairs;
    std::unique_ptr<TConversionTable> rates;
    std::unique_ptr<TWindowDisplay> display;
    std::unique_ptr<TTest> controller;
    std::unique_ptr<TQuorvaneResult> longHistory;
    std::unique_ptr<TScoreWriter> writer;
    std::unique_ptr<TTest> longController; // on the long history, saving through the writer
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

// An answer with a 1,000- and a 10,000-test history: its totals, the answer chart with its markers, card and page 0
// (the save, deferred as in the program, is measured below).
void BM_AnswerKeyToAnswerPage(benchmark::State& state) {
    TTest& longTest = state.range(0) == 0 ? *program().controller : *program().longController;
    longTest.runSave = [](std::function<void()>) {};
    longTest.state = tsStart;
    longTest.startTest(TPair(TPair::USDJPY), TTimeStep(fiveMinutes));
    for (auto _ : state) {
        longTest.selectPosition(TPosition(TPosition::Long));
        QApplication::processEvents();
        state.PauseTiming();
        longTest.getCurrentSession().answer = TPosition(TPosition::Undefined);
        longTest.state = tsQuestion;
        state.ResumeTiming();
    }
    state.SetLabel(state.range(0) == 0 ? "1,000 tests" : "10,000 tests");
}
BENCHMARK(BM_AnswerKeyToAnswerPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The all-time totals an answer recomputes, over a 10,000-test history.
void BM_HistoryTotals(benchmark::State& state) {
    TQuorvaneResult& history = *program().longHistory;
    for (auto _ : state) {
        history.calculate();
    }
    state.SetLabel(std::to_string(history.tests.getCount()) + " tests");
}
BENCHMARK(BM_HistoryTotals)->Unit(benchmark::kMillisecond);

// The part of an answer's save that runs on the window's thread: the file image of a 10,000-test history
// whose earlier lines are kept from the save before.
void BM_SaveOnTheWindowsThread(benchmark::State& state) {
    TQuorvaneResult& history = *program().longHistory;
    history.makeFileImage();
    for (auto _ : state) {
        benchmark::DoNotOptimize(history.makeFileImage());
    }
    state.SetLabel(std::to_string(history.tests.getCount()) + " tests");
}
BENCHMARK(BM_SaveOnTheWindowsThread)->Unit(benchmark::kMillisecond);

// An answer saved as the program saves it (deferred until the page is painted, the file written on the
// writer's thread and the outcome handed back), with the event loop running, from the answer key until
// the writer is done. Each iteration's longest gap between two turns of a 1-ms timer is a stall; the
// median and the worst over the iterations are reported. Argument 0 answers without saving: the same
// loop's stalls from drawing the page and from the machine alone, to compare with.
void BM_LongestStallThroughTheSave(benchmark::State& state) {
    const bool saving = state.range(0) == 1;
    TTest& test = *program().longController;
    test.runSave = [saving](std::function<void()> save) {
        if (saving) {
            QTimer::singleShot(0, qApp, std::move(save));
        }
    };
    test.state = tsStart;
    test.startTest(TPair(TPair::USDJPY), TTimeStep(fiveMinutes));
    QApplication::processEvents();
    program().writer->wait();
    std::vector<double> stalls;
    for (auto _ : state) {
        QElapsedTimer clock;
        qint64 last = 0, longest = 0;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longest = std::max(longest, clock.nsecsElapsed() - last);
            last = clock.nsecsElapsed();
        });
        clock.start();
        tick.start();
        test.selectPosition(TPosition(TPosition::Long));
        bool handedOver = false;
        // Runs after the deferred save, which was queued first, has handed its image to the writer.
        QTimer::singleShot(0, qApp, [&] { handedOver = true; });
        while (!handedOver || !program().writer->idle()) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        QApplication::processEvents(); // the outcome handed back
        longest = std::max(longest, clock.nsecsElapsed() - last);
        tick.stop();
        stalls.push_back(static_cast<double>(longest) / 1e6);
        state.PauseTiming();
        test.getCurrentSession().answer = TPosition(TPosition::Undefined);
        test.state = tsQuestion;
        state.ResumeTiming();
    }
    std::sort(stalls.begin(), stalls.end());
    state.counters["medianStallMs"] = stalls[stalls.size() / 2];
    state.counters["worstStallMs"] = stalls.back();
    state.SetLabel(std::string(saving ? "saving" : "not saving") + ", " +
                   std::to_string(program().longHistory->tests.getCount()) + " tests");
}
BENCHMARK(BM_LongestStallThroughTheSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_SaveHistory(benchmark::State& state) {
    program();
    for (auto _ : state) {
        quorvaneResult->save();
    }
    state.SetLabel(std::to_string(quorvaneResult->tests.getCount()) + " tests");
}
BENCHMARK(BM_SaveHistory)->Unit(benchmark::kMillisecond);

} // namespace
