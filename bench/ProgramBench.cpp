// The program's own moments, with its real windows offscreen: every score board page of a 1,000-test
// history, START to the first question (20 selections and the first page), an answer key to the answer
// page with a 10,000-test history, and that history's save: the part on the window's thread, and the
// longest the window's event loop stalls while an answer is saved as the program saves it.
#include "BenchSupport.h"

#include "app/MainForm.h"
#include "app/Program.h"
#include "app/ProgramObjects.h"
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
#include "platform/FileIo.h"
#include "scoring/Journal.h"
#include "scoring/JournalNoteForm.h"
#include "scoring/ScoreForm.h"
#include "scoring/ScoreWriter.h"
#include "scoring/SkillPage.h"
#include "scoring/TestController.h"
#include "scoring/TotalResult.h"
#include "scoring/Trade.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <unistd.h>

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
        history.appendTest(std::move(t));
    }
    history.calculate();
}

// The program as the entry builds it, offscreen, on the benchmark's data folder and a program folder of
// the build's pictures and sounds with fixed conversion rates; its history holds 1,000 finished tests.
struct Program {
    Program() {
        qputenv("QUORVANE_DIALOG_ECHO", "1");
        makeProgramFolder();
        if (data.minuteSeries().getCount() > 0) {
            THistoricalData bars;
            data.minuteSeries().convertTo(bars, stamp2007, TTimeStep(fiveMinutes), stamp2011);
            writeValueLists(bars);
        }
        writeWholeFile(getFinishedMarkerFileName(TPair(TPair::USDJPY)), "");
        program = std::make_unique<TProgram>();
        program->show();
        while (!program->mainWindow().prepared()) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        lineChartSetupList->add(1, 2); // moving average 20
        lineChartSetupList->add(4, 2); // ±1 SD 20
        frmCandleChart->resize(845, 503);
        frmCandleChart->show();
        fillHistory(*user().history(TTestKind::plain), 1000);
        longHistory = std::make_unique<TQuorvaneResult>(data.root() + "/long-score.txt", &user().rates());
        fillHistory(*longHistory, 10000);
        writer = std::make_unique<TScoreWriter>(
            [](std::function<void()> done) { QMetaObject::invokeMethod(qApp, std::move(done), Qt::QueuedConnection); });
        display = std::make_unique<TWindowDisplay>(
            TDisplayWindows{frmCandleChart, frmHint, frmScore, bitmapManager, lineChartSetupList}, [](TTestState) {},
            nullptr);
        longController = std::make_unique<TTest>(*longHistory, *display, nullptr);
        longController->writer = writer.get();
        QApplication::processEvents();
    }
    ~Program() {
        longController.reset();
        program.reset();
    }
    void makeProgramFolder() {
        namespace fs = std::filesystem;
        const std::string built = QUORVANE_BENCH_PROGRAM_DIR;
        const std::string folder = data.root() + "/program/";
        fs::create_directories(folder + "etc");
        for (const char* part : {"image", "sound", "help"}) {
            fs::create_directory_symlink(built + part, folder + part);
        }
        fs::copy_file(built + "etc/pairinfo.txt", folder + "etc/pairinfo.txt");
        writeWholeFile(folder + "etc/conversionrate.txt",
                       std::to_string(stamp2007) + ",100000,150000,200000,90000,80000,70000\r\n");
        setProgramFolder(folder);
    }
    BenchData data;
    std::unique_ptr<TProgram> program;
    TProgramData& user() { return program->data(); }
    std::unique_ptr<TQuorvaneResult> longHistory;
    std::unique_ptr<TScoreWriter> writer;
    std::unique_ptr<TWindowDisplay> display;
    std::unique_ptr<TTest> longController; // on a 10,000-test history, saving through its own writer
};

// Made on first use and closed before the application ends (its windows cannot outlive it).
Program& program() {
    static Program* p = [] {
        auto* made = new Program;
        qAddPostRoutine([] { delete p; });
        return made;
    }();
    return *p;
}

