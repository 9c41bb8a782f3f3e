/*
 * Holds a rate per day for each yen-cross column and uses it to turn a pair's profits into yen.
 * Tables come from a comma text file, from the day merges overlaid and filled, or from
 * TConversionRateBuilder, which takes each day's last close from cross histories. A table can
 * carry narrowed copies: real_, with demo columns blanked by markDemoColumns, and demo_ and
 * unknown_, mixed with kept demo rates by setKeptDemoRates. setKeptDemoRates must run after
 * markDemoColumns, because that call drops demo_. setPairs gives every copy the pair list that
 * getConversionRate needs to price a rate.
 */
#include "data/ConversionTable.h"

#include "data/HistoricalData.h"
#include "data/HistoryOrigin.h"
#include "data/PairList.h"
#include "domain/DateTime.h"
#include "domain/Folders.h"
#include "domain/Helpers.h"
#include "domain/Missing.h"
#include "platform/FileIo.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

// Without the rate file the table stays empty instead of throwing.
TConversionTable::TConversionTable() {
    const std::string fileName = getConversionRateFileName();
    if (fileExists(fileName)) {
        loadFromFile(fileName);
    }
}

TConversionTable::TConversionTable(const std::string& fileName) {
    loadFromFile(fileName);
}

void TConversionTable::loadFromFile(const std::string& fileName) {
    const std::vector<std::string> lines = loadTextLines(fileName);
    items_.reserve(lines.size());
    // Each line holds the day stamp and then one rate per cross column. Items past those are
    // ignored, and line numbers in errors count from 1.
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::vector<std::string> items = splitCommaText(lines[n]);
        const std::string where = "\"" + fileName + "\" line " + std::to_string(n + 1);
        if (items.size() < 7) {
            throw FileError(where + ": 7 items expected, " + std::to_string(items.size()) + " found");
        }
        TConversionTableRecord r;
        try {
            r.day = parseInt(trimText(items[0]));
            for (int c = 0; c < crossCount; ++c) {
                r.rates[static_cast<size_t>(c)] = parseInt(trimText(items[static_cast<size_t>(c) + 1]));
            }
        } catch (const std::invalid_argument& e) {
            throw FileError(where + ": " + e.what());
        }
        items_.push_back(r);
    }
    // A column counts as filled when any day has a value in it; hasColumn tests this, not one day.
    findColumns();
}

void TConversionTable::findColumns() {
    for (size_t c = 0; c < crossCount; ++c) {
        filled_[c] = std::any_of(items_.begin(), items_.end(), [c](const auto& r) { return hasValue(r.rates[c]); });
    }
}

// A linear search over the cross columns, giving -1 for a pair that is none of them. It is static,
// so it needs no table.
int TConversionTable::columnOf(TPair cross) {
    for (int c = 0; c < crossCount; ++c) {
        if (crosses[static_cast<size_t>(c)] == cross.getSerial()) {
            return c;
        }
    }
    return -1;
}

// Counted in whole days from the first record. It is a position in items_ only when the table
// holds one record per consecutive day, as overDaysOfBoth and TConversionRateBuilder::toText write
// it.
std::int32_t TConversionTable::getDayIndex(std::int32_t time) const {
    if (items_.empty()) {
        return 0;
    }
    return (dateStampOf(time) - items_.front().day) / minutesPerDay;
}

std::int32_t TConversionTable::getRateValue(TPair cross, std::int32_t time) const {
    const int c = columnOf(cross);
    if (c < 0) {
        throw std::out_of_range(cross.getToString() + " is not a yen cross");
    }
    const auto col = static_cast<size_t>(c);
    // The day's rate, else the nearest earlier one within a week (a weekend, a holiday, a day past the
    // table's end); a rate older than that would price a move at another time's level.
    const std::int32_t k = getDayIndex(time);
    // The age limit counts from the day asked for, not from the table's end, so a time past the
    // end has fewer days left to look back. A time before the first record gives a negative k and
    // no search. 0 stands for no rate.
    for (std::int32_t d = std::min(k, getCount() - 1); d >= 0 && d >= k - maxRateAgeDays; --d) {
        const std::int32_t rate = items_[static_cast<size_t>(d)].rates[col];
        if (hasValue(rate)) {
            return rate;
        }
    }
    return 0;
}

bool TConversionTable::hasColumn(TPair cross) const {
    const int c = columnOf(cross);
    return c >= 0 && filled_[static_cast<size_t>(c)];
}

