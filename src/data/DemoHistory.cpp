/*
 * Simulates a deterministic one-minute market for the 16 pairs and writes it as history files.
 * Each of seven currencies is held as the log of its dollar value. `TDemoMarket::nextMinute` moves
 * those values over six ticks with correlated shocks, scaled by era, hour, clustering and rare
 * jumps, and pulled toward a path interpolated between quarter-end anchors. Every pair's bar is
 * then read as the ratio of its two legs. `writeDemoHistory` steps one market through every minute
 * from `stamp2007` to `stamp2011` and streams the bars into one file per pair. `writeDemoData`
 * runs that first, then builds the conversion rates from the files just written.
 */
#include "data/DemoHistory.h"

#include "data/ConversionTable.h"
#include "data/HistoryOrigin.h"
#include "data/PairList.h"

#include <filesystem>

#include "domain/DateTime.h"
#include "platform/FileIo.h"

#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <tuple>
#include <vector>

namespace {

// The order JPY to NZD matches the market's currency index, which is the row of `anchorQuote` and
// the slot of `logValue_`. USD is 7, equal to `currencyCount`, so it takes the extra last slot of
// the tick value arrays.
enum Currency { JPY, EUR, GBP, CHF, CAD, AUD, NZD, USD };

// Base and quote currency of each pair, by serial.
constexpr Currency legs[TPair::count][2] = {{EUR, USD}, {GBP, USD}, {USD, CHF}, {USD, JPY}, {EUR, GBP}, {EUR, CHF},
                                            {EUR, JPY}, {GBP, CHF}, {GBP, JPY}, {CHF, JPY}, {USD, CAD}, {EUR, CAD},
                                            {AUD, USD}, {AUD, JPY}, {NZD, USD}, {NZD, JPY}};

// Quarter-end levels, each currency read as the pair it is quoted in against the dollar
// (USDJPY, EURUSD, GBPUSD, USDCHF, USDCAD, AUDUSD, NZDUSD).
constexpr int anchorCount = 11;
// Year and month of each anchor; `anchorStamp` places each on the first of that month.
constexpr int anchorDate[anchorCount][2] = {{2007, 1}, {2007, 7}, {2008, 1}, {2008, 7}, {2008, 10}, {2009, 1},
                                            {2009, 4}, {2009, 7}, {2010, 1}, {2010, 7}, {2011, 1}};
constexpr double anchorQuote[TDemoMarket::currencyCount][anchorCount] = {
    {119, 123, 112, 106, 106, 91, 98, 96, 93, 88, 81},                   // USDJPY
    {1.32, 1.35, 1.46, 1.57, 1.41, 1.40, 1.33, 1.40, 1.43, 1.22, 1.34},  // EURUSD
    {1.96, 2.00, 1.99, 1.99, 1.78, 1.46, 1.43, 1.65, 1.61, 1.49, 1.56},  // GBPUSD
    {1.22, 1.23, 1.13, 1.02, 1.12, 1.07, 1.14, 1.09, 1.03, 1.08, 0.93},  // USDCHF
    {1.16, 1.06, 0.99, 1.02, 1.06, 1.22, 1.26, 1.16, 1.05, 1.06, 1.00},  // USDCAD
    {0.79, 0.85, 0.88, 0.96, 0.79, 0.70, 0.69, 0.81, 0.90, 0.84, 1.00},  // AUDUSD
    {0.70, 0.77, 0.77, 0.76, 0.67, 0.58, 0.57, 0.65, 0.72, 0.69, 0.73}}; // NZDUSD
// True where the quote is units per dollar (USDJPY, USDCHF, USDCAD), so the currency's dollar
// value is 1/q and `logAnchor` negates the log.
constexpr bool quotedPerDollar[TDemoMarket::currencyCount] = {true, false, false, true, true, false, false};

// Calm one-minute volatility of each currency's dollar value, and its loadings on the dollar factor and
// on its regional factor (Europe for EUR, GBP, CHF; Australasia for AUD, NZD).
constexpr double baseVolatility[TDemoMarket::currencyCount] = {2.6e-4, 2.4e-4, 2.3e-4, 2.5e-4, 2.3e-4, 3.0e-4, 3.2e-4};
// For a currency with loadings a and b, the own shock gets weight sqrt(1 − a² − b²) so the shock
// keeps unit variance; for CHF, 0.65² + 0.60² = 0.7825, giving an own weight of about 0.466.
constexpr double dollarLoading[TDemoMarket::currencyCount] = {0.50, 0.70, 0.60, 0.65, 0.50, 0.60, 0.55};
constexpr double regionLoading[TDemoMarket::currencyCount] = {0.0, 0.50, 0.40, 0.60, 0.0, 0.55, 0.60};
// −1 means no regional factor; 0 and 1 index the two regional normals drawn each tick.
constexpr int region[TDemoMarket::currencyCount] = {-1, 0, 0, 0, -1, 1, 1};

// Volatility of the era, by month from January 2007 (linear in between).
constexpr int eraCount = 15;
// Months counted from `stamp2007` with 30.4375-day months; between month 20 and month 21 the
// multiplier rises from 1.4 to 3.2.
constexpr double eraMonth[eraCount] = {0, 6, 7, 11, 14, 17, 20, 21, 23, 26, 29, 35, 40, 42, 48};
constexpr double eraLevel[eraCount] = {0.7, 0.8, 1.3, 1.0, 1.3, 1.0, 1.4, 3.2, 2.7, 1.8, 1.3, 1.0, 1.4, 1.1, 0.9};

// Activity by hour of the day, Japan time: quiet late Asian and early morning hours, busy London and
// New York hours.
constexpr double hourActivity[24] = {1.25, 1.0, 0.8,  0.6, 0.5, 0.42, 0.42, 0.55, 0.75, 0.95, 0.85, 0.7,
                                     0.6,  0.6, 0.65, 0.7, 1.1, 1.3,  1.2,  1.1,  1.1,  1.3,  1.55, 1.45};

// A bar is built from seven points, the open plus six ticks. Per-tick sigma is divided by sqrt(6)
// so that six ticks add up to one minute's variance.
constexpr int ticksPerMinute = 6;
// A gap to the target closes at about 1/14400 of itself per minute, a time constant of ten days.
constexpr double reversionPerMinute = 1.0 / (10.0 * 1440.0);
constexpr double clusterPersistence = 0.9958; // about four hours to decay
constexpr double clusterShock = 0.026;

// The anchor stamps are computed once, on the first call, and kept in a function-local static.
std::int32_t anchorStamp(int i) {
    static const auto stamps = [] {
        std::array<std::int32_t, anchorCount> s{};
        for (int k = 0; k < anchorCount; ++k) {
            s[static_cast<size_t>(k)] = dateTimeToMinute(encodeDateTime(anchorDate[k][0], anchorDate[k][1], 1));
        }
        return s;
    }();
    return stamps[static_cast<size_t>(i)];
}

// Log of the currency's dollar value at an anchor. USDJPY 119 gives −ln 119 ≈ −4.78, and EURUSD
// 1.32 gives ln 1.32 ≈ 0.278.
double logAnchor(int currency, int i) {
    const double q = anchorQuote[currency][i];
    return quotedPerDollar[currency] ? -std::log(q) : std::log(q);
}

// Linear in log space between the two anchors around `time`, and held flat before the first anchor
// and after the last. Halfway from 119 to 123 this gives exp of the mean log, about 120.98.
double targetLogValue(int currency, std::int32_t time) {
    if (time <= anchorStamp(0)) {
        return logAnchor(currency, 0);
    }
    for (int i = 1; i < anchorCount; ++i) {
        const std::int32_t t1 = anchorStamp(i);
        if (time <= t1) {
            const std::int32_t t0 = anchorStamp(i - 1);
            const double w = static_cast<double>(time - t0) / (t1 - t0);
            return logAnchor(currency, i - 1) * (1 - w) + logAnchor(currency, i) * w;
        }
    }
    return logAnchor(currency, anchorCount - 1);
}

// Same clamped linear interpolation, over months rather than anchor stamps.
double eraVolatility(std::int32_t time) {
    const double month = static_cast<double>(time - stamp2007) / (1440.0 * 30.4375);
    if (month <= eraMonth[0]) {
        return eraLevel[0];
    }
    for (int i = 1; i < eraCount; ++i) {
        if (month <= eraMonth[i]) {
            const double w = (month - eraMonth[i - 1]) / (eraMonth[i] - eraMonth[i - 1]);
            return eraLevel[i - 1] * (1 - w) + eraLevel[i] * w;
        }
    }
    return eraLevel[eraCount - 1];
}

// Used only to spread the seed over the four generator state words; each call advances `x`.
std::uint64_t splitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Dollar value of `c` at one tick; the USD slot always holds 1.
double valueOf(const std::array<double, TDemoMarket::currencyCount + 1>& values, Currency c) {
    return values[static_cast<size_t>(c)];
}

} // namespace

