/*
 * Runs an import and then pre-calculates only the pairs it wrote. Any import failure other than a
 * cancellation is held back until the pre-calculation has run, so pairs already written are still
 * finished.
 */
#include "data/ImportFlow.h"

#include "domain/Folders.h"

std::vector<TPair> writtenPairs(const TImportRun& run) {
    std::vector<TPair> pairs;
    for (const TPairImportResult& r : run.pairs) {
        if (!r.written.empty()) {
            pairs.push_back(r.pair);
        }
    }
    return pairs;
}

void importAndPrecalculate(const std::vector<TPairImport>& pairs, const TTimeZone& sourceZone, const TImportFlow& flow,
                           TImportRun& run) {
    std::exception_ptr importFailure;
    try {
        importHistories(pairs, sourceZone, flow.import, run);
    } catch (const TImportCancelled&) {
        throw;
    } catch (...) {
        importFailure = std::current_exception();
    }
    const std::vector<TPair> written = writtenPairs(run);
    // Called after a clean import, or after a failed one that still wrote pairs; a cancellation
    // was already rethrown above.
    if (flow.imported && (!importFailure || !written.empty())) {
        flow.imported(run);
    }
    if (flow.precalculate && !written.empty()) {
        TPrecalculationProgress progress = flow.precalculation;
        // An unset stop falls back to the import's, so one cancel request halts both stages.
        if (!progress.cancelled) {
            progress.cancelled = flow.import.cancelled;
        }
        try {
            createDataFolders();
            TPrecalculation(progress).runAllPairs(written, true);
        } catch (...) {
            if (!importFailure) { // the import's own failure is the one to tell
                throw;
            }
        }
    }
    if (importFailure) {
        std::rethrow_exception(importFailure);
    }
}