// The quote currency's cross is tried first. A rate of 0 means none within the age limit, and then
// the base currency's cross is tried.
std::optional<TConversionTable::TCrossRate> TConversionTable::findCrossRate(TPair pair, std::int32_t time) const {
    const TPair quote = pair.getQuoteYenCross();
    if (quote.getIsYenQuoted() && hasColumn(quote)) {
        if (const std::int32_t rate = getRateValue(quote, time); rate != 0) {
            return TCrossRate{quote, rate, true};
        }
    }
    const TPair base = pair.getBaseYenCross();
    if (base.getIsYenQuoted() && hasColumn(base)) {
        if (const std::int32_t rate = getRateValue(base, time); rate != 0) {
            return TCrossRate{base, rate, false};
        }
    }
    return std::nullopt;
}

double TConversionTable::getConversionRate(TPair pair, std::int32_t time, double exitPrice) const {
    if (pair.getIsYenQuoted()) {
        return 1.0;
    }
    const std::optional<TCrossRate> found = findCrossRate(pair, time);
    if (!found) {
        const TPair quote = pair.getQuoteYenCross();
        const std::string either = quote.getIsYenQuoted() ? quote.getToString() + " or " : std::string();
        throw std::runtime_error("\"" + getConversionRateFileName() + "\" has no rate of " + either +
                                 pair.getBaseYenCross().getToString() + " within " + std::to_string(maxRateAgeDays) +
                                 " days up to " + formatDate(minuteToDateTime(time)) + " to turn " +
                                 pair.getToString() +
                                 " profits into yen (quorvane-data rates makes the file from the histories)");
    }
    const double cross = pairs().price(found->cross, found->rate);
    // A quote-currency cross prices the profit directly. From the base cross, base/yen divided by
    // the pair's base/quote price gives quote/yen. Example: a base cross at 150 and an exit price
    // of 1.5 give 100.
    if (found->ofQuote) {
        return cross;
    }
    // Written as !(exitPrice > 0) so that NaN fails as well as zero and negatives.
    if (!(exitPrice > 0)) {
        throw std::logic_error("a price of " + pair.getToString() + " is needed to turn its profits into yen");
    }
    return cross / exitPrice;
}

void TConversionTable::setPairs(const TPairList* pairs) {
    pairs_ = pairs;
    // Narrowed tables that already exist get the new pair list too.
    for (TConversionTable* narrowed : {real_.get(), demo_.get(), unknown_.get()}) {
        if (narrowed != nullptr) {
            narrowed->pairs_ = pairs;
        }
    }
}

const TConversionTableRecord* TConversionTable::recordOfDay(std::int32_t dayStamp) const {
    // The binary search needs items_ sorted by day, and only an exact day match returns a record.
    const auto it = std::lower_bound(items_.begin(), items_.end(), dayStamp,
                                     [](const TConversionTableRecord& r, std::int32_t day) { return r.day < day; });
    return it != items_.end() && it->day == dayStamp ? &*it : nullptr;
}

namespace {
// The days of `base` and `other` together, each record's rates made by `rates` from the two tables' records of
// the day (null where a table has none).
using TDayRates = std::function<void(std::int32_t day, std::array<std::int32_t, TConversionTable::crossCount>& rates,
                                     const TConversionTableRecord* own, const TConversionTableRecord* other)>;
std::vector<TConversionTableRecord>
overDaysOfBoth(const std::vector<TConversionTableRecord>& base, const std::vector<TConversionTableRecord>& other,
               const std::function<const TConversionTableRecord*(bool, std::int32_t)>& recordOf,
               const TDayRates& rates) {
    // `other` must not be empty, and both callers return early when it is. An empty base takes
    // other's span alone.
    const std::int32_t first = base.empty() ? other.front().day : std::min(base.front().day, other.front().day);
    const std::int32_t last = base.empty() ? other.back().day : std::max(base.back().day, other.back().day);
    std::vector<TConversionTableRecord> merged;
    merged.reserve(static_cast<size_t>((last - first) / minutesPerDay + 1));
    // One record per day over both spans, each starting all missing, which keeps day indices equal
    // to positions.
    for (std::int32_t day = first; day <= last; day += minutesPerDay) {
        TConversionTableRecord r;
        r.day = day;
        r.rates.fill(missingValue);
        rates(day, r.rates, recordOf(true, day), recordOf(false, day));
        merged.push_back(r);
    }
    return merged;
}
} // namespace

