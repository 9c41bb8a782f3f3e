/*
 * Runs the precalc subcommand: it reads the pair names or --all, then hands the pairs to the
 * pre-calculation engine while one progress line shows how far it has got. runPrecalc checks the
 * arguments and calls precalculatePairs. precalculatePairs creates the data folders and then wraps
 * the engine's runAllPairs in withPrecalcProgress. withPrecalcProgress maps the engine's callbacks
 * onto TerminalProgress, turns a lack of free space into exit code 1 and reports the elapsed time.
 * TerminalProgress redraws a single line on a terminal and prints only status lines otherwise.
 */
#include "quorvane-data/PrecalcCommand.h"

#include "data/Precalculation.h"
#include "domain/Folders.h"
#include "quorvane-data/Arguments.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <unistd.h>

namespace {

// A one-line progress bar on a terminal; plain lines when the output is not a terminal.
class TerminalProgress {
public:
    // Decided once: whether stdout is a terminal picks between redrawing one line and printing
    // plain status lines.
    TerminalProgress() : terminal_(::isatty(STDOUT_FILENO) != 0) {}

    // Off a terminal each status becomes its own line at once; on a terminal it is kept in status_
    // and drawn beside the bar.
    void status(const std::string& text) {
        status_ = text;
        if (!terminal_) {
            std::printf("%s\n", text.c_str());
            std::fflush(stdout);
        }
        draw();
    }
    void progress(double value) {
        // Clamped so the filled count in draw stays between 0 and width.
        value_ = std::clamp(value, 0.0, 100.0);
        draw();
    }
    // Ends the redrawn line so later output starts on a fresh one; off a terminal there is no open
    // line to end.
    void done() {
        if (terminal_) {
            std::printf("\n");
        }
    }

private:
    void draw() {
        if (!terminal_) {
            return;
        }
        constexpr int width = 30;
        // Rounded to the nearest mark: at 50 %, 50 / 100 * 30 + 0.5 = 15.5, which truncates to 15
        // marks and 15 dots.
        const int filled = static_cast<int>(value_ / 100 * width + 0.5);
        // \r returns to the start of the line, and \033[K clears whatever a longer earlier status
        // left to the right.
        std::printf("\r[%s%s] %3.0f%%  %s\033[K", std::string(static_cast<size_t>(filled), '#').c_str(),
                    std::string(static_cast<size_t>(width - filled), '.').c_str(), value_, status_.c_str());
        std::fflush(stdout);
    }

    bool terminal_;
    std::string status_;
    double value_ = 0;
};

} // namespace

int runPrecalc(const std::vector<std::string>& words) {
    const Arguments args(words, {"--program-dir"}, {"--help", "--all", "--force"});
    if (handleCommonOptions(args, "usage: quorvane-data precalc [PAIR...] [--all] [--force] [--program-dir DIR]\n"
                                  "Pre-calculates pairs as the program's window does: the bar files of the six time\n"
                                  "steps of each pair (lines and indicators are computed from them as a chart is\n"
                                  "drawn), then its marker. Pairs that have their marker are skipped unless --force.\n"
                                  "Name the pairs, or give --all for every pair.\n")) {
        return 0;
    }
    std::vector<TPair> pairs;
    for (const std::string& name : args.positional()) {
        pairs.push_back(pairNamed(name));
    }
    // Exactly one of named pairs and --all must be given: both, or neither, make the two sides
    // equal and raise the usage error.
    if (pairs.empty() == !args.has("--all")) {
        throw UsageError("name the pairs or give --all");
    }
    return precalculatePairs(pairs, args.has("--force"));
}

int precalculatePairs(const std::vector<TPair>& pairs, bool force) {
    // Creates the data folders before the engine writes into them.
    createDataFolders();
    return withPrecalcProgress(
        [&](const TPrecalculationProgress& progress) { TPrecalculation(progress).runAllPairs(pairs, force); });
}

int withPrecalcProgress(const std::function<void(const TPrecalculationProgress& progress)>& work) {
    TerminalProgress terminal;
    // The engine's status is the window's (Japanese); the tool names each pair in its own words.
    const TPrecalculationProgress progress{
        [](const std::string&) {},
        [&](double v) { terminal.progress(v); },
        {},
        [&](TPair p) { terminal.status(p.getToString() + ": making the bar files"); }};
    // Taken before the work starts so the printed time covers the whole pre-calculation.
    const auto start = std::chrono::steady_clock::now();
    try {
        work(progress);
    } catch (const PrecalculationNoSpace& e) {
        // Closes the progress line first so the error message does not continue it.
        terminal.done();
        std::cerr << "quorvane-data precalc: " << e.what() << "\n";
        return 1;
    } catch (...) {
        // Any other failure also closes the progress line before it goes on to the caller.
        terminal.done();
        throw;
    }
    // Set to 100 so the bar ends full even when the engine's last report was lower.
    terminal.progress(100);
    terminal.done();
    std::printf("Done in %.1f s.\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return 0;
}
