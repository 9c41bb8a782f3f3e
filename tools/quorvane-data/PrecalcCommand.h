#pragma once
// The subcommand of quorvane-data that pre-calculates pairs without a window: precalc.
#include "data/Precalculation.h"
#include "domain/Pair.h"

#include <functional>

#include <string>
#include <vector>

int runPrecalc(const std::vector<std::string>& args);
// Pre-calculates `pairs` (every pair when empty; those with their marker only with `force`), with a line of
// progress; 1 when there is too little free space for them.
int precalculatePairs(const std::vector<TPair>& pairs, bool force);
// Runs `work`, which pre-calculates with `progress`, with a line of progress and how long it took; 1 when the
// pre-calculation found too little free space.
int withPrecalcProgress(const std::function<void(const TPrecalculationProgress& progress)>& work);
