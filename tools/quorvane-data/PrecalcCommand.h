#pragma once
// The subcommand of quorvane-data that pre-calculates pairs without a window: precalc.
#include "domain/Pair.h"

#include <string>
#include <vector>

int runPrecalc(const std::vector<std::string>& args);
// Pre-calculates `pairs` (every pair when empty; those with their marker only with `force`), with a line of
// progress, after checking the free space; 1 when there is too little.
int precalculatePairs(const std::vector<TPair>& pairs, bool force);
