// The 20 session selections of a test start, per time step, on a four-year history; the same for a
// drill, whose windows must show a trend; and a drill's plan over a long history.
#include "BenchSupport.h"

#include "data/ConversionTable.h"
#include "data/PairList.h"
#include "domain/Helpers.h"
#include "scoring/Drill.h"
#include "scoring/SessionSelector.h"

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

// Times twenty plain session choices per iteration for one time step; DenseRange(0, 5) runs it
// once for each index 0 to 5, and each index becomes a TTimeStep through TQuorvaneTimeStep.
void BM_TwentySelections(benchmark::State& state) {
    // The static keeps one BenchData for all six runs of this benchmark instead of building it for
    // each range.
    static BenchData data;
    // Reseeding with the same value at the start of every run gives each range the same starting
    // seed.
    seedRandom(11);
    TSessionSelector selector;
    selector.pair = TPair(3);
    selector.timeStep = TQuorvaneTimeStep(static_cast<int>(state.range(0))).getTimeStep();
    for (auto _ : state) {
        for (int session = 1; session <= 20; ++session) {
            // DoNotOptimize on entryPrice keeps the compiler from dropping the call as unused.
            benchmark::DoNotOptimize(selector.chooseSession(session).entryPrice);
        }
    }
    // The label names the time step, so the six result rows can be told apart.
    state.SetLabel(selector.timeStep.getToString());
}
BENCHMARK(BM_TwentySelections)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_TwentyDrillSelections(benchmark::State& state) {
    static BenchData data;
    seedRandom(11);
    TSessionSelector selector;
    selector.pair = TPair(3);
    selector.timeStep = TQuorvaneTimeStep(static_cast<int>(state.range(0))).getTimeStep();
    // gaveUp adds up over all iterations, so the number in the label grows with the iteration
    // count the library chooses, not with one batch of 20.
    int gaveUp = 0;
    for (auto _ : state) {
        for (int session = 1; session <= 20; ++session) {
            // session % TDrillKind::count takes the kinds in turn, so consecutive sessions use
            // different kinds.
            const TDrillKind kind = TDrillKind::ofIndex(session % TDrillKind::count);
            selector.barsAhead = kind.barsAhead;
            selector.trend = kind.trend;
            bool given = false;
            // chooseSession sets given through the pointer, and the label counts each true as a
            // trend given up.
            benchmark::DoNotOptimize(selector.chooseSession(session, &given).entryPrice);
            gaveUp += given ? 1 : 0;
        }
    }
    state.SetLabel(selector.timeStep.getToString() + ", trends given up: " + std::to_string(gaveUp));
}
BENCHMARK(BM_TwentyDrillSelections)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// The kinds' latest answers over 1,000 finished hourly tests (20,000 sessions), their first shown closes
// read from the bar file as a drill's start reads them the first time.
void BM_DrillPlanOverAThousandTests(benchmark::State& state) {
    static BenchData data;
    // Sixteen identical pair records give the empty conversion table a pair list to refer to.
    static TPairList pairs(std::vector<TPairRecord>(16, TPairRecord{0, "X", "0.000", 0.001, 0, 3}));
    static TConversionTable rates(std::vector<TConversionTableRecord>{});
    // setPairs runs on every call of the benchmark, but always with the same static list.
    rates.setPairs(&pairs);
    // The immediately invoked lambda builds the thousand tests once per process, and later runs
    // reuse them.
    static const std::vector<std::unique_ptr<TTestResult>> tests = [] {
        seedRandom(5);
        TSessionSelector selector;
        selector.pair = TPair(3);
        selector.timeStep = TTimeStep(TTimeStep::oneHour);
        std::vector<std::unique_ptr<TTestResult>> made;
        for (int t = 0; t < 1000; ++t) {
            auto test = std::make_unique<TTestResult>();
            // Start times 46000, 46001, and so on make every test distinct.
            test->startTime = 46000 + t;
            test->rates = &rates;
            for (int n = 1; n <= TTestResult::sessionCount; ++n) {
                TSessionRecord s = selector.chooseSession(n);
                // Even sessions answer Long and odd sessions answer Short.
                s.answer = TPosition(n % 2 == 0 ? TPosition::Long : TPosition::Short);
                // Sessions are numbered from 1 but stored from index 0.
                test->sessions[static_cast<size_t>(n - 1)] = s;
            }
            made.push_back(std::move(test));
        }
        return made;
    }();
    // These are non-owning views; the unique_ptrs in tests keep the results alive.
    std::vector<const TTestResult*> counted;
    for (const auto& t : tests) {
        counted.push_back(t.get());
    }
    for (auto _ : state) {
        // A fresh TFirstCloses in each iteration makes every iteration read the first closes as if
        // for the first time.
        TFirstCloses firstCloses;
        benchmark::DoNotOptimize(TDrillPlan::count(counted, firstCloses)[0].decided);
    }
}
BENCHMARK(BM_DrillPlanOverAThousandTests)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
