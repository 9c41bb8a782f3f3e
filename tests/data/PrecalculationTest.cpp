#include "data/Precalculation.h"
#include "data/BarFixture.h"
#include "data/ValueList.h"
#include "domain/DateTime.h"
#include "domain/Folders.h"
#include "platform/DiskSpace.h"
#include "platform/FileIo.h"
#include "support/TestSupport.h"

#include <bit>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <variant>

namespace {

constexpr std::int32_t M = missingValue;

// ---- The plain reference: the statistics of each bar on their own (calcBarStatistics, which walks back over
// the N most recent bars with prices), and the day extremes walked back day by day. ----

// close − the extreme of the D days with prices before the bar's day (never the day itself).
std::pair<float, float> referenceDay(const THistoricalData& days, const THistoricalRecord& bar, int D) {
    const std::int32_t k = (dateStampOf(bar.time) - days.getFirstTime()) / 1440;
    if (isMissing(bar.close) || k < 0 || k >= days.getCount() || isMissing(days.getItem(k).open)) {
        return {missingValueF, missingValueF};
    }
    std::int32_t highest = -10000000, lowest = 10000000;
    int counted = 0;
    for (int i = k - 1; i >= 0 && counted < D; --i) {
        if (hasValue(days.getItem(i).high)) {
            highest = std::max(highest, days.getItem(i).high);
            lowest = std::min(lowest, days.getItem(i).low);
            ++counted;
        }
    }
    if (counted < D) {
        return {missingValueF, missingValueF};
    }
    return {static_cast<float>(bar.close - highest), static_cast<float>(bar.close - lowest)};
}

std::vector<float> readList(const THistoricalData& series, int kind, int period) {
    TValueList list;
    list.loadFromFile(getValueListFileName(series.pair, series.timeStep, TCalcValueType(kind), TCalcPeriod(period)),
                      series.getFirstTime(), series.getLastTime() + series.timeStep.getMinute());
    EXPECT_EQ(list.getCount(), series.getCount());
    std::vector<float> values;
    for (int i = 0; i < list.getCount(); ++i) {
        values.push_back(list.getItem(i).value);
    }
    return values;
}

std::int64_t ulpsApart(float a, float b) {
    return std::llabs(static_cast<std::int64_t>(std::bit_cast<std::int32_t>(a)) - std::bit_cast<std::int32_t>(b));
}

// Compares every list of the series with the reference; returns how many values of kind 3 and 4 are one
// unit in the last place apart (never more).
int expectListsEqualReference(const THistoricalData& series, const THistoricalData& days) {
    int oneUlp = 0;
    const std::vector<float> close = readList(series, 0, 0), range = readList(series, 1, 0),
                             body = readList(series, 2, 0);
    for (int j = 0; j < series.getCount(); ++j) {
        const THistoricalRecord& b = series.getItem(j);
        const bool valid = b.getIsValid();
        EXPECT_EQ(std::bit_cast<std::int32_t>(close[j]),
                  std::bit_cast<std::int32_t>(valid ? static_cast<float>(b.close) : missingValueF));
        EXPECT_EQ(range[j], valid ? static_cast<float>(b.high - b.low) : missingValueF);
        EXPECT_EQ(body[j], valid ? static_cast<float>(b.close - b.open) : missingValueF);
    }
    for (int q = 0; q < 6; ++q) {
        const int N = TCalcPeriod(q).getPeriodValue();
        const auto sd = readList(series, 3, q), toMean = readList(series, 4, q), toHigh = readList(series, 5, q),
                   toLow = readList(series, 6, q);
        for (int j = 0; j < series.getCount(); ++j) {
            const TBarStatistics r = series.calcBarStatistics(j, N);
            EXPECT_EQ(std::bit_cast<std::int32_t>(toHigh[j]), std::bit_cast<std::int32_t>(r.closeMinusHighest)) << j;
            EXPECT_EQ(std::bit_cast<std::int32_t>(toLow[j]), std::bit_cast<std::int32_t>(r.closeMinusLowest)) << j;
            for (auto [got, want] : {std::pair{sd[j], r.standardDeviation}, std::pair{toMean[j], r.closeMinusMean}}) {
                const std::int64_t apart = ulpsApart(got, want);
                EXPECT_LE(apart, 1) << "bar " << j << " period " << N << ": " << got << " vs " << want;
                oneUlp += apart == 1 ? 1 : 0;
            }
        }
    }
    for (int q = 6; q < 16; ++q) {
        const auto toHigh = readList(series, 5, q), toLow = readList(series, 6, q);
        for (int j = 0; j < series.getCount(); ++j) {
            const auto [high, low] = referenceDay(days, series.getItem(j), TCalcPeriod(q).getPeriodValue());
            EXPECT_EQ(std::bit_cast<std::int32_t>(toHigh[j]), std::bit_cast<std::int32_t>(high)) << j << " q" << q;
            EXPECT_EQ(std::bit_cast<std::int32_t>(toLow[j]), std::bit_cast<std::int32_t>(low)) << j << " q" << q;
            if (j > 0 && dateStampOf(series.getItem(j).time) == dateStampOf(series.getItem(j - 1).time) &&
                series.getItem(j).close == series.getItem(j - 1).close) {
                EXPECT_EQ(std::bit_cast<std::int32_t>(toHigh[j]), std::bit_cast<std::int32_t>(toHigh[j - 1]));
            }
        }
    }
    return oneUlp;
}

class PrecalculationTest : public ::testing::Test {
protected:
    void SetUp() override { createDataFolders(); }
    void TearDown() override { setFreeDiskSource({}); }
    FolderSandbox sandbox;
};

} // namespace

