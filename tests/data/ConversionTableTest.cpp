#include "data/ConversionTable.h"
#include "data/PairList.h"
#include "domain/DateTime.h"
#include "domain/Folders.h"
#include "domain/Missing.h"
#include "platform/FileIo.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

std::vector<TPairRecord> standardPairs() {
    std::vector<TPairRecord> records;
    for (int i = 0; i < TPair::count; ++i) {
        bool yen = TPair(i).getQuoteCurrency() == "JPY";
        records.push_back({i, TPair(i).getToString(), yen ? "0.000" : "0.00000", yen ? 0.001 : 0.00001, 0, 10});
    }
    return records;
}

class ConversionTableTest : public ::testing::Test {
protected:
    // A table that prices with the fixture's pair information.
    TConversionTable priced(TConversionTable table) const {
        table.setPairs(&pairs);
        return table;
    }

    FolderSandbox sandbox;
    TPairList pairs{standardPairs()};
};

constexpr std::int32_t day1 = stamp2007 + 1440; // 2007-01-02

// Three consecutive days; the EURJPY rate missing on the first and the third.
const std::string threeDays = std::to_string(day1) + ",119000,-999999,230000,97000,93000,84000\r\n" +
                              std::to_string(day1 + 1440) + ",119500,112345,231000,97500,93500,84500\r\n" +
                              std::to_string(day1 + 2880) + ",120000,-999999,232000,98000,94000,85000\r\n";

} // namespace