// A pair quoted in yen gets 0.001, any other pair 0.00001.
std::array<double, TPair::count> defaultPointSizes() {
    std::array<double, TPair::count> sizes{};
    for (int p = 0; p < TPair::count; ++p) {
        sizes[static_cast<size_t>(p)] = legs[p][1] == JPY ? 0.001 : 0.00001;
    }
    return sizes;
}

// Base dollar value divided by quote dollar value, with USD at log 0. EURJPY in January 2007 is
// exp(ln 1.32 + ln 119), about 157.1.
double TDemoMarket::anchorLevel(TPair pair, std::int32_t time) {
    auto logValue = [&](Currency c) { return c == USD ? 0.0 : targetLogValue(c, time); };
    const int p = pair.getSerial();
    return std::exp(logValue(legs[p][0]) - logValue(legs[p][1]));
}

bool TDemoMarket::isMarketOpen(std::int32_t time) {
    // `time` is a minute stamp, so `time % 1440 / 60` is the hour of the day. Day 1 is closed all
    // day, day 7 from hour 7 and day 2 before hour 7, which matches the weekend close described
    // for this market.
    const int hour = time % 1440 / 60;
    const int dow = dayOfWeekOfStamp(time);
    if (dow == 1 || (dow == 7 && hour >= 7) || (dow == 2 && hour < 7)) {
        return false;
    }
    const TCalendarTime t = decodeDateTime(minuteToDateTime(time));
    return !((t.month == 12 && t.day == 25) || (t.month == 1 && t.day == 1));
}

