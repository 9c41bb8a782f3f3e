/*
 * Builds a seeded synthetic one-minute series and puts bar files into a fresh temporary data
 * folder. BenchData sets XDG_DATA_HOME to that folder before creating the data folders. It then
 * either links external USDJPY bar files or saves the series converted to each step, and its
 * destructor deletes the folder.
 */
#include "BenchSupport.h"

#include "domain/DateTime.h"
#include "domain/Folders.h"

#include <cstdlib>
#include <filesystem>
#include <random>

THistoricalData makeMinuteSeries() {
    THistoricalData s;
    s.pair = TPair(3);
    s.timeStep = TTimeStep(0);
    s.expand(stamp2007, stamp2011);
    std::mt19937 rng(7);
    std::normal_distribution<double> step(0.0, 6.0);
    std::uniform_int_distribution<int> spread(1, 12);
    double price = 119000;
    for (THistoricalRecord& r : s.items()) {
        const int dow = dayOfWeekOfStamp(r.time);
        // With time counted in minutes, a time of 1500 gives 1500 / 60 = 25, and 25 % 24 = 1.
        const int hour = r.time / 60 % 24;
        // Skipped records keep what expand gave them. The random skip draws only when the weekend
        // test fails, so about one minute in 50 is dropped.
        if ((dow == 7 && hour >= 7) || dow == 1 || (dow == 2 && hour < 7) || rng() % 50 == 0) {
            continue;
        }
        // Price is left unchanged over skipped minutes, so each bar opens at the previous bar's
        // close.
        const auto open = static_cast<std::int32_t>(price);
        price += step(rng);
        const auto close = static_cast<std::int32_t>(price);
        r.open = open;
        r.close = close;
        r.high = std::max(open, close) + spread(rng);
        r.low = std::min(open, close) - spread(rng);
    }
    return s;
}

BenchData::BenchData() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-bench-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    ::setenv("XDG_DATA_HOME", root_.c_str(), 1);
    createDataFolders();
    // A pre-calculated pair of another data folder (bench/years: twenty years of imported history) in
    // place of the generated one: its USDJPY bar files are linked in.
    if (const char* ohlc = std::getenv("QUORVANE_BENCH_OHLC")) {
        for (const auto& entry : std::filesystem::directory_iterator(ohlc)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("USDJPY_", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".hst") {
                std::filesystem::create_symlink(std::filesystem::absolute(entry.path()), getOhlcFolder() + name);
            }
        }
        // Leaves series_ empty, so minuteSeries() returns an empty series in this case.
        return;
    }
    series_ = makeMinuteSeries();
    for (int q = 0; q < TQuorvaneTimeStep::count; ++q) {
        THistoricalData converted;
        series_.convertTo(converted, stamp2007, TQuorvaneTimeStep(q).getTimeStep(), stamp2011);
        converted.save();
    }
}

BenchData::~BenchData() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}
