#pragma once
// The classic lines computed from the bar files as a page is drawn: for any window of grid slots, the
// very singles the value lists of the pre-calculation hold there. A value of a bar period N depends only
// on the N latest bars with prices up to its bar, so the window is read with the N − 1 priced bars before
// it (or from the file's start); a value of a day period depends on the D days with prices before its
// bar's day, read from the one-day bar file. Nothing after the window is read.
#include "data/HistoricalData.h"
#include "domain/CalcValue.h"
#include "domain/Pair.h"
#include "domain/TimeStep.h"

#include <cstdint>
#include <vector>

// The values of `kind` and `period` for the `count` grid slots from `start` (a grid time of the step):
// missing where a value list holds the missing value. Throws FileError for a missing or damaged bar file.
std::vector<float> computeValueList(TPair pair, TTimeStep step, TCalcValueType kind, TCalcPeriod period,
                                    std::int32_t start, std::int32_t count);
// The same for the bars of `series` from `offset` on, a series made in memory (pair and time step set): a bar
// period's values take the series' bars before `offset` as those before the window, a day period's the pair's
// one-day bar file. Throws FileError for a day period whose one-day file cannot be read.
std::vector<float> computeValueListOnSeries(const THistoricalData& series, int offset, TCalcValueType kind,
                                            TCalcPeriod period);
