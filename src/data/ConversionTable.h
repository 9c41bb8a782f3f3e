#pragma once
// Daily yen rates of the six yen crosses (etc/conversionrate.txt), to turn a price move of any pair
// into yen.
#include "data/PairList.h"
#include "domain/Pair.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct TConversionTableRecord {
    std::int32_t day = 0; // minute stamp of the day's midnight
    std::array<std::int32_t, 6> rates{};
};

class TConversionTable {
public:
    static constexpr int crossCount = 6;
    // The crosses in column order: USDJPY, EURJPY, GBPJPY, CHFJPY, AUDJPY, NZDJPY.
    static constexpr std::array<int, crossCount> crosses = {3, 6, 8, 9, 13, 15};

    // Loads conversionrate.txt of the program folder when it exists; an absent file leaves it empty.
    TConversionTable();
    // Loads the given file. Throws FileError naming the file and line for a malformed line.
    explicit TConversionTable(const std::string& fileName);
    explicit TConversionTable(std::vector<TConversionTableRecord> records) : items_(std::move(records)) {
        findColumns();
    }

    int getCount() const { return static_cast<int>(items_.size()); }
    const TConversionTableRecord& getItem(int i) const { return items_.at(static_cast<size_t>(i)); }

    // A rate is taken from the day of the time, else from the nearest earlier day within this many days.
    static constexpr std::int32_t maxRateAgeDays = 7;

    // Yen for one unit of the pair's quote currency at `time`, what a profit (in the quote currency) is
    // multiplied by: 1 for a pair quoted in yen; the quote currency's yen cross where the table holds it
    // (USDJPY for EURUSD); else the base currency's yen cross divided by the pair's `exitPrice` (EURJPY /
    // EURCAD for EURCAD, the same figure for consistent rates). Throws std::runtime_error naming the file
    // when neither cross has a rate within maxRateAgeDays of the time.
    double getConversionRate(TPair pair, std::int32_t time, double exitPrice) const;
    // A price move of the pair can be turned into yen on some day: it is quoted in yen, or the table holds
    // at least one rate of its quote or its base currency's yen cross.
    bool hasRatesFor(TPair pair) const;
    // A price move of the pair at `time` can be turned into yen (getConversionRate does not throw).
    bool hasRateAt(TPair pair, std::int32_t time) const;
    // The rates a test taken on imported history is priced with: this table without the columns made from
    // the demo history (set by markDemoColumns), whose prices no market made.
    const TConversionTable* forImportedHistory() const { return real_ ? real_.get() : this; }
    // The rates a test taken on the demo history is priced with: this table, but over the days the kept demo
    // rates span (setKeptDemoRates), each column of a cross no longer the demo's holds its demo rates.
    const TConversionTable* forDemoHistory() const { return demo_ ? demo_.get() : this; }
    // The rates a test of unknown origin (taken before origins were recorded) is priced with: this table, and
    // on the days and crosses it has no rate for, the kept demo rates (setKeptDemoRates).
    const TConversionTable* forUnknownHistory() const { return unknown_ ? unknown_.get() : this; }
    // The demo rates kept when crosses' demo histories were replaced (keepDemoRates); after markDemoColumns.
    void setKeptDemoRates(const TConversionTable& kept);
    // The days of both tables, with `base`'s rates but, over the days `over` spans, the columns `fromOver`
    // names taken from `over`.
    static TConversionTable overlaid(const TConversionTable& base, const TConversionTable& over,
                                     const std::array<bool, crossCount>& fromOver);
    // The days of both tables, with `base`'s rates and, where it has none, `under`'s.
    static TConversionTable filled(const TConversionTable& base, const TConversionTable& under);
    // The table as conversionrate.txt holds it.
    std::string toText() const;
    // The pair information the rates and the profits priced with them are read with: point sizes, spreads
    // and price formats (the owner's pair list; the table without the demo's columns shares it).
    void setPairs(const TPairList* pairs);
    // Throws std::logic_error when none was given.
    const TPairList& pairs() const;
    // Marks the columns of the crosses `isDemo` names as made from the demo history.
    void markDemoColumns(const std::function<bool(TPair cross)>& isDemo);
    // The cross's rate for the day of `time` (see maxRateAgeDays), 0 when there is none.
    std::int32_t getRateValue(TPair cross, std::int32_t time) const;
    std::int32_t getDayIndex(std::int32_t time) const;
    // The column of a yen cross, −1 for any other pair.
    static int columnOf(TPair cross);

private:
    // The yen cross that prices the pair at `time` (its quote currency's, else its base currency's) and its
    // rate there; none when neither has a rate within maxRateAgeDays.
    struct TCrossRate {
        TPair cross;
        std::int32_t rate = 0;
        bool ofQuote = false;
    };
    std::optional<TCrossRate> findCrossRate(TPair pair, std::int32_t time) const;
    void loadFromFile(const std::string& fileName);
    void findColumns();
    bool hasColumn(TPair cross) const;
    // The record of the day of `dayStamp`, null when the table has none.
    const TConversionTableRecord* recordOfDay(std::int32_t dayStamp) const;

    std::vector<TConversionTableRecord> items_;
    std::array<bool, crossCount> filled_{};     // the column holds some rate
    std::array<bool, crossCount> demoColumn_{}; // made from the demo history (markDemoColumns)
    std::shared_ptr<TConversionTable> real_;
    std::shared_ptr<TConversionTable> demo_;
    std::shared_ptr<TConversionTable> unknown_;
    const TPairList* pairs_ = nullptr;
};

// The pair information of `rates` (std::logic_error for none): what prices and profits are read with.
const TPairList& pairInformationOf(const TConversionTable* rates);

class THistoricalData;

// Builds conversionrate.txt from the one-minute histories of the yen crosses: one line per calendar day
// from the first to the last day with a bar of any cross; each rate is the day's last close, missing on
// a day without bars.
// Builds the conversion rates from the yen-cross histories found (the file of a cross named by
// `sourceOf`) and writes them to `rateFile`. Throws FileError when no cross has a history.
void writeConversionRates(const std::function<std::string(TPair)>& sourceOf, const std::string& rateFile);

// The program's rates as the program, the tools and the tests price with them: conversionrate.txt (an absent
// file is an empty table), the columns of the crosses `isDemo` names marked as the demo's and the kept demo
// rates given. Throws FileError for a malformed file.
TConversionTable loadConversionRates(const TPairList* pairs, const std::function<bool(TPair cross)>& isDemo);

// Called before the history of a yen cross is replaced: when the cross is on the demo history, its column of
// `rateFile` is added to `keptFile` (the columns kept before stay), so that tests taken on the demo keep their
// prices once the rates are made from the real history. Throws FileError.
void keepDemoRates(TPair cross, const std::string& rateFile, const std::string& keptFile);

class TConversionRateBuilder {
public:
    void addCross(TPair cross, const THistoricalData& history);
    std::string toText() const;

private:
    std::array<std::vector<std::pair<std::int32_t, std::int32_t>>, TConversionTable::crossCount> lastCloses_;
};