TEST_F(PrecalculationTest, ValueListsEqualThePlainReference) {
    // Minute bars of the first three weeks of 2007 (New Year, weekends, a two-day gap), with their days.
    const THistoricalData minutes = fixtureSeries(TTimeStep(0), stamp2007, stamp2007 + 21 * 1440, 1);
    THistoricalData minuteDays;
    minutes.convertTo(minuteDays, stamp2007, TTimeStep(9), stamp2007 + 21 * 1440);
    // Daily bars of all four years, for the long bar and day periods.
    const THistoricalData days = fixtureSeries(TTimeStep(9), stamp2007, stamp2011, 2);
    int oneUlp = 0;
    using Case = std::pair<const THistoricalData*, const THistoricalData*>;
    for (const auto& [series, daySeries] : {Case{&minutes, &minuteDays}, Case{&days, &days}}) {
        TBackgroundWriter writer;
        buildValueLists(*series, *daySeries, writer);
        writer.finish();
        oneUlp += expectListsEqualReference(*series, *daySeries);
    }
    std::cout << "values of kinds 3 and 4 one unit in the last place apart: " << oneUlp << '\n';
    const auto files = std::distance(std::filesystem::directory_iterator(getValueListFolder()), {});
    EXPECT_EQ(files, 2 * 47);
}

namespace {

// A source history of one month of minute bars, and an engine on the grid of December 2010.
const std::int32_t december = dateTimeToMinute(encodeDateTime(2010, 12, 1));

void writeSource(TPair pair) {
    std::filesystem::create_directories(getDataHistoricalDataFolder());
    THistoricalData s = fixtureSeries(TTimeStep(0), december - 1440, stamp2011, 3);
    s.pair = pair;
    s.saveToFile(getWritableSourceFileName(pair));
}

// A source that lies on the grid exactly, with bars that lack one price (wholly missing once converted).
void writeSourceOnTheGrid(TPair pair) {
    std::filesystem::create_directories(getDataHistoricalDataFolder());
    THistoricalData s = fixtureSeries(TTimeStep(0), december, stamp2011, 4);
    s.pair = pair;
    for (int k = 0; k < s.getCount(); k += 997) {
        s.items()[static_cast<size_t>(k)].open = M;
    }
    s.saveToFile(getWritableSourceFileName(pair));
}

using Event = std::variant<std::string, double>;

struct Recorder {
    std::vector<Event> events;
    std::function<void(const std::string&)> onStatus;
    std::function<bool()> cancelled;
    TPrecalculationProgress callbacks() {
        return {[this](const std::string& s) {
                    events.emplace_back(s);
                    if (onStatus) {
                        onStatus(s);
                    }
                },
                [this](double p) { events.emplace_back(p); },
                cancelled,
                {}};
    }
};

} // namespace