TConversionTable TConversionTable::overlaid(const TConversionTable& base, const TConversionTable& over,
                                            const std::array<bool, crossCount>& fromOver) {
    if (over.items_.empty()) {
        return base;
    }
    const std::int32_t overFirst = over.items_.front().day, overLast = over.items_.back().day;
    return TConversionTable(overDaysOfBoth(
        base.items_, over.items_, [&](bool own, std::int32_t day) { return (own ? base : over).recordOfDay(day); },
        [&](std::int32_t day, auto& rates, const TConversionTableRecord* own, const TConversionTableRecord* other) {
            if (own != nullptr) {
                rates = own->rates;
            }
            // A chosen column takes over's rate on every day within over's span, even where over
            // has no record for that day; there it becomes missing. Outside that span, and in
            // every other column, base's rates stay.
            for (size_t c = 0; c < crossCount; ++c) {
                if (fromOver[c] && day >= overFirst && day <= overLast) {
                    rates[c] = other != nullptr ? other->rates[c] : missingValue;
                }
            }
        }));
}

TConversionTable TConversionTable::filled(const TConversionTable& base, const TConversionTable& under) {
    if (under.items_.empty()) {
        return base;
    }
    return TConversionTable(overDaysOfBoth(
        base.items_, under.items_, [&](bool own, std::int32_t day) { return (own ? base : under).recordOfDay(day); },
        [](std::int32_t, auto& rates, const TConversionTableRecord* own, const TConversionTableRecord* other) {
            for (size_t c = 0; c < crossCount; ++c) {
                // Base's value wins where it has one; under only fills the gaps, and its value may
                // itself be missing.
                rates[c] = own != nullptr && hasValue(own->rates[c]) ? own->rates[c]
                           : other != nullptr                        ? other->rates[c]
                                                                     : missingValue;
            }
        }));
}

void TConversionTable::setKeptDemoRates(const TConversionTable& kept) {
    // Both views are reset first, so a second call replaces them, and an empty `kept` leaves no
    // unknown_.
    demo_.reset();
    unknown_.reset();
    if (!kept.items_.empty()) {
        unknown_ = std::make_shared<TConversionTable>(filled(*this, kept));
        unknown_->pairs_ = pairs_;
    }
    std::array<bool, crossCount> replaced{};
    bool any = false;
    for (size_t c = 0; c < crossCount; ++c) {
        // A column is replaced when this table does not mark it demo and `kept` has values in it.
        replaced[c] = !demoColumn_[c] && kept.filled_[c];
        any = any || replaced[c];
    }
    if (any) {
        demo_ = std::make_shared<TConversionTable>(overlaid(*this, kept, replaced));
        demo_->pairs_ = pairs_;
    }
}

// Written in the layout loadFromFile reads, with missing rates as their number.
std::string TConversionTable::toText() const {
    std::string text;
    for (const TConversionTableRecord& r : items_) {
        text += std::to_string(r.day);
        for (std::int32_t rate : r.rates) {
            text += "," + std::to_string(rate);
        }
        text += "\r\n";
    }
    return text;
}

TConversionTable loadConversionRates(const TPairList* pairs, const std::function<bool(TPair cross)>& isDemo) {
    TConversionTable rates;
    rates.setPairs(pairs);
    rates.markDemoColumns(isDemo);
    if (fileExists(getKeptDemoRateFileName())) {
        rates.setKeptDemoRates(TConversionTable(getKeptDemoRateFileName()));
    }
    return rates;
}

void keepDemoRates(TPair cross, const std::string& rateFile, const std::string& keptFile) {
    const int c = TConversionTable::columnOf(cross);
    // Does nothing for a pair that is not a cross column, a cross without demo history, or a
    // missing rate file.
    if (c < 0 || !isDemoHistory(cross) || !fileExists(rateFile)) {
        return;
    }
    const TConversionTable now(rateFile);
    std::array<bool, TConversionTable::crossCount> column{};
    column[static_cast<size_t>(c)] = true;
    const TConversionTable kept =
        fileExists(keptFile) ? TConversionTable(keptFile) : TConversionTable(std::vector<TConversionTableRecord>{});
    // Only column c is taken from the current rate file, over that file's days. The kept file's
    // other columns, and its days outside that span, stay as they were.
    writeWholeFile(keptFile, TConversionTable::overlaid(kept, now, column).toText());
}