// Every log value starts on the anchor path at `start`. Both clustering states start at 0, a
// factor of exp(0) = 1, so the same seed and start always give the same history.
TDemoMarket::TDemoMarket(const std::array<double, TPair::count>& pointSizes, std::int32_t start, std::uint64_t seed)
    : pointSizes_(pointSizes), time_(start) {
    std::uint64_t s = seed;
    for (auto& word : state_) {
        word = splitMix(s);
    }
    for (int c = 0; c < currencyCount; ++c) {
        logValue_[static_cast<size_t>(c)] = targetLogValue(c, start);
    }
}

std::uint64_t TDemoMarket::nextRandom() {
    // xoshiro256**
    auto rotl = [](std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); };
    const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

// Polar method: each accepted (u, v) pair yields two independent normals, and the second is cached
// for the next call. The rejection loop also excludes s == 0, where log(s) would be infinite.
double TDemoMarket::normal() {
    if (hasSpare_) {
        hasSpare_ = false;
        return spareNormal_;
    }
    double u, v, s;
    do {
        u = uniform() * 2 - 1;
        v = uniform() * 2 - 1;
        s = u * u + v * v;
    } while (s >= 1 || s == 0);
    const double m = std::sqrt(-2 * std::log(s) / s);
    spareNormal_ = v * m;
    hasSpare_ = true;
    return u * m;
}