TEST_F(PrecalculationTest, AllPairsRunSkipsFinishedPairsAndWritesEveryFile) {
    for (int p = 0; p < TPair::count; ++p) {
        if (p != 0 && p != 3) {
            writeTextFile(getFinishedMarkerFileName(TPair(p)), "2010/05/03\r\n");
        }
    }
    writeSourceOnTheGrid(TPair(0));
    writeSource(TPair(3));
    Recorder recorder;
    TPrecalculation(recorder.callbacks(), TBarGrid{december, stamp2011}).runAllPairs();
    // The progress grows over the two pairs run, each taking half of the bar.
    const std::vector<Event> expected = {std::string("EURUSD のデータを展開しています"), 0.0,  45.0,
                                         std::string("USDJPY のデータを展開しています"), 50.0, 95.0};
    EXPECT_EQ(recorder.events, expected);
    EXPECT_TRUE(getIsAllPairsFinished());
    EXPECT_EQ(readFileBytes(getFinishedMarkerFileName(TPair(3))), formatDate(nowDateTime()) + "\r\n");
    // Six bar files a pair, and nothing else: the lines are computed from them as a chart is drawn.
    EXPECT_FALSE(std::filesystem::exists(getValueListFolder()));
    for (int pair : {0, 3}) {
        for (int q = 0; q < TQuorvaneTimeStep::count; ++q) {
            THistoricalData bars;
            bars.load(TPair(pair), TQuorvaneTimeStep(q).getTimeStep());
            EXPECT_EQ(bars.getFirstTime(), december);
            EXPECT_EQ(bars.getLastTime() + bars.timeStep.getMinute(), stamp2011);
        }
    }
    // Every bar file equals what expand and convertTo make of the source, straight from the minutes.
    for (int pair : {0, 3}) {
        THistoricalData source;
        source.loadFromFile(getSourceFileName(TPair(pair)));
        source.expand(december, stamp2011);
        for (int q = 0; q < TQuorvaneTimeStep::count; ++q) {
            THistoricalData expectedBars;
            source.convertTo(expectedBars, december, TQuorvaneTimeStep(q).getTimeStep(), stamp2011);
            const TFileBytes bytes = expectedBars.toFileBytes();
            EXPECT_EQ(readFileBytes(getOhlcFileName(TPair(pair), expectedBars.timeStep)),
                      std::string(bytes.begin(), bytes.end()))
                << pair << " " << q;
        }
    }
}

// A run of several pairs asked to stop ends after the pair in progress: that pair is whole and marked, the
// next has no marker and no file, and nothing temporary is left.
TEST_F(PrecalculationTest, AStoppedRunEndsAfterThePairInProgress) {
    writeSourceOnTheGrid(TPair(0));
    writeSource(TPair(3));
    Recorder recorder;
    bool stop = false;
    recorder.onStatus = [&stop](const std::string& status) { stop = stop || status.find("EURUSD") == 0; };
    recorder.cancelled = [&stop] { return stop; };
    EXPECT_THROW(TPrecalculation(recorder.callbacks(), TBarGrid{december, stamp2011}).runAllPairs({TPair(0), TPair(3)}),
                 PrecalculationCancelled);
    EXPECT_TRUE(isPrecalculated(TPair(0)));
    EXPECT_FALSE(isPrecalculated(TPair(3)));
    for (const auto& entry : std::filesystem::directory_iterator(getOhlcFolder())) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find("USDJPY"), std::string::npos) << name;
        EXPECT_FALSE(isTemporaryFileName(name)) << name;
    }
}

TEST_F(PrecalculationTest, UsdJpyOnlyRunAndAnInterruptedRun) {
    writeSource(TPair(3));
    Recorder recorder;
    // Cut once the bar files are queued, before the marker.
    Recorder cut;
    TPrecalculationProgress callbacks = cut.callbacks();
    callbacks.setProgress = [](double p) {
        if (p >= 90) {
            throw std::runtime_error("power cut");
        }
    };
    EXPECT_THROW(TPrecalculation(callbacks, TBarGrid{december, stamp2011}).runFirstStart(TPair(TPair::USDJPY)),
                 PrecalculationError);
    EXPECT_FALSE(isPrecalculated(TPair(3)));

    // What a killed run leaves behind goes at the next run (an earlier version's value lists included);
    // other pairs' files stay.
    writeTextFile(getValueListFolder() + "3_0_4_2.vll.tmp-4242", "partial");
    writeTextFile(getOhlcFolder() + "USDJPY_1分間.hst.tmp-4242", "partial");
    writeTextFile(getValueListFolder() + "13_0_0.vll.tmp-4242", "another pair's");
    Recorder again;
    TPrecalculation(again.callbacks(), TBarGrid{december, stamp2011}).runFirstStart(TPair(TPair::USDJPY));
    EXPECT_FALSE(std::filesystem::exists(getValueListFolder() + "3_0_4_2.vll.tmp-4242"));
    EXPECT_FALSE(std::filesystem::exists(getOhlcFolder() + "USDJPY_1分間.hst.tmp-4242"));
    EXPECT_TRUE(std::filesystem::exists(getValueListFolder() + "13_0_0.vll.tmp-4242"));
    const std::vector<Event> expected = {std::string("USDJPY のデータを展開しています"), 30.0, 90.0};
    EXPECT_EQ(again.events, expected);
    EXPECT_TRUE(isPrecalculated(TPair(3)));

    Recorder finished;
    TPrecalculation(finished.callbacks(), TBarGrid{december, stamp2011}).runFirstStart(TPair(TPair::USDJPY));
    EXPECT_TRUE(finished.events.empty());
}