TEST_F(ConversionTableTest, YenQuotedPairsNeedNoRateAndAMissingRateIsAnError) {
    const TConversionTable empty = priced(TConversionTable());
    EXPECT_EQ(empty.getCount(), 0);
    for (int p : {3, 6, 8, 9, 13, 15}) {
        EXPECT_EQ(empty.getConversionRate(TPair(p), day1, 100.0), 1.0);
        EXPECT_TRUE(empty.hasRatesFor(TPair(p)));
    }
    // Zero yen would make every answer of the pair even without a word: an error naming the file instead.
    const TConversionTable noDollarNorEuro(
        std::vector<TConversionTableRecord>{{day1, {missingValue, missingValue, 230000, 97000, 93000, 84000}}});
    for (const TConversionTable* table : {&empty, &noDollarNorEuro}) {
        EXPECT_FALSE(table->hasRatesFor(TPair(0)));
        try {
            table->getConversionRate(TPair(0), day1, 1.5);
            ADD_FAILURE() << "a rate of nothing";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("conversionrate.txt"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("USDJPY or EURJPY"), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(noDollarNorEuro.hasRatesFor(TPair(4))); // EURGBP through GBPJPY
}

// A day without a rate takes the nearest earlier one within a week, across the turn of a year too; none
// further back, none before the table and none a week past its end.
TEST_F(ConversionTableTest, RatesAndTheirFallbacks) {
    const std::int32_t dec30 = dateTimeToMinute(encodeDateTime(2009, 12, 30));
    const std::int32_t day = minutesPerDay;
    // USDJPY on 30 and 31 December and 4 January; the table runs on without rates to 14 January.
    std::string text;
    for (int d = 0; d < 16; ++d) {
        const std::string usdjpy = d == 0 ? "90000" : d == 1 ? "91000" : d == 5 ? "92000" : "-999999";
        text += std::to_string(dec30 + d * day) + "," + usdjpy + ",-999999,-999999,-999999,-999999,-999999\r\n";
    }
    writeTextFile(getConversionRateFileName(), text);
    const TConversionTable table = priced(TConversionTable());
    const struct {
        std::int32_t time;
        std::int32_t rate;
    } rows[] = {
        {dec30 + day + 720, 91000},       // a day with a rate
        {dec30 + 2 * day, 91000},         // New Year's Day: the day before, in the year before
        {dec30 + 5 * day - 1, 91000},     // 3 January 23:59: four days back
        {dec30 + 5 * day, 92000},         // 4 January 00:00: its own day
        {dec30 + 12 * day + 1439, 92000}, // seven days after the last rate
        {dec30 + 13 * day, 0},            // eight days: none
        {dec30 + 20 * day, 0},            // past the table's end by more than a week
        {dec30 - 1, 0},                   // before the table
    };
    for (const auto& row : rows) {
        EXPECT_EQ(table.getRateValue(TPair(TPair::USDJPY), row.time), row.rate) << row.time;
        EXPECT_EQ(table.hasRateAt(TPair(0), row.time), row.rate != 0) << row.time; // EURUSD
    }
    EXPECT_TRUE(table.hasRatesFor(TPair(0)));
    EXPECT_THROW(table.getConversionRate(TPair(0), dec30 + 13 * day, 1.4), std::runtime_error);
}

// A profit is in the pair's quote currency: it is priced with the quote currency's yen cross, or where
// there is none (CAD) with the base currency's cross divided by the exit price.
TEST_F(ConversionTableTest, ProfitsArePricedInTheQuoteCurrency) {
    writeTextFile(getConversionRateFileName(), threeDays);
    const TConversionTable table = priced(TConversionTable());
    const struct {
        int pair;
        double exitPrice;
        double rate;
    } cases[] = {
        {0, 1.46, 119.0},         // EURUSD: dollars, USDJPY (not EURJPY)
        {14, 0.70, 119.0},        // NZDUSD: USDJPY (not NZDJPY)
        {7, 2.00, 97.0},          // GBPCHF: francs, CHFJPY
        {4, 0.74, 230.0},         // EURGBP: pounds, GBPJPY
        {10, 1.19, 119.0 / 1.19}, // USDCAD: no CADJPY, so USDJPY / USDCAD
        {2, 1.10, 97.0},          // USDCHF: CHFJPY
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(table.getConversionRate(TPair(c.pair), day1, c.exitPrice), c.rate) << c.pair;
    }
    // EURCAD on a day without EURJPY takes the EURJPY rate of the day before; with none before, none.
    EXPECT_DOUBLE_EQ(table.getConversionRate(TPair(11), day1 + 2880, 1.5), 112.345 / 1.5);
    EXPECT_FALSE(table.hasRateAt(TPair(11), day1));
    EXPECT_THROW(table.getConversionRate(TPair(11), day1, 1.5), std::runtime_error);
}

// A test on imported history is never priced by the demo's rates: the demo's columns are gone from the
// table it is given, and a pair that only they could price has no rates there.
TEST_F(ConversionTableTest, TheDemosRatesNeverPriceImportedHistory) {
    writeTextFile(getConversionRateFileName(), threeDays);
    TConversionTable table = priced(TConversionTable());
    EXPECT_EQ(table.forImportedHistory(), &table);
    table.markDemoColumns([](TPair cross) { return cross.getToString() != "CHFJPY"; });
    const TConversionTable* real = table.forImportedHistory();
    ASSERT_NE(real, &table);
    EXPECT_TRUE(table.hasRatesFor(TPair(0)));
    EXPECT_FALSE(real->hasRatesFor(TPair(0)));
    EXPECT_TRUE(real->hasRatesFor(TPair(7))); // GBPCHF through its real CHFJPY
    EXPECT_DOUBLE_EQ(real->getConversionRate(TPair(7), day1, 2.0), 97.0);
}

TEST_F(ConversionTableTest, MalformedLinesNameFileAndLine) {
    writeTextFile(getConversionRateFileName(), threeDays + "123,4,5\r\n");
    try {
        TConversionTable table;
        FAIL() << "accepted";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("conversionrate.txt\" line 4"), std::string::npos) << e.what();
    }
    writeTextFile(getConversionRateFileName(), "1,2,3,4,5,6,seven\r\n");
    EXPECT_THROW(TConversionTable{}, FileError);
}