void BM_ScorePage(benchmark::State& state) {
    program();
    const int page = static_cast<int>(state.range(0));
    for (auto _ : state) {
        frmScore->showScorePage(page);
    }
    state.SetLabel(std::to_string(program().user().history(TTestKind::plain)->tests.getCount()) + " tests");
}
BENCHMARK(BM_ScorePage)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// 1,000 finished USDJPY tests over the six time scales, their sessions' charts spread over the four years;
// `answer` gives each session its answer (and whatever else it sets).
void fillUsdJpyHistory(TQuorvaneResult& history, std::uint64_t seed,
                       const std::function<void(TSessionRecord&)>& answer) {
    seedRandom(seed);
    for (int n = 0; n < 1000; ++n) {
        auto t = std::make_unique<TTestResult>();
        t->pair = TPair(TPair::USDJPY);
        t->timeStep = TQuorvaneTimeStep(n % TQuorvaneTimeStep::count).getTimeStep();
        for (int k = 1; k <= 20; ++k) {
            TSessionRecord& s = t->sessions[static_cast<size_t>(k - 1)];
            s.pair = t->pair;
            s.timeStep = t->timeStep;
            s.sessionNumber = k;
            s.chartStartTime = alignTime(stamp2007 + randomRange(0, 1400) * 1440 + randomRange(0, 1439), t->timeStep);
            s.entryTime = s.chartStartTime + 19 * t->timeStep.getMinute();
            s.exitTime = s.entryTime + s.getBarsAhead() * t->timeStep.getMinute();
            s.entryPrice = 100000;
            s.exitPrice = 100000 + randomRange(-300, 300);
            answer(s);
        }
        history.appendTest(std::move(t));
    }
    history.calculate();
}

// The Skill page of a 1,000-test USDJPY history over the six time scales, its sessions' charts spread
// over the four years: `cold` reads every first shown close from the bar files (each opened once), as the
// first drawing does; warm draws reuse what was read.
void BM_SkillPage(benchmark::State& state) {
    program();
    static TQuorvaneResult history(program().data.root() + "/skill-score.txt", &program().user().rates());
    if (history.tests.empty()) {
        fillUsdJpyHistory(history, 11, [](TSessionRecord& s) { s.answer = TPosition(randomRange(0, 2)); });
    }
    const bool cold = state.range(0) == 1;
    TFirstCloses kept;
    TBitmap32 page;
    for (auto _ : state) {
        TFirstCloses fresh;
        TSkillPage::draw(page, TSkillAnalysis::overview(history, cold ? fresh : kept, TTestOrigins()));
    }
    state.SetLabel(cold ? "cold, 1,000 tests" : "warm, 1,000 tests");
}
BENCHMARK(BM_SkillPage)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Settling a replay position's levels on the one-minute bars: one bar of each time scale (what a step adds
// with a level set), and a one-day position held its 40 bars (57,600 minutes), levels never reached so
// that every minute is walked.
void BM_SettleLevels(benchmark::State& state) {
    program();
    const TBarFile minutes(getOhlcFileName(TPair(TPair::USDJPY), TTimeStep(TTimeStep::oneMinute)));
    const std::int32_t span = static_cast<std::int32_t>(state.range(0));
    const std::int32_t from = dateTimeToMinute(encodeDateTime(2008, 3, 3));
    const TOrderLevels far{1, 10000000};
    std::int64_t walked = 0;
    for (auto _ : state) {
        // Read as the replay reads it: a bar's minutes at once (a day's, for the day-long position).
        const auto hit = TOrders::firstHit(TPosition(TPosition::Long), far, from, from + span,
                                           TMinuteReader(minutes, std::min<std::int32_t>(span, 1440)));
        benchmark::DoNotOptimize(hit);
        walked += span;
    }
    state.counters["minutes/s"] = benchmark::Counter(static_cast<double>(walked), benchmark::Counter::kIsRate);
    state.SetLabel(std::to_string(span) + " minutes");
}
BENCHMARK(BM_SettleLevels)->Arg(5)->Arg(60)->Arg(1440)->Arg(57600)->Unit(benchmark::kMicrosecond);

