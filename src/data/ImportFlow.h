#pragma once
// The whole import, as the program's window and quorvane-data import run it: the files read and merged into
// each pair's history (importHistories: history, origin, rates), then the pairs whose history was written
// pre-calculated, so that a pair whose history changed is never left to be taken as finished.
#include "data/HistoryImport.h"
#include "data/Precalculation.h"

#include <functional>
#include <vector>

struct TImportFlow {
    TImportOptions import;
    // False: the pairs written are left unfinished (quorvane-data import --no-precalc).
    bool precalculate = true;
    // The pre-calculation's progress, stop and status (its `cancelled`, when unset, is the import's).
    TPrecalculationProgress precalculation;
    // Heard once the histories are written, before the pre-calculation begins (also after a failed import
    // that wrote some pairs; not after a cancelled one).
    std::function<void(const TImportRun& run)> imported;
};

// The pairs whose history a run wrote.
std::vector<TPair> writtenPairs(const TImportRun& run);

// Imports `pairs` (see importHistories), then pre-calculates every pair written, anew. A cancelled import
// throws TImportCancelled and pre-calculates nothing; an import that failed part way pre-calculates the pairs
// it wrote and then throws its failure. A pre-calculation stopped, short of space or failed throws as
// TPrecalculation does (PrecalculationCancelled, PrecalculationNoSpace, PrecalculationError), the histories
// written and the pairs not finished left unfinished.
void importAndPrecalculate(const std::vector<TPairImport>& pairs, const TTimeZone& sourceZone, const TImportFlow& flow,
                           TImportRun& run);