TEST_F(PrecalculationTest, AMissingSourceNamesPairAndFileAndLeavesNoMarker) {
    writeSource(TPair(0));
    try {
        TPrecalculation({}, TBarGrid{december, stamp2011}).runAllPairs({TPair(0), TPair(1)});
        FAIL() << "no error";
    } catch (const PrecalculationError& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.rfind("GBPUSD: ", 0), 0u) << message;
        EXPECT_NE(message.find(getSourceFileName(TPair(1))), std::string::npos) << message;
    }
    EXPECT_TRUE(isPrecalculated(TPair(0)));
    EXPECT_FALSE(isPrecalculated(TPair(1)));
}

TEST_F(PrecalculationTest, ASourceOfAnotherPairIsRefusedBeforeAnythingIsWritten) {
    writeSource(TPair(0));
    std::filesystem::rename(getSourceFileName(TPair(0)), getSourceFileName(TPair(1))); // EURUSD inside GBPUSD.hst
    try {
        TPrecalculation({}, TBarGrid{december, stamp2011}).runAllPairs({TPair(1)});
        FAIL() << "no error";
    } catch (const PrecalculationError& e) {
        EXPECT_NE(std::string(e.what()).find("EURUSD, not GBPUSD"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(isPrecalculated(TPair(1)));
    EXPECT_TRUE(std::filesystem::is_empty(getOhlcFolder()));
}

TEST_F(PrecalculationTest, AnUnwritableDataFolderIsAnErrorWithoutMarker) {
    writeSource(TPair(3));
    std::filesystem::remove_all(getOhlcFolder());
    writeTextFile(getOhlcFolder().substr(0, getOhlcFolder().size() - 1), "a file, not a folder");
    EXPECT_THROW(TPrecalculation({}, TBarGrid{december, stamp2011}).runFirstStart(TPair(TPair::USDJPY)),
                 PrecalculationError);
    EXPECT_FALSE(isPrecalculated(TPair(3)));
}

TEST_F(PrecalculationTest, TheWriterKeepsTheLastBytesQueuedForAFile) {
    // Two threads write; a file queued again while its first bytes are being written must end up with
    // the later bytes, and the two writes must not share a temporary file.
    const std::string file = getOhlcFolder() + "twice.bin";
    TBackgroundWriter writer;
    for (int round = 0; round < 20; ++round) {
        writer.write(file, TFileBytes(4 << 20, 'a'));
        writer.write(file, TFileBytes(1, 'b'));
    }
    writer.finish();
    EXPECT_EQ(readFileBytes(file), "b");
    for (const auto& entry : std::filesystem::directory_iterator(getOhlcFolder())) {
        EXPECT_FALSE(isTemporaryFileName(entry.path().filename().string())) << entry.path();
    }
}

TEST_F(PrecalculationTest, TheWriterPutsFilesInPlaceOnlyWhenTheWholeBatchIsWritten) {
    // Files go in place at finish(); after a failed write, none of the batch replaces an older file and
    // no temporary file stays behind.
    const std::string kept = getValueListFolder() + "kept.bin";
    const std::string fresh = getValueListFolder() + "fresh.bin";
    writeTextFile(kept, "old");
    {
        TBackgroundWriter writer;
        writer.write(kept, TFileBytes(3, 'n'));
        writer.write(getValueListFolder() + "no such folder/x.bin", TFileBytes(1, 'x'));
        try {
            writer.write(fresh, TFileBytes(1, 'f'));
        } catch (const FileError&) {
            // The failed write may already have been seen.
        }
        EXPECT_THROW(writer.finish(), FileError);
        EXPECT_THROW(writer.write(fresh, TFileBytes(1, 'f')), FileError);
    }
    EXPECT_EQ(readFileBytes(kept), "old");
    EXPECT_FALSE(std::filesystem::exists(fresh));
    for (const auto& entry : std::filesystem::directory_iterator(getOhlcFolder())) {
        EXPECT_FALSE(isTemporaryFileName(entry.path().filename().string())) << entry.path();
    }
    // A writer destroyed without finish() still puts what it wrote in place.
    {
        TBackgroundWriter writer;
        writer.write(kept, TFileBytes(3, 'n'));
    }
    EXPECT_EQ(readFileBytes(kept), "nnn");
}

// A run checks, before it writes anything, the space the results of the pairs it would compute take (41 MiB
// each) on the data folder's disk: the pairs named, or all, less those finished unless forced. Past the check,
// these runs fail for want of history, which shows that the check let them through.
TEST_F(PrecalculationTest, ARunChecksTheSpaceItsPairsNeedBeforeWritingAnything) {
    std::string askedFor;
    std::uint64_t freeMebibytes = 0;
    setFreeDiskSource([&](const std::string& path) -> std::optional<std::uint64_t> {
        askedFor = path;
        return freeMebibytes << 20;
    });
    const auto neededBy = [&](const std::function<void(TPrecalculation&)>& run, std::uint64_t free) {
        freeMebibytes = free;
        TPrecalculation engine;
        try {
            run(engine);
        } catch (const PrecalculationNoSpace& e) {
            return e.mebibytes;
        } catch (const PrecalculationError&) {
            return std::int64_t{0};
        }
        ADD_FAILURE() << "the run neither stopped for space nor failed for want of history";
        return std::int64_t{-1};
    };
    const auto all = [](TPrecalculation& e) { e.runAllPairs(); };
    EXPECT_EQ(neededBy(all, 656), 656); // every pair to do: 16 × 41 MiB, and more than that free
    EXPECT_EQ(neededBy(all, 657), 0);
    EXPECT_EQ(askedFor, getDataFolder());
    for (int p = 1; p < TPair::count; ++p) {
        writeTextFile(getFinishedMarkerFileName(TPair(p)), "2010/05/03\r\n");
    }
    const auto named = [](TPrecalculation& e) { e.runAllPairs({TPair(0), TPair(1), TPair(2)}); };
    const auto forced = [](TPrecalculation& e) { e.runAllPairs({TPair(0), TPair(1), TPair(2)}, true); };
    const auto first = [](TPrecalculation& e) { e.runFirstStart(TPair(0)); };
    const struct {
        std::function<void(TPrecalculation&)> run;
        std::uint64_t free;
        std::int64_t needed;
    } cases[] = {{all, 41, 41},    {all, 42, 0},    {named, 41, 41}, {forced, 122, 123},
                 {forced, 124, 0}, {first, 41, 41}, {first, 42, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(neededBy(c.run, c.free), c.needed) << c.free;
    }
    EXPECT_FALSE(std::filesystem::exists(getOhlcFileName(TPair(0), TTimeStep(TTimeStep::oneDay))));
    setFreeDiskSource([](const std::string&) { return std::optional<std::uint64_t>(); }); // unreadable: no space
    EXPECT_EQ(neededBy(first, 0), 41);
}

TEST_F(PrecalculationTest, TheFirstStartTakesUsdJpyOrElseTheFirstPairWithHistory) {
    EXPECT_EQ(firstStartPair().getSerial(), TPair::USDJPY); // no history at all: the offer of the demo comes first
    writeSource(TPair(12));
    writeSource(TPair(8));
    EXPECT_EQ(firstStartPair().getSerial(), 8);
    writeSource(TPair(TPair::USDJPY));
    EXPECT_EQ(firstStartPair().getSerial(), TPair::USDJPY);
}

// A pair's bar files span its own history, from the first month with a bar to the end of the last: here
// 2012-03-15 to 2014-05-10 (between them a year with no bar), so March 2012 up to June 2014.
TEST_F(PrecalculationTest, EachPairsBarFilesSpanTheMonthsOfItsOwnHistory) {
    THistoricalData source;
    source.pair = TPair(TPair::USDJPY);
    source.timeStep = TTimeStep(TTimeStep::oneMinute);
    const std::int32_t first = dateTimeToMinute(encodeDateTime(2012, 3, 15, 10, 7));
    const std::int32_t last = dateTimeToMinute(encodeDateTime(2014, 5, 10, 23, 59));
    for (std::int32_t t : {first, first + 1, last - 1, last}) {
        source.append({t, 80000, 80100, 80050, 80070});
    }
    source.expand(first, last + 1);
    std::filesystem::create_directories(std::filesystem::path(getWritableSourceFileName(source.pair)).parent_path());
    source.saveToFile(getWritableSourceFileName(TPair(TPair::USDJPY)));
    TPrecalculation().runFirstStart(TPair(TPair::USDJPY));
    ASSERT_TRUE(isPrecalculated(TPair(TPair::USDJPY)));
    const std::int32_t gridStart = dateTimeToMinute(encodeDateTime(2012, 3, 1));
    const std::int32_t gridEnd = dateTimeToMinute(encodeDateTime(2014, 6, 1));
    for (int q = 0; q < TQuorvaneTimeStep::count; ++q) {
        const TTimeStep step = TQuorvaneTimeStep(q).getTimeStep();
        const TBarFile bars(getOhlcFileName(TPair(TPair::USDJPY), step));
        EXPECT_EQ(bars.firstTime(), gridStart) << q;
        EXPECT_EQ(bars.lastTime(), gridEnd - step.getMinute()) << q;
        EXPECT_EQ(bars.barAt(alignTime(last, step)).close, 80070) << q;
    }
    // A history without a single priced bar has no grid.
    THistoricalData empty;
    empty.pair = source.pair;
    empty.append({first, M, M, M, M});
    EXPECT_THROW(barGridOf(empty), FileError);
}

// A source stored as its minute file would be written is copied and read once; any other storing of the same
// history goes the whole way. Both give the very same six files: here the same bars stored on their month's
// grid, and with a wholly missing minute before it (cut off by the grid); then with a bar lacking one price,
// which is written wholly missing, early in the month and late in it (the pass reads the halves side by side).
TEST_F(PrecalculationTest, ASourceStoredAsItsMinuteFileGivesTheFilesTheWholeWayGives) {
    const TPair pair(TPair::USDJPY);
    const std::int32_t start = dateTimeToMinute(encodeDateTime(2012, 3, 1));
    const std::int32_t end = dateTimeToMinute(encodeDateTime(2012, 4, 1));
    const auto storeAndRun = [&](std::int32_t from, std::optional<std::int32_t> partial) {
        THistoricalData source;
        source.pair = pair;
        source.timeStep = TTimeStep(TTimeStep::oneMinute);
        for (std::int32_t t = from; t < end; ++t) {
            const std::int32_t p = 80000 + (t % 97) * 3 - (t % 13) * 7;
            const bool gap = t < start || (t - start) % 1440 > 1300; // the grid's edge, and each night
            source.append(gap ? THistoricalRecord{t, M, M, M, M} : THistoricalRecord{t, p - 20, p + 30, p, p + 5});
        }
        if (partial) {
            source.getItem(*partial - from).high = M;
        }
        std::filesystem::create_directories(std::filesystem::path(getWritableSourceFileName(pair)).parent_path());
        source.saveToFile(getWritableSourceFileName(pair));
        TPrecalculation().runAllPairs({pair}, true);
        std::vector<std::string> files;
        for (int q = 0; q < TQuorvaneTimeStep::count; ++q) {
            files.push_back(readFileBytes(getOhlcFileName(pair, TQuorvaneTimeStep(q).getTimeStep())));
        }
        return files;
    };
    const std::int32_t early = start + 5000, late = end - 5000;
    for (const std::optional<std::int32_t> partial :
         {std::optional<std::int32_t>(), std::optional(early), std::optional(late)}) {
        const std::vector<std::string> copied = storeAndRun(start, partial);
        const std::vector<std::string> whole = storeAndRun(start - 1, partial);
        ASSERT_EQ(copied.size(), whole.size());
        for (size_t q = 0; q < copied.size(); ++q) {
            EXPECT_TRUE(copied[q] == whole[q]) << q << " partial bar at " << partial.value_or(0);
        }
    }
    const TBarFile minutes(getOhlcFileName(pair, TTimeStep(TTimeStep::oneMinute)));
    EXPECT_EQ(minutes.firstTime(), start);
    EXPECT_EQ(minutes.barAt(late).open, M);
    EXPECT_NE(minutes.barAt(late + 1).open, M);
}
