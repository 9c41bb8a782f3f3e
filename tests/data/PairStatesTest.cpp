#include "data/PairStates.h"
#include "data/HistoricalData.h"
#include "data/HistoryOrigin.h"
#include "data/Precalculation.h"
#include "domain/DateTime.h"
#include "domain/Folders.h"
#include "platform/FileIo.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
constexpr int usdjpy = TPair::USDJPY, eurusd = 0;

// Daily bars of `pair` from 2008-12-30 to 2009-01-02, and its marker: the pair is ready, spanning 2008–2009.
void makeReady(TPair pair) {
    THistoricalData daily;
    daily.pair = pair;
    daily.timeStep = TTimeStep(TTimeStep::oneDay);
    const std::int32_t first = dateTimeToMinute(encodeDateTime(2008, 12, 30));
    for (int d = 0; d < 4; ++d) {
        daily.append({first + 1440 * d, 100000, 100100, 99900, 100050});
    }
    daily.saveToFile(getOhlcFileName(pair, daily.timeStep));
    writeTextFile(getFinishedMarkerFileName(pair), "2009/01/02\r\n");
}
} // namespace

// What each pair is, read once; read again only where its files changed, as another process changing them
// (quorvane-data importing while the program runs) is noticed.
TEST(PairStatesTest, EachPairIsReadOnceAndAgainWhenItsFilesChange) {
    FolderSandbox sandbox;
    createDataFolders();
    std::filesystem::create_directories(getDataHistoricalDataFolder());
    makeReady(TPair(usdjpy));
    writeHistoryOrigin(TPair(usdjpy), THistoryOrigin::Demo);

    TPairStates states;
    states.refresh();
    EXPECT_TRUE(states.of(TPair(usdjpy)).ready);
    EXPECT_TRUE(states.of(TPair(usdjpy)).demo());
    ASSERT_TRUE(states.of(TPair(usdjpy)).years.has_value());
    EXPECT_EQ(states.of(TPair(usdjpy)).years->first, 2008);
    EXPECT_EQ(states.of(TPair(usdjpy)).years->last, 2009);
    EXPECT_FALSE(states.of(TPair(eurusd)).ready);
    EXPECT_FALSE(states.of(TPair(eurusd)).years.has_value());
    EXPECT_EQ(states.ready(), std::vector<TPair>{TPair(usdjpy)});
    EXPECT_EQ(states.offered(), TPair(usdjpy));
    EXPECT_FALSE(states.refreshChanged()) << "nothing changed on disk";

    // Another process imports EURUSD and pre-calculates it, and marks USDJPY's history as the user's.
    makeReady(TPair(eurusd));
    writeHistoryOrigin(TPair(usdjpy), THistoryOrigin::Imported);
    EXPECT_FALSE(states.of(TPair(eurusd)).ready) << "kept until asked again";
    EXPECT_TRUE(states.refreshChanged());
    EXPECT_TRUE(states.of(TPair(eurusd)).ready);
    EXPECT_EQ(states.of(TPair(usdjpy)).origin, THistoryOrigin::Imported);
    EXPECT_EQ(states.ready().size(), 2u);
    EXPECT_EQ(states.yearsOf(states.ready())->first, 2008);

    // Its marker removed (a pre-calculation begun again): no longer ready.
    std::filesystem::remove(getFinishedMarkerFileName(TPair(eurusd)));
    EXPECT_TRUE(states.refreshChanged());
    EXPECT_FALSE(states.of(TPair(eurusd)).ready);
    EXPECT_FALSE(states.of(TPair(eurusd)).years.has_value());
}

// A start is refused for a pair not ready and for years its history does not reach, before anything is drawn;
// the years offered are the pair's, or the ready pairs' for the random choice.
TEST(PairStatesTest, AStartIsCheckedAgainstThePairsReadinessAndYears) {
    FolderSandbox sandbox;
    createDataFolders();
    std::filesystem::create_directories(getDataHistoricalDataFolder());
    makeReady(TPair(usdjpy)); // 2008–2009
    TPairStates states;
    states.refresh();
    const struct {
        int pair, first, last;
        TStartRefusal refusal;
    } cases[] = {
        {usdjpy, 0, 0, TStartRefusal::none},
        {usdjpy, 2009, 2012, TStartRefusal::none},
        {usdjpy, 2005, 2008, TStartRefusal::none},
        {usdjpy, 2010, 2012, TStartRefusal::yearsNotHeld},
        {usdjpy, 2001, 2007, TStartRefusal::yearsNotHeld},
        {eurusd, 0, 0, TStartRefusal::notReady},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(states.startRefusal(TPair(c.pair), c.first, c.last), c.refusal) << c.pair << " " << c.first;
    }
    EXPECT_EQ(states.offeredYears(TPair(usdjpy)).first, 2008);
    EXPECT_EQ(states.offeredYears(std::nullopt).last, 2009);
    EXPECT_EQ(states.offeredYears(TPair(eurusd)).first, yearOfStamp(firstHistoryStamp)) << "not known: every year";
}
