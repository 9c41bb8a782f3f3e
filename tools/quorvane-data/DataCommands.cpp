/*
 * Carries out the demo, import, rates, inspect and export commands of the data tool. Each run
 * function reads its words through Arguments with its own options plus --program-dir, and lets
 * handleCommonOptions print the help text or apply the program folder first. It then checks the
 * positional words and hands the work to the data layer: writing demo histories, importing and
 * pre-calculating, rebuilding conversion rates, printing CSV, or exporting value lists. Wrong
 * calls are thrown as UsageError and missing files as FileError, for the caller to report;
 * otherwise the functions return the exit status.
 */
#include "quorvane-data/DataCommands.h"

#include "data/ConversionTable.h"
#include "data/DemoHistory.h"
#include "data/HistoricalData.h"
#include "data/HistoryImport.h"
#include "data/ImportFlow.h"
#include "data/IndicatorSeries.h"
#include "data/PairList.h"
#include "data/Precalculation.h"
#include "data/ValueList.h"
#include "domain/DateTime.h"
#include "domain/Folders.h"
#include "platform/FileIo.h"
#include "quorvane-data/Arguments.h"
#include "quorvane-data/PrecalcCommand.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

namespace {

// --program-dir is accepted by every command; with() adds it to a command's own valued options.
const std::set<std::string> common = {"--program-dir"};

std::set<std::string> with(std::set<std::string> options) {
    options.insert(common.begin(), common.end());
    return options;
}

// Point sizes come from the program's pair info file when it exists, and otherwise from the
// built-in defaults, so the demo can be written before that file is present.
std::array<double, TPair::count> pointSizesOfProgram() {
    return fileExists(getPairInfoFileName()) ? pointSizesOf(TPairList()) : defaultPointSizes();
}

// "close", "average:20", "min:30d", "+2sd:40", …: a classic line and its period (N bars, or Nd days).
std::pair<TLineType, TCalcPeriod> lineNamed(const std::string& text) {
    // Text up to the first colon names the line and the rest is the period; without a colon the
    // period is empty. For "min:30d" the name is "min", the period "30d", days is true, and the
    // loop looks for a day period whose value prints as "30". "average:20" finds the bar period
    // 20, while "average:30d" is refused because day periods are only for min and max.
    const size_t colon = text.find(':');
    const std::string name = text.substr(0, colon);
    const std::string period = colon == std::string::npos ? std::string() : text.substr(colon + 1);
    const std::pair<const char*, TLineType> names[] = {{"close", 0}, {"average", 1}, {"min", 2},  {"max", 3},
                                                       {"+1sd", 4},  {"+2sd", 5},    {"+3sd", 6}, {"-1sd", 7},
                                                       {"-2sd", 8},  {"-3sd", 9}};
    for (const auto& [known, line] : names) {
        if (name != known) {
            continue;
        }
        // The close is the only line without a period, and it is returned with period 0.
        if (line == 0) {
            if (!period.empty()) {
                throw UsageError("the close takes no period");
            }
            return {line, TCalcPeriod(0)};
        }
        const bool days = !period.empty() && period.back() == 'd';
        for (int p = 0; p < TCalcPeriod::count; ++p) {
            const TCalcPeriod candidate(p);
            // A period is taken when its kind matches the suffix (getIsBarPeriod is the opposite
            // of days) and its value equals the digits. "average" with no period compares with an
            // empty text, matches nothing and ends in the error below.
            if (candidate.getIsBarPeriod() != days &&
                std::to_string(candidate.getPeriodValue()) == period.substr(0, period.size() - (days ? 1 : 0)) &&
                (!days || line == 2 || line == 3)) {
                return {line, candidate};
            }
        }
        throw UsageError("no period '" + period + "' for " + name +
                         " (bars: 5 10 20 40 80 160; days for min and max: 1d 2d 3d 5d 10d 30d 60d 120d 360d 720d)");
    }
    throw UsageError("no such line: '" + text + "' (close, average, min, max, +1sd..+3sd, -1sd..-3sd)");
}

// Prints a minute stamp in the same "YYYY-MM-DD HH:MM" form that parseStamp reads, so a printed
// time can be given back as --from.
std::string stampText(std::int32_t stamp) {
    const TCalendarTime t = decodeDateTime(minuteToDateTime(stamp));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
    return buffer;
}

// The stored range holds at most this many bars of a step; a larger count would only pad with nothing,
// and its time arithmetic would overflow.
void limitCount(int count, TTimeStep step) {
    // The bar count is the minutes from firstHistoryStamp to now, divided by the step's minutes. A
    // span of 600,000 minutes holds 10,000 bars of a 60-minute step, so --count 10001 is refused.
    const std::int32_t most = (nowProgramStamp() - firstHistoryStamp) / step.getMinute();
    if (count > most) {
        throw UsageError("--count " + std::to_string(count) + " is more than the stored range holds (" +
                         std::to_string(most) + " bars of " + step.getToString() + ")");
    }
}

// The pair named by a value-list file's name ("3_5_0_2.vll" is USDJPY), for the hint below; "PAIR" when
// the name says nothing.
std::string pairOfValueListName(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    // atoi reads the leading digits of the file name, so "3_5_0_2.vll" gives 3. A name not
    // starting with a digit, or a number not below the pair count, gives "PAIR".
    const int serial = std::atoi(name.c_str());
    return !name.empty() && std::isdigit(static_cast<unsigned char>(name[0])) && serial < TPair::count
               ? TPair(serial).getToString()
               : std::string("PAIR");
}

// A pre-calculated file that is not there: which command makes it.
void requirePrecalculated(const std::string& fileName, const std::string& pairName) {
    // The message names the precalc command for the pair, so a user without the file knows what to
    // run.
    if (!fileExists(fileName)) {
        throw FileError("\"" + fileName + "\" is missing: run \"quorvane-data precalc " + pairName + "\" to make it");
    }
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int runDemo(const std::vector<std::string>& words) {
    const Arguments args(words, common, {"--help", "--if-missing", "--beside-program"});
    if (handleCommonOptions(args,
                            "usage: quorvane-data demo [--if-missing] [--beside-program] [--program-dir DIR]\n"
                            "Writes historicaldata/PAIR.hst of all 16 pairs (a realistic, deterministic one-minute\n"
                            "history of 2007-2010) and etc/conversionrate.txt into the data folder, as the program's\n"
                            "first start offers to. --beside-program writes them into the program folder instead (a\n"
                            "build tree). With --if-missing it does nothing when they are all present there.\n")) {
        return 0;
    }
    const bool beside = args.has("--beside-program");
    // --beside-program picks the program folder's historicaldata and etc; otherwise the data
    // folder and its writable conversion rate file are used.
    const std::string historyFolder = beside ? getHistoricalDataFolder() : getDataHistoricalDataFolder();
    const std::string rateFile = beside ? getEtcFolder() + "conversionrate.txt" : getWritableConversionRateFileName();
    // With --if-missing, the rate file and every pair's .hst are checked, stopping at the first
    // absent one; only when all exist is nothing written.
    if (args.has("--if-missing")) {
        bool complete = fileExists(rateFile);
        for (int p = 0; p < TPair::count && complete; ++p) {
            complete = fileExists(historyFolder + TPair(p).getToString() + ".hst");
        }
        if (complete) {
            return 0;
        }
    }
    const auto start = std::chrono::steady_clock::now();
    std::cout << "Writing the demo history of 16 pairs into " << historyFolder << " ..." << std::endl;
    writeDemoData(historyFolder, rateFile, pointSizesOfProgram());
    std::printf("Done in %.1f s: 16 histories and %s\n", secondsSince(start), rateFile.c_str());
    return 0;
}

int runImport(const std::vector<std::string>& words) {
    const Arguments args(words, with({"--pair", "--format", "--shift-hours", "--source-zone"}),
                         {"--help", "--replace", "--merge-anyway", "--no-precalc"});
    if (handleCommonOptions(
            args, "usage: quorvane-data import --pair PAIR [--format histdata|metatrader|dukascopy|generic]\n"
                  "                            [--source-zone ZONE | --shift-hours H] [--replace | --merge-anyway]\n"
                  "                            [--no-precalc]\n"
                  "                            [--program-dir DIR] FILE...\n"
                  "Brings one-minute history into historicaldata/PAIR.hst of the data folder, which the program\n"
                  "reads before the program folder's, and marks it imported (PAIR.origin); a yen cross also\n"
                  "makes etc/conversionrate.txt again. Several files merge in time order; for a minute given\n"
                  "twice the later file wins. The files are added to the history imported before (their rows\n"
                  "win where both have a minute); --replace puts them in its place instead, and says how many\n"
                  "months of the history before are gone. The demo history is always replaced. Files whose rows\n"
                  "fall on days held before but at other minutes (the same days read on another clock) are not\n"
                  "added: nothing is written and the exit status is 1, unless --merge-anyway adds them as they\n"
                  "are.\n"
                  "Then the pair is pre-calculated, as the program's import window does, so that it can be\n"
                  "tested; --no-precalc leaves that to \"quorvane-data precalc PAIR\" (until then the pair is\n"
                  "not ready: a pair whose history changed is never taken as pre-calculated).\n"
                  "A time followed by a UTC offset (Z, +05:00, GMT+0200) is read on that offset; other text\n"
                  "after the time refuses the row. The source's times are turned into the program's\n"
                  "time (Japan time): --source-zone names the clock they were written on, daylight saving\n"
                  "included; --shift-hours moves them by a fixed number of hours instead. Without either, the\n"
                  "first file's format decides, as in the program's import window: EST for HistData, broker for\n"
                  "MetaTrader, GMT for Dukascopy and the generic format; the clock used is printed. Rows before\n"
                  "2000-01-01 or after the moment of the import are left out.\n"
                  "ZONE is a zone of the tz database or one of these names:\n"
                  "  EST         UTC-5 all year: HistData files\n"
                  "  broker      MetaTrader broker time, UTC+2 in winter and UTC+3 in summer on New York's\n"
                  "              dates: most MetaTrader history exports (ask your broker if unsure)\n"
                  "  GMT         Dukascopy exports\n"
                  "  America/New_York, Europe/Athens, Asia/Tokyo, ...: any other zone\n"
                  "The format is detected when not given:\n"
                  "  histdata    20070102 090000;1.3201;1.3204;1.3199;1.3202;0\n"
                  "  metatrader  2007.01.02,09:00,1.3201,1.3204,1.3199,1.3202,12\n"
                  "  dukascopy   Gmt time,Open,High,Low,Close,Volume / 02.01.2007 09:00:00.000,1.32010,...\n"
                  "  generic     2007-01-02 09:00[:00],open,high,low,close[,volume] (header optional)\n")) {
        return 0;
    }
    if (!args.has("--pair") || args.positional().empty()) {
        throw UsageError("--pair and at least one FILE are needed");
    }
    // The pair and the format are checked before the pair info file, so a misspelled option is
    // reported as such.
    const TPair pair = pairNamed(args.value("--pair"));
    ImportFormat format = ImportFormat::Auto;
    if (args.has("--format") && !parseImportFormat(args.value("--format"), format)) {
        throw UsageError("unknown format '" + args.value("--format") + "'");
    }
    if (!fileExists(getPairInfoFileName())) {
        throw FileError("\"" + getPairInfoFileName() + "\" is missing: the point sizes come from it");
    }
    // --source-zone and --shift-hours both set the source clock, so giving both is refused before
    // any file is read.
    if (args.has("--source-zone") && args.has("--shift-hours")) {
        throw UsageError("--source-zone and --shift-hours are two ways to say one thing: give one");
    }
    TPairList pairs;
    // The point size comes from a TPairList; the check above has already stopped the command when
    // the pair info file is missing.
    const double pointSize = pairs.getItem(pair.getSerial()).pointSize;
    // Each branch below replaces this fixed zone: with a named zone, with a fixed shift of
    // --shift-hours, or with the usual clock of the first file's format.
    TTimeZone zone = TTimeZone::fixed(0);
    if (args.has("--source-zone")) {
        zone = sourceZoneNamed(args.value("--source-zone"));
    } else if (args.has("--shift-hours")) {
        zone = THistoryImport::shiftZone(args.intValue("--shift-hours", 0));
    } else { // the usual clock of the first file's format, decided where the window decides it
        // Only the first file decides the clock. With no --format that file is inspected; if its
        // format cannot be told, first stays Auto, the usual clock of Auto is used, and the
        // message says so.
        const ImportFormat first =
            format != ImportFormat::Auto ? format : inspectImportFile(args.positional().front()).format;
        const std::string usual = usualZoneOf(first);
        zone = sourceZoneNamed(usual);
        if (first == ImportFormat::Auto) {
            std::printf("clock: %s, as the format of the files is not known (--source-zone names another)\n",
                        usual.c_str());
        } else {
            std::printf("clock: %s, the usual clock of %s files (--source-zone names another)\n", usual.c_str(),
                        importFormatName(first).c_str());
        }
    }
    // Every file gets the same format: the one given by --format, or Auto.
    TPairImport job{pair, pointSize, {}};
    for (const std::string& file : args.positional()) {
        job.files.push_back({file, format});
    }
    TImportFlow flow;
    flow.import.replace = args.has("--replace"); // the flag is the user's explicit choice
    const bool mergeAnyway = args.has("--merge-anyway");
    // Called when the new rows fall on held days at other minutes. Returning false keeps the old
    // history, and runImport then exits with 1.
    flow.import.confirmMerge = [mergeAnyway](TPair, int days) {
        if (!mergeAnyway) {
            std::fprintf(stderr,
                         "%d days held before have these rows at other minutes (read on another clock than before?): "
                         "nothing was written.\nImport them with --replace and the right --source-zone, or add "
                         "--merge-anyway to add them as they are.\n",
                         days);
        }
        return mergeAnyway;
    };
    flow.precalculate = !args.has("--no-precalc");
    // Prints the summary of the one pair imported: each file's rejected rows and counts, then the
    // totals. When the old history was kept, confirmMerge has already printed its message, so
    // nothing more is said.
    flow.imported = [](const TImportRun& run) {
        const TPairImportResult& r = run.pairs.front();
        for (const TImportFileSummary& f : r.files) {
            for (const TRefusedRow& row : f.problems) {
                std::cerr << "rejected " << row.text() << '\n';
            }
            std::printf("%s: rows read %ld, imported %ld, rejected %ld, before 2000 or after now (left out) %ld\n",
                        f.file.c_str(), f.rowsRead, f.rowsImported, f.rowsRefused, f.rowsOutsideYears);
        }
        std::printf("rows read: %ld, rejected: %ld, before 2000 or after now (left out): %ld\n", r.rowsRead,
                    r.rowsRejected, r.rowsOutsideYears);
        if (r.keptOld) {
            return; // said as it was declined
        }
        // A merge reports only the days added anyway; a replacement reports how many months of the
        // former history are gone, when there are any.
        if (r.merged) {
            std::printf("added to the history imported before\n");
            if (r.daysAtOtherMinutes > 0) {
                std::printf("%d days held before had these rows at other minutes: added anyway (--merge-anyway)\n",
                            r.daysAtOtherMinutes);
            }
        } else if (r.monthsReplaced > 0) {
            std::printf("replaced the history imported before: %d months of it are gone\n", r.monthsReplaced);
        }
        std::printf("first bar: %s\nlast bar:  %s\nweekday minutes covered: %.1f %%\nwritten: %s\n",
                    stampText(r.firstTime).c_str(), stampText(r.lastTime).c_str(), 100.0 * r.weekdayCoverage,
                    r.written.c_str());
        if (run.ratesWritten) {
            std::printf("conversion rates written: %s\n", getWritableConversionRateFileName().c_str());
        }
        // Each pair whose tests need another pair's real rates is named together with the pair to
        // import.
        for (const TImportRun::Unpriced& u : run.unpriced) {
            std::printf("tests of %s are priced in yen only with real rates: import %s too\n",
                        u.pair.getToString().c_str(), u.needs.getToString().c_str());
        }
    };
    TImportRun run;
    int status = 0;
    // withPrecalcProgress runs the import inside its callback and returns the exit status; the
    // progress object is stored in the flow before importing, so the pre-calculation that follows
    // uses it.
    if (flow.precalculate) { // then the pair is pre-calculated, with its progress
        status = withPrecalcProgress([&](const TPrecalculationProgress& progress) {
            flow.precalculation = progress;
            importAndPrecalculate({job}, zone, flow, run);
        });
    } else {
        importAndPrecalculate({job}, zone, flow, run);
        std::printf("not pre-calculated: run \"quorvane-data precalc %s\" before testing it\n",
                    pair.getToString().c_str());
    }
    // A declined merge is a failure, whatever the pre-calculation status was, and it is reported
    // before any rates problem.
    if (!run.pairs.empty() && run.pairs.front().keptOld) {
        return 1; // the history is as it was
    }
    if (!run.ratesProblem.empty()) { // the history is in, but tests cannot be priced with it: a failure
        std::cerr << "quorvane-data: the conversion rates could not be written: " << run.ratesProblem
                  << "\n(run \"quorvane-data rates\" once the cause is mended)\n";
        return 1;
    }
    return status;
}

int runRates(const std::vector<std::string>& words) {
    const Arguments args(words, common, {"--help"});
    if (handleCommonOptions(args,
                            "usage: quorvane-data rates [--program-dir DIR]\n"
                            "Rebuilds etc/conversionrate.txt of the data folder from the yen-cross histories present\n"
                            "(each day's last close; missing on a day without bars).\n")) {
        return 0;
    }
    // The data folder's etc folder is made first, because the rate file is written there; the
    // rates are built from the histories that getSourceFileName finds.
    createFolders(getDataEtcFolder());
    writeConversionRates(getSourceFileName, getWritableConversionRateFileName());
    std::cout << "written: " << getWritableConversionRateFileName() << '\n';
    return 0;
}

int runInspect(const std::vector<std::string>& words) {
    // One set of options serves all four kinds of inspection; --points matters only to bars and
    // line.
    const Arguments args(words, with({"--from", "--count"}), {"--help", "--points"});
    if (handleCommonOptions(
            args, "usage: quorvane-data inspect bars PAIR STEP --from \"YYYY-MM-DD[ HH:MM]\" --count N [--points]\n"
                  "       quorvane-data inspect values FILE.vll --from \"YYYY-MM-DD[ HH:MM]\" --count N\n"
                  "       quorvane-data inspect line PAIR STEP KIND:PERIOD --from \"YYYY-MM-DD[ HH:MM]\" --count N "
                  "[--points]\n"
                  "       quorvane-data inspect indicator PAIR STEP rsi:9|rsi:14|rsi:21|macd:12,26,9|ichimoku:9,26,52\n"
                  "                     --from \"YYYY-MM-DD[ HH:MM]\" --count N\n"
                  "Prints CSV with a header line. STEP is one of 1m 5m 30m 1h 6h 1d. Bars are read from the\n"
                  "pre-calculated ohlc files; prices are formatted, or integer points with --points; a missing\n"
                  "bar or value prints empty fields. An indicator prints its values as the chart draws them at each\n"
                  "bar (Ichimoku in integer points, RSI 0-100, MACD in points), in full precision; empty where there\n"
                  "is none: a missing bar, before the warm-up, a chikou beyond the file.\n"
                  "A line prints a classic line as the chart draws it, computed from the bar files: KIND is close,\n"
                  "average, min, max or a band, PERIOD N bars (5 10 20 40 80 160) or, for min and max, Nd days\n"
                  "(1d 2d 3d 5d 10d 30d 60d 120d 360d 720d); prices to two digits finer than the pair's quotes, or\n"
                  "with --points the chart's single in points (shortest round trip); empty where there is none.\n")) {
        return 0;
    }
    const auto& pos = args.positional();
    // Every kind of inspection needs its kind word, --from and --count, and the count must be
    // positive before it enters any time arithmetic.
    if (pos.empty() || !args.has("--from") || !args.has("--count")) {
        throw UsageError("what to inspect, --from and --count are needed");
    }
    // parseStamp refuses times outside 2000 to the current year, so the start lies in the years
    // history can hold.
    const std::int32_t from = parseStamp(args.value("--from"));
    const int count = args.intValue("--count", 0);
    if (count <= 0) {
        throw UsageError("--count must be positive");
    }
    if (pos[0] == "bars") {
        if (pos.size() != 3) {
            throw UsageError("inspect bars needs PAIR and STEP");
        }
        // The step is parsed before the pair, so a call with both wrong reports the step.
        const TTimeStep step = stepNamed(pos[2]);
        const TPair pair = pairNamed(pos[1]);
        // The pair list is read only for formatted prices; with --points each field prints the
        // stored integer.
        std::unique_ptr<TPairList> pairs;
        if (!args.has("--points")) {
            pairs = std::make_unique<TPairList>(getPairInfoFileName());
        }
        // The count is checked, and the ohlc file must exist, before loadWindow is asked for count
        // bars from the --from time.
        limitCount(count, step);
        requirePrecalculated(getOhlcFileName(pair, step), pair.getToString());
        THistoricalData bars;
        bars.loadWindow(pair, step, from, count);
        std::cout << "time,open,high,low,close\n";
        for (const THistoricalRecord& r : bars.items()) {
            std::cout << stampText(r.time);
            for (std::int32_t v : {r.open, r.high, r.low, r.close}) {
                std::cout << ',';
                // A missing value leaves its field empty, so every row keeps five columns.
                if (hasValue(v)) {
                    std::cout << (pairs ? pairs->priceText(pair, v) : std::to_string(v));
                }
            }
            std::cout << '\n';
        }
        return 0;
    }
    if (pos[0] == "indicator") {
        if (pos.size() != 4) {
            throw UsageError("inspect indicator needs PAIR, STEP and the indicator");
        }
        const std::optional<TIndicatorChoice> choice = TIndicatorChoice::parse(pos[3]);
        if (!choice) {
            throw UsageError("no such indicator: '" + pos[3] +
                             "' (rsi:9, rsi:14, rsi:21, macd:12,26,9 or ichimoku:9,26,52)");
        }
        const TTimeStep step = stepNamed(pos[2]);
        const TPair pair = pairNamed(pos[1]);
        limitCount(count, step);
        requirePrecalculated(getOhlcFileName(pair, step), pair.getToString());
        THistoricalData bars;
        bars.loadWindow(pair, step, from, count);
        // The window is tagged with its pair and step before it is handed to computeIndicator.
        bars.pair = pair;
        bars.timeStep = step;
        // The chikou of the window's last bars is the close 26 valid bars later, where the file has it.
        const int barsAfter = choice->kind == TIndicatorChoice::Kind::Ichimoku ? choice->parameters[1] : 0;
        const std::vector<std::vector<double>> lines = computeIndicator(*choice, bars, barsAfter);
        std::cout << "time";
        for (const std::string& name : choice->lineNames()) {
            std::cout << ',' << name;
        }
        std::cout << '\n';
        for (int i = 0; i < bars.getCount(); ++i) {
            std::cout << stampText(bars.getItem(i).time);
            for (const std::vector<double>& line : lines) {
                std::cout << ',';
                // A NaN is a value the chart does not draw at that bar and prints as an empty
                // field; other values print in the shortest text that reads back the same.
                if (!std::isnan(line[static_cast<size_t>(i)])) {
                    std::cout << shortest(line[static_cast<size_t>(i)]);
                }
            }
            std::cout << '\n';
        }
        return 0;
    }
    if (pos[0] == "values") {
        if (pos.size() != 2) {
            throw UsageError("inspect values needs FILE.vll");
        }
        requirePrecalculated(pos[1], pairOfValueListName(pos[1]));
        TValueList values;
        values.loadFromFile(pos[1], from, from + 1); // learns the time step from the header
        limitCount(count, values.timeStep);
        // With the step known, the count is checked, the start is aligned with alignTime, and the
        // file is read again over count steps. For 10 bars of a 60-minute step, that spans start
        // to start + 600.
        const std::int32_t start = alignTime(from, values.timeStep);
        values.loadFromFile(pos[1], start, start + count * values.timeStep.getMinute());
        std::cout << "time,value\n";
        for (int i = 0; i < values.getCount(); ++i) {
            const TValueRecord& v = values.getItem(i);
            std::cout << stampText(v.time) << ',';
            if (hasValueF(v.value)) {
                char buffer[32];
                std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v.value));
                std::cout << buffer;
            }
            std::cout << '\n';
        }
        return 0;
    }
    if (pos[0] == "line") {
        if (pos.size() != 4) {
            throw UsageError("inspect line needs PAIR, STEP and the line");
        }
        const auto [line, period] = lineNamed(pos[3]);
        const TTimeStep step = stepNamed(pos[2]);
        const TPair pair = pairNamed(pos[1]);
        limitCount(count, step);
        requirePrecalculated(getOhlcFileName(pair, step), pair.getToString());
        std::unique_ptr<TPairList> pairs;
        if (!args.has("--points")) {
            pairs = std::make_unique<TPairList>(getPairInfoFileName());
        }
        TValueList values;
        // The line is computed from the bar files, not read from a value list.
        values.computeLine(pair, step, line, period, from, count);
        std::cout << "time,value\n";
        for (int i = 0; i < values.getCount(); ++i) {
            const TValueRecord& v = values.getItem(i);
            std::cout << stampText(v.time) << ',';
            if (hasValueF(v.value)) { // a line lies between points: two digits finer than the quotes
                // The stored value is in points. Multiplying it by the pair's point size gives the
                // price, which is formatted with the pair's format plus two more zero places; with
                // --points the value prints as it is.
                std::cout << (pairs ? formatFloat(pairs->priceFormat(pair) + "00",
                                                  static_cast<long double>(v.value) * pairs->pointSize(pair))
                                    : shortest(v.value));
            }
            std::cout << '\n';
        }
        return 0;
    }
    throw UsageError("inspect bars, inspect values, inspect line or inspect indicator");
}