void TDemoMarket::nextMinute(std::array<THistoricalRecord, TPair::count>& bars) {
    // The clock advances even for closed minutes, and every bar starts out missing, so a closed or
    // quiet minute still yields one record per pair.
    const std::int32_t t = time_++;
    for (auto& bar : bars) {
        bar = {t, missingValue, missingValue, missingValue, missingValue};
    }
    if (!isMarketOpen(t)) {
        return;
    }
    const int hour = t % 1440 / 60;

    // Volatility clustering: log-scale AR(1) processes, one shared and one per currency.
    commonVolatility_ = commonVolatility_ * clusterPersistence + clusterShock * normal();
    // A common multiplier for this minute: era level × hour activity × shared clustering factor.
    const double minuteScale = eraVolatility(t) * hourActivity[hour] * std::exp(commonVolatility_);
    std::array<double, currencyCount> sigma{};
    for (size_t c = 0; c < currencyCount; ++c) {
        // Own clustering gets 0.6 of the shared shock size; `sigma` is the per-tick volatility of
        // each currency.
        ownVolatility_[c] = ownVolatility_[c] * clusterPersistence + 0.6 * clusterShock * normal();
        sigma[c] = baseVolatility[c] * minuteScale * std::exp(ownVolatility_[c]) / std::sqrt(ticksPerMinute);
    }

    // The tick path: dollar values of every currency at each tick, the first tick being the open.
    std::array<std::array<double, currencyCount + 1>, ticksPerMinute + 1> values{};
    auto record = [&](int tick) {
        for (size_t c = 0; c < currencyCount; ++c) {
            values[static_cast<size_t>(tick)][c] = std::exp(logValue_[c]);
        }
        // USD is the unit, so its slot is 1 and pairs against the dollar are read directly.
        values[static_cast<size_t>(tick)][USD] = 1.0;
    };
    record(0);
    std::array<double, currencyCount> pull{};
    // The reversion drift is computed once per minute from the open and spread evenly over the six
    // ticks.
    for (size_t c = 0; c < currencyCount; ++c) {
        pull[c] = (targetLogValue(static_cast<int>(c), t) - logValue_[c]) * reversionPerMinute / ticksPerMinute;
    }
    // `uniform()` is below 1, so `jumpTick` falls in 1..6 and picks the single tick where a jump
    // may happen.
    const int jumpTick = 1 + static_cast<int>(uniform() * ticksPerMinute);
    for (int tick = 1; tick <= ticksPerMinute; ++tick) {
        const double dollar = normal();
        const double regional[2] = {normal(), normal()};
        for (size_t c = 0; c < currencyCount; ++c) {
            const double a = dollarLoading[c];
            const double b = regionLoading[c];
            const double own = std::sqrt(std::max(0.0, 1 - a * a - b * b));
            double shock = a * dollar + own * normal();
            if (region[c] >= 0) {
                shock += b * regional[region[c]];
            }
            double step = sigma[c] * shock + pull[c];
            // Each currency independently jumps with chance 1/4000 per minute, with a size of 12
            // times its one-minute sigma.
            if (tick == jumpTick && uniform() < 1.0 / 4000) {
                step += sigma[c] * std::sqrt(ticksPerMinute) * 12 * normal();
            }
            logValue_[c] += step;
        }
        record(tick);
    }

    // A quiet minute without a trade: the price moved, but no bar is recorded.
    const double quietShare = (hour >= 5 && hour < 8) ? 0.025 : 0.004;
    if (uniform() < quietShare) {
        return;
    }
    for (size_t p = 0; p < TPair::count; ++p) {
        const double point = pointSizes_[p];
        // Sentinels, replaced by the first tick's price.
        std::int32_t high = INT32_MIN;
        std::int32_t low = INT32_MAX;
        std::int32_t price = 0;
        for (int tick = 0; tick <= ticksPerMinute; ++tick) {
            const auto& v = values[static_cast<size_t>(tick)];
            // The pair's price in points, rounded: 1.32153 with a point of 0.00001 gives 132153.
            price = static_cast<std::int32_t>(std::lround(valueOf(v, legs[p][0]) / valueOf(v, legs[p][1]) / point));
            if (tick == 0) {
                bars[p].open = price;
            }
            high = std::max(high, price);
            low = std::min(low, price);
        }
        // After the loop `price` holds the last tick, which becomes the close.
        bars[p].close = price;
        bars[p].high = high;
        bars[p].low = low;
    }
}

