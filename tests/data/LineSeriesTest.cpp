#include "data/LineSeries.h"
#include "data/BarFixture.h"
#include "data/Precalculation.h"
#include "data/ValueList.h"
#include "domain/DateTime.h"
#include "domain/Folders.h"
#include "support/TestSupport.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>

namespace {

const std::int32_t september = dateTimeToMinute(encodeDateTime(2010, 9, 1));

// Four months of minute bars (weekends, Christmas, a two-day gap, scattered missing minutes) with a few bars
// that lack their open.
THistoricalData fixtureMinutes() {
    THistoricalData s = fixtureSeries(TTimeStep(TTimeStep::oneMinute), september, stamp2011, 11);
    for (int k = 0; k < s.getCount(); k += 997) {
        s.items()[static_cast<size_t>(k)].open = missingValue;
    }
    return s;
}

bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

// Every classic line computed from the bars equals, bit for bit, the line rebuilt from the value lists the
// pre-calculation writes: every kind and period of each step, at the very start of the history, across
// weekends and the gap, and at its end.
TEST(LineSeriesTest, ComputedLinesAreTheValueListsLines) {
    FolderSandbox sandbox;
    createDataFolders();
    const TPair pair(TPair::USDJPY);
    std::filesystem::create_directories(getDataHistoricalDataFolder());
    fixtureMinutes().saveToFile(getWritableSourceFileName(pair));
    TPrecalculation({}, TBarGrid{september, stamp2011}).runFirstStart(pair);
    ASSERT_TRUE(isPrecalculated(pair));
    // The value lists as the pre-calculation wrote them before the lines were computed.
    std::vector<TTimeStep> steps;
    for (int q = 0; q < TQuorvaneTimeStep::count; ++q) {
        steps.push_back(TQuorvaneTimeStep(q).getTimeStep());
    }
    exportValueLists(pair, steps, getValueListFolder());

    long compared = 0, withValue = 0;
    for (int q = 0; q < TQuorvaneTimeStep::count; ++q) {
        const TTimeStep step = TQuorvaneTimeStep(q).getTimeStep();
        const std::int32_t minutes = step.getMinute();
        const std::int32_t slots = (stamp2011 - september) / minutes;
        // The first slots, a window over the first weekend and the gap, the middle, the last slots.
        const std::int32_t starts[] = {september, september + (slots / 12) * minutes,
                                       dateTimeToMinute(encodeDateTime(2010, 10, 12)),
                                       september + (slots / 2) * minutes, stamp2011 - 30 * minutes};
        for (std::int32_t start : starts) {
            const std::int32_t aligned = alignTime(start, step);
            for (int line = 0; line <= 9; ++line) {
                for (int p = 0; p < TCalcPeriod::count; ++p) {
                    if ((line == 0) != (p == 0) || (line != 2 && line != 3 && !TCalcPeriod(p).getIsBarPeriod())) {
                        continue; // no such line: close takes no period, day periods only for the extremes
                    }
                    TValueList stored, computed;
                    stored.loadLine(pair, step, line, TCalcPeriod(p), aligned, 60);
                    computed.computeLine(pair, step, line, TCalcPeriod(p), aligned, 60);
                    ASSERT_EQ(computed.getCount(), stored.getCount());
                    for (int i = 0; i < stored.getCount(); ++i) {
                        ++compared;
                        withValue += hasValueF(stored.getItem(i).value) ? 1 : 0;
                        ASSERT_TRUE(sameBits(computed.getItem(i).value, stored.getItem(i).value))
                            << "step " << q << " line " << line << " period " << p << " from " << aligned << " slot "
                            << i << ": " << computed.getItem(i).value << " against " << stored.getItem(i).value;
                        ASSERT_EQ(computed.getItem(i).time, stored.getItem(i).time);
                    }
                }
            }
        }
    }
    // Most of what was compared has a value: the test is not one of missing against missing.
    EXPECT_GT(withValue, compared / 3) << withValue << " of " << compared;
}
