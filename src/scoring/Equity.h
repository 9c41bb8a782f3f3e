#pragma once
// The equity curves of the score board: what the answers made, one after another, added up. Tests in yen and
// pips; replays in yen and in R, each beside what holding every position to its horizon would have made; and
// how the replays' R are spread.
#include "scoring/Replay.h"
#include "scoring/TestResult.h"
#include "scoring/TotalResult.h"

#include <cstdint>
#include <vector>

// The finished tests' answers in order, after the spread. A STAY adds nothing but still counts as an answer.
struct TTestEquity {
    std::int32_t tests = 0;
    // The sums after each answer, from 0 before the first: yen over the tests whose profits turn into yen,
    // pips over all of them.
    std::vector<double> yen{0}, pips{0};
    // Finished tests left out of the yen (their pair's profits have no yen rate).
    std::int32_t unpricedTests = 0;
};

// The finished replays' LONG and SHORT positions in order, after the spread.
struct TReplayEquity {
    std::int32_t replays = 0;
    // The sums after each position, from 0: at the user's exits, and held to the horizon; in pips over every
    // position, in yen over the replays a rate prices (`unpricedReplays` are left out of the yen).
    std::vector<double> pips{0}, holdPips{0};
    std::vector<double> yen{0}, holdYen{0};
    std::int32_t unpricedReplays = 0;
    // The same in R over the positions entered with a stop.
    std::vector<double> r{0}, holdR{0};
};

// Counts of values in bins of one width, centred on its multiples (so that -1 R and 2 R sit in the middle of
// theirs); the bins run from the lowest value's to the highest's.
struct THistogram {
    double width = 0.5;
    // The centre of the first bin.
    double first = 0;
    std::vector<std::int32_t> counts;

    // The smallest of 0.5, 1, 2, 5, 10, … that spreads `values` over at most `most` bins.
    static THistogram of(const std::vector<double>& values, int most = 24);
    double centre(size_t bin) const { return first + width * static_cast<double>(bin); }
};

class TEquity {
public:
    static TTestEquity ofTests(const TQuorvaneResult& history);
    // Throws FileError when a bar file of a replay cannot be read.
    static TReplayEquity ofReplays(const TQuorvaneResult& history, TBarFileCache& files);
    // Each position's R: the steps of a curve in R.
    static std::vector<double> steps(const std::vector<double>& curve);
};