// The replay view's figures over 1,000 USDJPY replays (20 positions each, every time scale, half of them
// entered with a stop): today's exits against holding (TReplayAnalysis), and the figures in R beside them.
void BM_ReplayFigures(benchmark::State& state) {
    program();
    static std::unique_ptr<TQuorvaneResult> replays;
    if (replays == nullptr) {
        replays = std::make_unique<TQuorvaneResult>(program().data.root() + "/bench-replay.txt",
                                                    &program().user().rates(), TTestKind::replay);
        fillUsdJpyHistory(*replays, 13, [](TSessionRecord& s) {
            s.answer = TPosition(randomRange(1, 2));
            s.exitReason = TExitReason::horizon;
            if (s.sessionNumber % 2 == 0) {
                s.entryLevels.stop = s.answer.getSerial() == TPosition::Long ? 99800 : 100200;
            }
        });
    }
    const std::vector<const TTestResult*> tests = replays->finishedTests();
    for (auto _ : state) {
        TBarFileCache files;
        benchmark::DoNotOptimize(TReplayAnalysis::eachOf(tests, files));
        if (state.range(0) == 1) {
            benchmark::DoNotOptimize(TRiskAnalysis::compute(tests, files));
        }
    }
    state.SetLabel(state.range(0) == 1 ? "exits against holding and in R" : "exits against holding (as before)");
}
BENCHMARK(BM_ReplayFigures)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// START: 20 selections, the test added (its save deferred, as in the program) and session 1 painted.
void BM_StartToFirstQuestion(benchmark::State& state) {
    program();
    TTest& controller = *test;
    controller.runSave = [](std::function<void()>) {};
    for (auto _ : state) {
        controller.state = tsStart;
        controller.startTest(TPair(TPair::USDJPY), TTimeStep(fiveMinutes));
        QApplication::processEvents();
    }
}
BENCHMARK(BM_StartToFirstQuestion)->Unit(benchmark::kMillisecond);

