/*
 * Opens the user's data in a fixed order: the pair information, then the rates read against it,
 * then each named history given the rates, then the side files, whose origins and contexts are
 * handed to every history. A failing step calls close, so an opening either succeeds or leaves
 * nothing open. openOrThrow turns the outcome into exceptions for the tools. save and reloadRates
 * work over whichever histories opened, and close releases in the reverse of the opening order.
 */
#include "scoring/ProgramData.h"

#include "data/HistoricalData.h"
#include "domain/Folders.h"
#include "domain/Helpers.h"
#include "platform/FileIo.h"

#include <algorithm>
#include <filesystem>

TDataFiles TDataFiles::ofDataFolder() {
    return {{getScoreFileName(), getDrillFileName(), getReplayFileName()},
            getTestOriginFileName(),
            getTestContextFileName(),
            getReplayPositionFileName(),
            getAbandonedTestFileName(),
            getJournalFileName(),
            getChartDrawingsFileName()};
}

// With `file` "/d/replay.txt", each side file takes the same folder, e.g. "/d/testorigin.txt",
// whatever folder the data folder's files use.
TDataFiles TDataFiles::only(TTestKind kind, std::string file) {
    if (file.empty()) {
        file = ofDataFolder().histories[static_cast<size_t>(kind)];
    }
    const auto besideIt = [&file](const char* name) {
        return std::filesystem::path(file).replace_filename(name).string();
    };
    TDataFiles files{{},
                     besideIt("testorigin.txt"),
                     besideIt("testcontext.txt"),
                     besideIt("replayposition.txt"),
                     besideIt("abandoned.txt"),
                     besideIt("journal.txt"),
                     besideIt("chartlines.txt")};
    // The other two kinds keep empty names, so open reads only this history.
    files.histories[static_cast<size_t>(kind)] = file;
    return files;
}

bool TDataOpening::warned(TDataWarning kind) const {
    return std::any_of(warnings.begin(), warnings.end(), [kind](const TNote& n) { return n.kind == kind; });
}

TDataOpening TProgramData::open(const TDataFiles& files) {
    // Anything from an earlier opening is dropped first, so two openings never mix.
    close();
    TDataOpening opening;
    // Every failure releases what was already opened, including the pairs, and returns the opening
    // so far, so a caller can `return fail(...)`.
    const auto fail = [this, &opening](TDataStep step, const std::string& reason) {
        close();
        opening.failed = step;
        opening.reason = reason;
        return opening;
    };
    // An absent file is told apart from an unreadable one: `missing` is set and the reason holds
    // the file's name rather than an error text.
    if (!fileExists(getPairInfoFileName())) {
        opening.missing = true;
        return fail(TDataStep::pairs, getPairInfoFileName());
    }
    try {
        pairs_ = std::make_unique<TPairList>(getPairInfoFileName());
    } catch (const std::exception& e) {
        return fail(TDataStep::pairs, e.what());
    }
    // The states are read before the rates, since readRates asks them which crosses are the
    // demo's.
    pairStates_.refresh();
    try {
        rates_ = std::make_unique<TConversionTable>(readRates());
    } catch (const std::exception& e) {
        opening.warnings.push_back({TDataWarning::rates, e.what()});
        // Unreadable rates do not stop the opening: an empty table, still given the pairs, takes
        // their place, and the warning carries the error.
        rates_ = std::make_unique<TConversionTable>(std::vector<TConversionTableRecord>{});
        rates_->setPairs(pairs_.get());
    }
    // Without any history the first start offers the demo history, rates included: nothing to say then.
    if (rates_->getCount() == 0 && !opening.warned(TDataWarning::rates) && getHasAnyHistory()) {
        opening.warnings.push_back({TDataWarning::noRates, getConversionRateFileName()});
    }
    for (const TTestKind kind : {TTestKind::plain, TTestKind::drill, TTestKind::replay}) {
        const std::string& file = files.histories[static_cast<size_t>(kind)];
        if (file.empty()) {
            continue;
        }
        try {
            histories_[static_cast<size_t>(kind)] = std::make_unique<TQuorvaneResult>(file, rates_.get(), kind);
        } catch (const std::exception& e) {
            // Whichever history fails stops the opening; those read before it are released with
            // the rest by fail.
            return fail(static_cast<TDataStep>(static_cast<int>(kind) + 1), e.what());
        }
    }
    // The side files open only after every named history has been read.
    origins_ = std::make_unique<TTestOrigins>(files.origins);
    contexts_ = std::make_unique<TTestContexts>(files.contexts);
    positions_ = std::make_unique<TReplayPositions>(files.positions);
    abandoned_ = std::make_unique<TAbandonedTests>(files.abandoned);
    journal_ = std::make_unique<TJournal>(files.journal);
    drawings_ = std::make_unique<TChartDrawings>(files.drawings);
    // Runs after both origins and contexts exist, for each history that opened.
    for (TQuorvaneResult* history : opened()) {
        history->setOrigins(*origins_);
        history->setContexts(*contexts_);
    }
    return opening;
}