const TPairList& TConversionTable::pairs() const {
    if (pairs_ == nullptr) {
        throw std::logic_error("the conversion rates were given no pair information");
    }
    return *pairs_;
}

const TPairList& pairInformationOf(const TConversionTable* rates) {
    if (rates == nullptr) {
        throw std::logic_error("no conversion table is loaded");
    }
    return rates->pairs();
}

bool TConversionTable::hasRatesFor(TPair pair) const {
    return pair.getIsYenQuoted() || hasColumn(pair.getQuoteYenCross()) || hasColumn(pair.getBaseYenCross());
}

bool TConversionTable::hasRateAt(TPair pair, std::int32_t time) const {
    return pair.getIsYenQuoted() || findCrossRate(pair, time).has_value();
}

void TConversionTable::markDemoColumns(const std::function<bool(TPair cross)>& isDemo) {
    // demo_ is dropped here, so setKeptDemoRates must follow to make it again.
    std::vector<TConversionTableRecord> real = items_;
    bool any = false;
    demo_.reset();
    for (size_t c = 0; c < crossCount; ++c) {
        demoColumn_[c] = isDemo(TPair(crosses[c]));
        if (demoColumn_[c]) {
            any = true;
            for (TConversionTableRecord& r : real) {
                r.rates[c] = missingValue;
            }
        }
    }
    // real_ stays null when no column is demo.
    real_ = any ? std::make_shared<TConversionTable>(std::move(real)) : nullptr;
    if (real_) {
        real_->pairs_ = pairs_;
    }
}

void TConversionRateBuilder::addCross(TPair cross, const THistoricalData& history) {
    const int c = TConversionTable::columnOf(cross);
    if (c < 0) {
        throw std::out_of_range(cross.getToString() + " is not a yen cross");
    }
    auto& days = lastCloses_[static_cast<size_t>(c)];
    // Replaces this column's earlier days. Bars must be in time order, because each bar of the
    // same day overwrites the entry. Example: closes of 100 at 09:00 and 102 at 23:00 keep 102.
    // Bars with a missing close are skipped.
    days.clear();
    for (const THistoricalRecord& bar : history.items()) {
        if (isMissing(bar.close)) {
            continue;
        }
        const std::int32_t day = dateStampOf(bar.time);
        if (!days.empty() && days.back().first == day) {
            days.back().second = bar.close;
        } else {
            days.emplace_back(day, bar.close);
        }
    }
}

std::string TConversionRateBuilder::toText() const {
    std::int32_t first = INT32_MAX;
    std::int32_t last = INT32_MIN;
    for (const auto& days : lastCloses_) {
        if (!days.empty()) {
            first = std::min(first, days.front().first);
            last = std::max(last, days.back().first);
        }
    }
    std::string text;
    // No column has any day, so the text is empty.
    if (first > last) {
        return text;
    }
    // next[c] is a cursor into column c's days, which are ascending with one per day, so each day
    // needs one comparison. Days a column lacks are written as missingValue.
    std::array<size_t, TConversionTable::crossCount> next{};
    for (std::int32_t day = first; day <= last; day += minutesPerDay) {
        text += std::to_string(day);
        for (size_t c = 0; c < TConversionTable::crossCount; ++c) {
            const auto& days = lastCloses_[c];
            std::int32_t rate = missingValue;
            if (next[c] < days.size() && days[next[c]].first == day) {
                rate = days[next[c]++].second;
            }
            text += "," + std::to_string(rate);
        }
        text += "\r\n";
    }
    return text;
}

void writeConversionRates(const std::function<std::string(TPair)>& sourceOf, const std::string& rateFile) {
    TConversionRateBuilder builder;
    int found = 0;
    std::string looked;
    for (int cross : TConversionTable::crosses) {
        // Missing files are skipped, and `looked` keeps the last name tried for the error raised
        // when none exists.
        const std::string file = sourceOf(TPair(cross));
        looked = file;
        if (!fileExists(file)) {
            continue;
        }
        THistoricalData history;
        history.loadFromFile(file);
        builder.addCross(TPair(cross), history);
        ++found;
    }
    if (found == 0) {
        throw FileError("no yen-cross history (such as \"" + looked + "\") to make \"" + rateFile + "\" from");
    }
    writeWholeFile(rateFile, builder.toText());
}