// An answer with a 1,000- and a 10,000-test history: its totals, the answer chart with its markers, card and page 0
// (the save, deferred as in the program, is measured below).
void BM_AnswerKeyToAnswerPage(benchmark::State& state) {
    program();
    TTest& longTest = state.range(0) == 0 ? *test : *program().longController;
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

// A replay's step on five-minute bars (the page drawn with its bar more), with no level set (as every step was
// before levels) and with a stop and a target far from the price (the bar's five minutes walked as well).
void BM_ReplayStep(benchmark::State& state) {
    program();
    TTest& t = *test;
    t.runSave = [](std::function<void()>) {};
    const auto openPosition = [&t, &state] {
        if (t.state == tsAnswer && t.sessionNumber < TTestResult::sessionCount) {
            t.nextSession();
        }
        if (t.state != tsQuestion) {
            t.state = tsStart;
            t.startReplay(TPair(TPair::USDJPY), TTimeStep(fiveMinutes));
        }
        t.selectPosition(TPosition(TPosition::Long));
        if (state.range(0) == 1) {
            t.toggleLevel(TLevel::stop);
            t.toggleLevel(TLevel::target);
            t.moveLevel(TLevel::stop, -200);
            t.moveLevel(TLevel::target, 200);
        }
    };
    t.state = tsStart;
    for (auto _ : state) {
        if (t.state != tsReplay || t.replayShown() + 1 >= t.replayHorizon()) {
            state.PauseTiming();
            if (t.state == tsReplay) {
                t.closeReplay();
            }
            openPosition();
            state.ResumeTiming();
        }
        t.stepReplay();
        QApplication::processEvents();
    }
    t.state = tsStart;
    state.SetLabel(state.range(0) == 1 ? "with a stop and a target" : "no level");
}
BENCHMARK(BM_ReplayStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The heap in use (what malloc handed out and was not given back) and the resident set, in MB.
double heapInUseMb() {
    return static_cast<double>(mallinfo2().uordblks + mallinfo2().hblkhd) / 1e6;
}
double residentMb() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

// Fifty whole replays as a user plays them on five-minute bars: each of the 20 questions a LONG or SHORT
// (every other one with a stop and a target), stepped four bars and closed, with a note and a drawn line on
// each answer, the score board's replay figures at the end. The heap and the resident set are read after
// each replay: what the first leaves is the program's working set; every later one must leave it flat.
void BM_FiftyReplays(benchmark::State& state) {
    program();
    TTest& t = *test;
    t.runSave = [](std::function<void()> save) { save(); };
    TProgramData& data = program().user();
    const auto looking = [] {
        QEventLoop loop;
        QTimer::singleShot(25, &loop, &QEventLoop::quit);
        loop.exec();
    };
    const auto playOne = [&] {
        t.state = tsStart;
        t.startReplay(TPair(TPair::USDJPY), TTimeStep(fiveMinutes));
        for (int n = 1; n <= TTestResult::sessionCount; ++n) {
            t.selectPosition(TPosition(n % 2 == 0 ? TPosition::Long : TPosition::Short));
            if (n % 2 == 0) {
                t.toggleLevel(TLevel::stop);
                t.toggleLevel(TLevel::target);
            }
            for (int k = 0; k < 4 && t.state == tsReplay; ++k) {
                t.stepReplay();
            }
            t.closeReplay();
            QApplication::processEvents();
            const TTestResult& now = *t.running().getCurrentTest();
            { // the note's window, opened over the main window, written in and saved as the user does
                TfrmJournalNote editor(data.journal().of(TTestKind::replay, now, n), data.journal().tags(),
                                       QStringLiteral("note"), &program().program->mainWindow());
                QTimer::singleShot(10, &editor, &QDialog::accept);
                editor.exec();
                data.journal().record(TTestKind::replay, now, n, TJournalNote{"a note on the answer", {"setup"}, 2});
                frmCandleChart->setNoteText(TfrmJournalNote::summary(editor.note()));
            }
            data.drawings().record(TTestKind::replay, now, n, {TDrawnLine::level(100000 + n)});
            looking(); // the answer page on screen a moment, its timers and animations run as a user sees them
            if (n < TTestResult::sessionCount) {
                t.nextSession();
            }
        }
        looking();
    };
    std::vector<double> heap, resident;
    for (auto _ : state) {
        for (int replay = 0; replay < state.range(0); ++replay) {
            playOne();
            heap.push_back(heapInUseMb());
            resident.push_back(residentMb());
        }
    }
    t.state = tsStart;
    const auto growth = [](const std::vector<double>& after) {
        return *std::max_element(after.begin() + 1, after.end()) - after.front();
    };
    state.counters["heapAfterFirstMB"] = heap.front();
    state.counters["heapGrowthMB"] = growth(heap);
    state.counters["rssAfterFirstMB"] = resident.front();
    state.counters["rssGrowthMB"] = growth(resident);
    state.SetLabel(std::to_string(state.range(0)) + " replays, growth after the first");
}
BENCHMARK(BM_FiftyReplays)->Arg(50)->Unit(benchmark::kSecond)->Iterations(1);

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

// The first save after a start: the file image of a 10,000-test history read from its file, whose lines
// are all formatted once on the window's thread.
void BM_FirstSaveAfterStart(benchmark::State& state) {
    program().longHistory->save();
    for (auto _ : state) {
        state.PauseTiming();
        TQuorvaneResult history(program().data.root() + "/long-score.txt", &program().user().rates());
        state.ResumeTiming();
        benchmark::DoNotOptimize(history.makeFileImage());
    }
    state.SetLabel("10,000 tests");
}
BENCHMARK(BM_FirstSaveAfterStart)->Unit(benchmark::kMillisecond);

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
        program().user().history(TTestKind::plain)->save();
    }
    state.SetLabel(std::to_string(program().user().history(TTestKind::plain)->tests.getCount()) + " tests");
}
BENCHMARK(BM_SaveHistory)->Unit(benchmark::kMillisecond);

} // namespace