void TProgramData::openOrThrow(const TDataFiles& files) {
    const TDataOpening opening = open(files);
    // Only a missing pair file gets a message naming it; other failures pass their reason on
    // unchanged.
    if (opening.failed == TDataStep::pairs && opening.missing) {
        throw FileError("\"" + opening.reason + "\" is missing: the pair information is needed");
    }
    if (!opening.ok()) {
        throw FileError(opening.reason);
    }
    // For the tools, unreadable rates are fatal, while an empty but readable table (noRates) is
    // not. close runs first so nothing stays open after the throw.
    for (const TDataOpening::TNote& note : opening.warnings) {
        if (note.kind == TDataWarning::rates) {
            close();
            throw FileError(note.reason);
        }
    }
}

// In the order plain, drill, replay, skipping the kinds not opened.
std::vector<TQuorvaneResult*> TProgramData::opened() const {
    std::vector<TQuorvaneResult*> histories;
    for (const auto& history : histories_) {
        if (history != nullptr) {
            histories.push_back(history.get());
        }
    }
    return histories;
}

void TProgramData::keepOnlyTheirSideEntries() {
    const std::vector<TQuorvaneResult*> histories = opened();
    TTestSideFile::keepOnlyTestsOf(
        {histories.begin(), histories.end()},
        {origins_.get(), contexts_.get(), positions_.get(), abandoned_.get(), journal_.get(), drawings_.get()});
}

TConversionTable TProgramData::readRates() const {
    // A cross is marked as the demo's by its pair state at the time of reading.
    return loadConversionRates(pairs_.get(), [this](TPair cross) { return pairStates_.of(cross).demo(); });
}

void TProgramData::reloadRates() {
    pairStates_.refreshChanged();
    *rates_ = readRates();
    // readRates is evaluated before the assignment, so a throw leaves the old table in place. Only
    // the origins are handed again, not the contexts.
    for (TQuorvaneResult* history : opened()) { // the tests take the new table's narrowed rates
        history->setOrigins(*origins_);
    }
}

std::vector<std::pair<TTestKind, std::string>> TProgramData::save() {
    std::vector<std::pair<TTestKind, std::string>> errors;
    for (TQuorvaneResult* history : opened()) {
        // A plain history is always written when changed; a drill or replay history only once it
        // holds a test.
        if (history->getKind() != TTestKind::plain && history->tests.empty()) {
            continue; // no drill.txt or replay.txt for a user who never took one
        }
        // Each history is tried on its own, so one failed write does not keep the others from
        // being saved.
        try {
            history->saveIfChanged();
        } catch (const std::exception& e) {
            errors.emplace_back(history->getKind(), e.what());
        }
    }
    return errors;
}

// Reverse of the opening order: the histories go before the rates table whose pointer they were
// given, and the rates before the pairs they were read against.
void TProgramData::close() {
    drawings_.reset();
    journal_.reset();
    abandoned_.reset();
    positions_.reset();
    contexts_.reset();
    origins_.reset();
    for (auto& history : histories_) {
        history.reset();
    }
    rates_.reset();
    pairs_.reset();
}