// The header is `hst::headerRecords` × 4 int32 words. Words 0, 4, 8 and 12 hold the serial, the
// time step, and the first and last minute. One record follows for every minute in the span,
// closed ones included, and each field is masked by its time and field index.
void writeDemoHistory(const std::string& folder, const std::array<double, TPair::count>& pointSizes,
                      const std::function<void(double)>& progress) {
    std::array<std::unique_ptr<AtomicFileWriter>, TPair::count> writers;
    for (int p = 0; p < TPair::count; ++p) {
        auto& writer = writers[static_cast<size_t>(p)];
        writer = std::make_unique<AtomicFileWriter>(folder + TPair(p).getToString() + ".hst");
        std::int32_t header[hst::headerRecords * 4] = {};
        header[0] = p;
        header[4] = TTimeStep::oneMinute;
        header[8] = stamp2007;
        header[12] = stamp2011 - 1;
        writer->write(header, sizeof header);
    }
    // Built with the default seed, so every install writes the same history.
    TDemoMarket market(pointSizes, stamp2007);
    std::array<THistoricalRecord, TPair::count> bars;
    while (market.getTime() < stamp2011) {
        // Reports at each midnight. The last report is the start of the last day, so
        // `writeDemoData` sends the final 1.0 itself.
        if (progress && (market.getTime() - stamp2007) % minutesPerDay == 0) {
            progress(static_cast<double>(market.getTime() - stamp2007) / (stamp2011 - stamp2007));
        }
        market.nextMinute(bars);
        for (size_t p = 0; p < TPair::count; ++p) {
            const THistoricalRecord& r = bars[p];
            const std::int32_t masked[4] = {hst::mask(r.open, r.time, 0), hst::mask(r.high, r.time, 1),
                                            hst::mask(r.low, r.time, 2), hst::mask(r.close, r.time, 3)};
            writers[p]->write(masked, sizeof masked);
        }
    }
    // Files take their names only at commit, after the whole span has been written for every pair.
    for (auto& writer : writers) {
        writer->commit();
    }
    // Each pair's origin is recorded only after all files are committed.
    for (int p = 0; p < TPair::count; ++p) {
        writeHistoryOrigin(TPair(p), THistoryOrigin::Demo, folder); // prices no market made
    }
}

// The rates are read from the yen-cross files just written, so the history must come first.
void writeDemoData(const std::string& historyFolder, const std::string& rateFile,
                   const std::array<double, TPair::count>& pointSizes, const std::function<void(double)>& progress) {
    createFolders(historyFolder);
    createFolders(std::filesystem::path(rateFile).parent_path().string());
    writeDemoHistory(historyFolder, pointSizes, progress);
    writeConversionRates([&historyFolder](TPair cross) { return historyFolder + cross.getToString() + ".hst"; },
                         rateFile);
    if (progress) {
        progress(1.0);
    }
}

std::array<double, TPair::count> pointSizesOf(const TPairList& pairs) {
    auto sizes = defaultPointSizes();
    // Pairs beyond the list's count keep the default point size.
    for (int p = 0; p < std::min(pairs.getCount(), TPair::count); ++p) {
        sizes[static_cast<size_t>(p)] = pairs.getItem(p).pointSize;
    }
    return sizes;
}
