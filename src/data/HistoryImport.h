#pragma once
// Turns real one-minute history from common export formats into a source bar file of a pair.
#include "data/HistoricalData.h"
#include "data/ImportFormats.h"
#include "platform/TextFile.h"
#include "platform/TimeZone.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The clock a source's times are on: "EST" (UTC-5 all year, as HistData files are), "broker" (MetaTrader
// broker time: UTC+2 in winter and UTC+3 in summer, changing on New York's dates, so that each day's
// bars end at New York's 17:00), or any zone of the tz database ("GMT", "America/New_York",
// "Europe/Athens", "Asia/Tokyo"). Throws FileError for a name that is none of these.
TTimeZone sourceZoneNamed(const std::string& name);

// The pair a file's name speaks of ("EURUSD.csv", "EUR_USD", "eurusd", "DAT_ASCII_EURUSD_M1_2008.zip"),
// if it names exactly one.
std::optional<TPair> pairOfFileName(const std::string& fileName);

// What a file holds, read once before it is imported: its format, its rows (data lines) and the source
// times of its first and last valid row. An archive's members count together. `error` says why it cannot
// be imported (empty when it can); a file without rows is `empty`. A format that cannot be told leaves
// `format` Auto without an error: the user may name it.
struct TImportFileInfo {
    ImportFormat format = ImportFormat::Auto;
    long rows = 0;
    std::optional<std::int32_t> firstTime, lastTime; // program stamps of the source's wall clock
    std::optional<int> firstOffset, lastOffset;      // the rows' own UTC offsets, when they state one
    bool empty = false;
    std::string error;
};
TImportFileInfo inspectImportFile(const std::string& fileName, ImportFormat format = ImportFormat::Auto);

struct TImportCancelled : std::runtime_error {
    TImportCancelled() : std::runtime_error("the import was cancelled") {}
};

// A refused row: where ("file:line") and why.
struct TRefusedRow {
    std::string where;
    TRowProblem problem;
    // "file:line: reason" in the tools' English.
    std::string text() const { return where + ": " + rowFaultText(problem); }
};

// What one file (or archive) gave: rows read (data lines), imported (valid and inside the years kept: from
// 2000 up to now), refused (not valid) and outside those years, and the first refused rows.
struct TImportFileSummary {
    std::string file;
    long rowsRead = 0, rowsImported = 0, rowsRefused = 0, rowsOutsideYears = 0;
    std::vector<TRefusedRow> problems;
};

class THistoryImport {
public:
    // Prices become points of `pointSize` (nearest); times move by `shiftHours` into the program's time.
    THistoryImport(TPair pair, double pointSize, int shiftHours);
    // Times are wall-clock times of `sourceZone`, turned into the program's time (Japan time) through UTC:
    // right on both sides of every daylight-saving change. In the hour the clocks go back, rows keep their
    // order: a time seen again is the second of the two. A time in the hour they skip is read with the
    // offset before the change.
    THistoryImport(TPair pair, double pointSize, TTimeZone sourceZone);

    // Rows held before those of minutes given again are merged (4 Mi rows; tests make it small).
    void setRowsBeforeMerge(size_t rows) { firstCompaction_ = compactAt_ = rows; }
    // Asked between pieces of every file read; when it answers true the read throws TImportCancelled.
    void setCancelled(std::function<bool()> cancelled) { cancelled_ = std::move(cancelled); }

    // Reads one file, or each CSV and TXT member of a ZIP archive (later files win for a minute given
    // twice), a piece at a time. Throws FileError when it cannot be read, an archive is damaged, encrypted or
    // beyond ZipLimits, the file is empty, or the format cannot be told.
    void addFile(const std::string& fileName, ImportFormat format = ImportFormat::Auto);
    // Takes the rows and files of an import of the same pair read after this one's, as if read here.
    void add(THistoryImport&& later);
    // Reads the bytes of one file already in memory, named `name` in what is reported.
    void addText(std::string_view bytes, const std::string& name, ImportFormat format = ImportFormat::Auto);

    // The clock of a source whose times move by `shiftHours` into the program's time (-24 to 24).
    static TTimeZone shiftZone(int shiftHours);
    // A source's wall-clock minute in the program's time (the first of two in a repeated hour); a row that
    // states its UTC offset is read on that offset instead.
    static std::int32_t programTimeOf(const TTimeZone& sourceZone, std::int32_t sourceMinute,
                                      std::optional<int> rowOffset = std::nullopt);

    long getRowsRead() const;
    long getRowsRejected() const;
    // Valid rows whose time (after the shift) lies before 2000-01-01 or after the moment the import began;
    // they are left out, so a mistyped year cannot stretch the grid over centuries.
    long getRowsOutsideYears() const;
    // The first few rejected rows of all files, as "file:line: reason".
    std::vector<std::string> getProblems() const;
    // Each file read, in order.
    const std::vector<TImportFileSummary>& getFiles() const { return files_; }

