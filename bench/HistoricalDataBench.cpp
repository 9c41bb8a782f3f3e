// Bar store speed: window loads, whole-file loads, conversion and the window-statistics sweep.
#include "BenchSupport.h"

#include "data/WindowStatistics.h"
#include "domain/DateTime.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

// Built once on first call, so every benchmark in this file shares one temporary data folder and
// its saved bar files.
BenchData& data() {
    static BenchData instance;
    return instance;
}

void BM_LoadWindow60(benchmark::State& state) {
    // Called only so that the bar files exist before loadWindow reads them.
    data();
    THistoricalData window;
    std::int32_t t = stamp2007 + 100000;
    for (auto _ : state) {
        window.loadWindow(TPair(3), TTimeStep(0), t, 60);
        benchmark::DoNotOptimize(window.getItem(59).close);
        // Steps by 7919 minutes modulo 2,000,000 from the first start, so the offset goes 100000,
        // then 107919, then 115838, and wraps back near stamp2007 past the two-millionth minute.
        t = stamp2007 + (t - stamp2007 + 7919) % 2000000; // a different window each time
    }
}
BENCHMARK(BM_LoadWindow60)->Unit(benchmark::kMicrosecond);

void BM_LoadWholeMinuteFile(benchmark::State& state) {
    data();
    THistoricalData s;
    for (auto _ : state) {
        s.load(TPair(3), TTimeStep(0));
        benchmark::DoNotOptimize(s.getCount());
    }
    // Reports the bar count of the last load as a counter beside the time.
    state.counters["bars"] = s.getCount();
}
BENCHMARK(BM_LoadWholeMinuteFile)->Unit(benchmark::kMillisecond);

void BM_ConvertMinuteToFiveMinutes(benchmark::State& state) {
    // Uses the in-memory series, which is empty when BenchData linked external files instead of
    // generating them.
    const THistoricalData& s = data().minuteSeries();
    THistoricalData d;
    for (auto _ : state) {
        s.convertTo(d, stamp2007, TTimeStep(2), stamp2011);
        benchmark::DoNotOptimize(d.getCount());
    }
}
BENCHMARK(BM_ConvertMinuteToFiveMinutes)->Unit(benchmark::kMillisecond);

// One calcBarStatistics per bar of the one-minute series, for the bar period of the argument.
void BM_BarStatisticsSweep(benchmark::State& state) {
    const THistoricalData& s = data().minuteSeries();
    const int period = static_cast<int>(state.range(0));
    for (auto _ : state) {
        float sum = 0;
        for (int j = 0; j < s.getCount(); ++j) {
            sum += s.calcBarStatistics(j, period).standardDeviation;
        }
        benchmark::DoNotOptimize(sum);
    }
}
// Iterations(1) gives one full sweep per period, since each sweep already calls calcBarStatistics
// once per bar.
BENCHMARK(BM_BarStatisticsSweep)
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->Arg(80)
    ->Arg(160)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The same statistics in one pass per period, as the pre-calculation computes them.
void BM_WindowStatisticsSweep(benchmark::State& state) {
    const THistoricalData& s = data().minuteSeries();
    // One buffer holds four columns of n floats each. The columns start at offsets 0, n, 2n and
    // 3n, so n = 1000 gives starts 0, 1000, 2000 and 3000.
    std::vector<float> values(4 * s.items().size());
    const size_t n = s.items().size();
    const TWindowStatisticsColumns columns{values.data(), values.data() + n, values.data() + 2 * n,
                                           values.data() + 3 * n};
    for (auto _ : state) {
        sweepBarStatistics(s, static_cast<int>(state.range(0)), columns);
        benchmark::DoNotOptimize(values.back());
    }
}
BENCHMARK(BM_WindowStatisticsSweep)->Arg(5)->Arg(160)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
