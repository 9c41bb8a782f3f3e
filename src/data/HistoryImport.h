#pragma once
// Turns real one-minute history from common export formats into a source bar file of a pair.
#include "data/HistoricalData.h"
#include "platform/TimeZone.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

enum class ImportFormat { Auto, HistData, MetaTrader, Dukascopy, Generic };

// "histdata", "metatrader", "dukascopy", "generic" or "auto"; false for any other name.
bool parseImportFormat(const std::string& name, ImportFormat& format);
std::string importFormatName(ImportFormat format);
// The format of a file, judged from its first lines; Auto when none fits.
ImportFormat detectImportFormat(const std::vector<std::string>& lines);

struct TImportBar {
    std::int32_t time = 0;
    double open = 0, high = 0, low = 0, close = 0;
};

// Parses one data line. Returns false with a reason for a line that is not a valid bar; a header line
// gives false with an empty reason.
bool parseImportLine(ImportFormat format, std::string_view line, TImportBar& bar, std::string& reason);

// The clock a source's times are on: "EST" (UTC-5 all year, as HistData files are), "broker" (MetaTrader
// broker time: UTC+2 in winter and UTC+3 in summer, changing on New York's dates, so that each day's
// bars end at New York's 17:00), or any zone of the tz database ("GMT", "America/New_York",
// "Europe/Athens", "Asia/Tokyo"). Throws FileError for a name that is none of these.
TTimeZone sourceZoneNamed(const std::string& name);

// The pair a file's name speaks of ("EURUSD.csv", "EUR_USD", "eurusd", "DAT_ASCII_EURUSD_M1_2008.zip"),
// if it names exactly one.
std::optional<TPair> pairOfFileName(const std::string& fileName);

// What a file holds, read once before it is imported: its format, its rows (data lines) and the source
// times of its first and last row. An archive's members count together. `error` says why it cannot be
// imported (empty when it can).
struct TImportFileInfo {
    ImportFormat format = ImportFormat::Auto;
    long rows = 0;
    std::optional<std::int32_t> firstTime, lastTime; // program stamps of the source's wall clock
    std::string error;
};
TImportFileInfo inspectImportFile(const std::string& fileName);

class THistoryImport {
public:
    // Prices become points of `pointSize` (nearest); times move by `shiftHours` into the program's time.
    THistoryImport(TPair pair, double pointSize, int shiftHours);
    // Times are wall-clock times of `sourceZone`, turned into the program's time (Japan time) through UTC:
    // right on both sides of every daylight-saving change. In the hour the clocks go back, rows keep their
    // order: a time seen again is the second of the two. A time in the hour they skip is read with the
    // offset before the change.
    THistoryImport(TPair pair, double pointSize, TTimeZone sourceZone);

    // Reads one file, or each CSV and TXT member of a ZIP archive (later files win for a minute given
    // twice). Throws FileError when it cannot be read, an archive is damaged or encrypted, or the format
    // cannot be told.
    void addFile(const std::string& fileName, ImportFormat format = ImportFormat::Auto);
    // Reads the bytes of one file already in memory, named `name` in what is reported.
    void addText(std::string_view bytes, const std::string& name, ImportFormat format = ImportFormat::Auto);

    // The clock of a source whose times move by `shiftHours` into the program's time (-24 to 24).
    static TTimeZone shiftZone(int shiftHours);
    // A source's wall-clock minute in the program's time (the first of two in a repeated hour).
    static std::int32_t programTimeOf(const TTimeZone& sourceZone, std::int32_t sourceMinute);

    long getRowsRead() const { return rowsRead_; }
    long getRowsRejected() const { return rowsRejected_; }
    // Valid rows whose time (after the shift) lies outside 2007–2010, the years the program tests; they are
    // left out, so a mistyped year cannot stretch the grid over centuries.
    long getRowsOutsideYears() const { return rowsOutsideYears_; }
    // The first few rejected rows, as "file:line: reason".
    const std::vector<std::string>& getProblems() const { return problems_; }

    // The merged one-minute series on its grid from the first to the last bar. Throws FileError when no
    // valid row was read.
    THistoricalData build() const;
    // Share of the weekday minutes (Monday to Friday) between the first and last bar that have a bar.
    static double weekdayCoverage(const THistoricalData& series);

private:
    struct Row {
        std::int32_t time;
        std::int64_t order;
        std::int32_t open, high, low, close;
    };
    // A source's wall-clock minute (program stamp) in the program's time; `lastUtc` is the file's last row.
    std::int64_t toProgramTime(std::int32_t sourceMinute, std::int64_t& lastUtc) const;

    TPair pair_;
    double pointSize_;
    TTimeZone zone_;
    std::vector<Row> rows_;
    long rowsRead_ = 0;
    long rowsRejected_ = 0;
    long rowsOutsideYears_ = 0;
    std::vector<std::string> problems_;
};

// One pair's history made from its files and written as its source history (historicaldata/PAIR.hst of
// the data folder, atomically): what the import window and the command-line tool do. `progress` hears
// each file as it begins (its index); `cancelled` is asked between files and before the write, and a
// cancelled import throws TImportCancelled with nothing written.
struct TImportResult {
    long rowsRead = 0, rowsRejected = 0, rowsOutsideYears = 0;
    std::vector<std::string> problems;
    std::int32_t firstTime = 0, lastTime = 0;
    double weekdayCoverage = 0;
    std::string written;
};
struct TImportCancelled : std::runtime_error {
    TImportCancelled() : std::runtime_error("the import was cancelled") {}
};
TImportResult importPairHistory(TPair pair, double pointSize, const TTimeZone& sourceZone,
                                const std::vector<std::string>& files, ImportFormat format = ImportFormat::Auto,
                                const std::function<void(size_t)>& progress = {},
                                const std::function<bool()>& cancelled = {});