    // The merged one-minute series on its grid from the first to the last bar. Throws FileError when no
    // valid row was read.
    THistoricalData build() const;
    // Share of the weekday minutes (Monday to Friday) between the first and last bar that have a bar.
    static double weekdayCoverage(const THistoricalData& series);
    // `older` and `newer` on one grid spanning both: newer's bars where it has them, older's elsewhere.
    static THistoricalData merged(const THistoricalData& older, const THistoricalData& newer);
    // Months (of the program's time) with a bar in `older` and none in `newer`: what replacing loses.
    static int monthsLost(const THistoricalData& older, const THistoricalData& newer);
    // Days with bars in both where most of `newer`'s bars fall at minutes `older` has none: the same rows read
    // on another clock than before, most likely.
    static int daysAtOtherMinutes(const THistoricalData& older, const THistoricalData& newer);

private:
    struct Row {
        std::int32_t time;
        std::int32_t open, high, low, close;
    };
    // A source of text: it calls `member` as each text (a file, an archive's member) begins, then `piece`.
    using Source = std::function<void(const std::function<void(const std::string& member, std::uint64_t bytes)>& member,
                                      const std::function<void(std::string_view piece)>& piece)>;
    void readText(const std::string& fileName, ImportFormat format, const Source& source);
    // Makes room for the rows of a text of `bytes` bytes.
    void expectRows(std::uint64_t bytes);
    // `where` and `number`: the file (and member) and the line's number in it, for a refused row.
    void takeRow(ImportFormat format, std::string_view line, const std::string& where, size_t number,
                 std::int64_t& lastUtc, TImportFileSummary& file);
    // Sorts the rows and keeps the last read of each minute.
    void compactRows();
    // A source's wall-clock minute (program stamp) in the program's time; `lastUtc` is the file's last row.
    std::int64_t toProgramTime(const TImportBar& bar, std::int64_t& lastUtc);

    TPair pair_;
    double pointSize_;
    int pointDecimals_ = -1; // the point size is 10^-pointDecimals_ (nearest double), or -1
    TTimeZone zone_;
    TTimeZone::Steady steady_; // the source clock's offset over the last row's span (none at first)
    std::function<bool()> cancelled_;
    std::int32_t latestTime_;
    std::vector<Row> rows_;
    size_t firstCompaction_ = size_t{1} << 22;
    size_t compactAt_ = firstCompaction_;
    std::vector<TImportFileSummary> files_;
};

// One pair's part of an import: its files (each with its format, Auto to detect) and its point size.
struct TImportFile {
    std::string path;
    ImportFormat format = ImportFormat::Auto;
};
struct TPairImport {
    TPair pair;
    double pointSize = 0;
    std::vector<TImportFile> files;
};

// How an import runs. By default the files are merged into a pair's imported history (their rows win
// where both have a minute); `replace` puts them in its place, after `confirmReplace` (asked with the
// number of months the present history has that the new one lacks; no confirmation when none are lost)
// agrees. A pair on the demo history is always replaced: the demo is no one's data. A merge whose rows fall
// on days held before but at other minutes (the same days read on another clock, say) is done only when
// `confirmMerge`, asked with the number of such days before anything is written, agrees; without it the
// history stays as it was.
struct TImportOptions {
    bool replace = false;
    std::function<bool(TPair pair, int monthsLost)> confirmReplace;
    std::function<bool(TPair pair, int daysAtOtherMinutes)> confirmMerge;
    // Heard as each file begins: the pair's index in the run, the file's index among its files.
    std::function<void(size_t pairIndex, size_t fileIndex)> progress;
    // Asked between files and between pieces of each file.
    std::function<bool()> cancelled;
};

// What became of one pair.
struct TPairImportResult {
    TPair pair;
    std::vector<TImportFileSummary> files;
    long rowsRead = 0, rowsRejected = 0, rowsOutsideYears = 0;
    std::int32_t firstTime = 0, lastTime = 0; // of the pair's history as written
    double weekdayCoverage = 0;
    bool merged = false;        // added to the history the pair had
    int monthsReplaced = 0;     // months of the history before that the new one does not hold
    int daysAtOtherMinutes = 0; // merged days whose rows fall at other minutes than before (a clock changed?)
    bool keptOld = false;       // replacing or merging was declined: nothing written
    std::string written;
};

// What a run did, filled as it goes, so that a run that fails or is cancelled part way still tells what
// it wrote. `unpriced` lists pairs not quoted in yen whose tests no imported yen cross can price, with
// the cross that would (`needs`).
struct TImportRun {
    std::vector<TPairImportResult> pairs;
    bool ratesWritten = false;
    std::string ratesProblem;
    struct Unpriced {
        TPair pair, needs;
    };
    std::vector<Unpriced> unpriced;
};

// Imports the pairs one after another: each pair's history (historicaldata/PAIR.hst of the data folder,
// written atomically), its origin ("imported"), and, once the run ends — also when a later pair failed or
// was cancelled — the conversion rates when a yen cross came in. A cancelled pair throws TImportCancelled
// with its history as it was; a failure throws what failed. `run` holds what was done either way.
void importHistories(const std::vector<TPairImport>& pairs, const TTimeZone& sourceZone, const TImportOptions& options,
                     TImportRun& run);