int runExport(const std::vector<std::string>& words) {
    const Arguments args(words, with({"--step", "--out"}), {"--help"});
    if (handleCommonOptions(args, "usage: quorvane-data export value-lists PAIR [--step STEP] --out DIR\n"
                                  "Writes the value lists (.vll) of a pre-calculated pair, every step or STEP (1m 5m\n"
                                  "30m 1h 6h 1d), into DIR, byte for byte as earlier versions' pre-calculation wrote\n"
                                  "them into valueList/: 47 lists a step, from the pair's bar files.\n")) {
        return 0;
    }
    const auto& pos = args.positional();
    if (pos.size() != 2 || pos[0] != "value-lists" || !args.has("--out")) {
        throw UsageError("export value-lists PAIR --out DIR");
    }
    const TPair pair = pairNamed(pos[1]);
    std::vector<TTimeStep> steps;
    // With --step only that step is exported; otherwise every TQuorvaneTimeStep is, in serial
    // order.
    if (args.has("--step")) {
        steps.push_back(stepNamed(args.value("--step")));
    } else {
        for (int q = 0; q < TQuorvaneTimeStep::count; ++q) {
            steps.push_back(TQuorvaneTimeStep(q).getTimeStep());
        }
    }
    // Every chosen step's ohlc file, and the one-day file in any case, must exist before anything
    // is written, so a missing file stops the export before exportValueLists runs.
    for (TTimeStep step : steps) {
        requirePrecalculated(getOhlcFileName(pair, step), pair.getToString());
    }
    requirePrecalculated(getOhlcFileName(pair, TTimeStep(TTimeStep::oneDay)), pair.getToString());
    std::string folder = args.value("--out");
    if (folder.back() != '/') {
        folder += '/';
    }
    exportValueLists(pair, steps, folder);
    // The number printed is 47 times the number of steps, so it is 47 with --step.
    std::cout << "written: " << 47 * steps.size() << " value lists of " << pair.getToString() << " in " << folder
              << '\n';
    return 0;
}
