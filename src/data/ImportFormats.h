#pragma once
// The text formats of one-minute history that can be imported, each data line read into a bar, and how a
// file's format is told from its first lines.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class ImportFormat { Auto, HistData, MetaTrader, Dukascopy, Generic };

// "histdata", "metatrader", "dukascopy", "generic" or "auto"; false for any other name.
bool parseImportFormat(const std::string& name, ImportFormat& format);
std::string importFormatName(ImportFormat format);
// The clock a format's files are usually written on, as sourceZoneNamed takes it: "EST" for HistData,
// "broker" for MetaTrader, "GMT" for Dukascopy and the generic format. The window and the tool both start
// from it; the user may name another.
std::string usualZoneOf(ImportFormat format);
// The format of a file, judged from its first lines: the one most of its data rows are valid rows of (a
// bad row or two among them does not decide); Auto when none fits.
ImportFormat detectImportFormat(const std::vector<std::string>& lines);

struct TImportBar {
    std::int32_t time = 0;
    double open = 0, high = 0, low = 0, close = 0;
    // Minutes east of UTC when the row states its own ("Z", "+05:00", "GMT+0200" after the time): then its
    // time is read on that clock, whatever clock the import was given.
    std::optional<int> utcOffset;
};

// Parses one data line. Returns false with a reason for a line that is not a valid bar; a header line
// gives false with an empty reason. Seconds are allowed after the minute; any other text after the time
// must be a UTC offset, or the row is refused.
bool parseImportLine(ImportFormat format, std::string_view line, TImportBar& bar, std::string& reason);

// A line without the blanks and control characters around it.
std::string_view trimImportLine(std::string_view line);
// A line that names columns rather than holding a bar ("Gmt time,Open,…", "<DATE>,<TIME>,…").
bool looksLikeImportHeader(std::string_view line);
