#pragma once
// The text formats of one-minute history that can be imported, each data line read into a bar, and how a
// file's format is told from its first lines.
#include <array>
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

// Why a data line is no valid bar: a value the window words in its language and the tools in theirs.
enum class TRowFault {
    none,
    badTime,    // no valid date and time, or text after the time that is no UTC offset
    notANumber, // `detail` is the text that is no number
    tooFewFields,
    notPositive, // a price is zero or negative
    highBelowLow,
    outsideRange,     // the open or the close lies outside the high-low range
    tooLargeForPoint, // `detail` is the pair whose point size makes it too large
    roundsToZero      // `detail` is the pair whose point size rounds it to 0 points
};
struct TRowProblem {
    TRowFault fault = TRowFault::none;
    std::string detail;
};
// The tools' English for a problem: "high below low".
std::string rowFaultText(const TRowProblem& problem);

// Parses one data line. Returns false with the problem for a line that is not a valid bar. Seconds are allowed
// after the minute; any other text after the time must be a UTC offset, or the row is refused.
bool parseImportLine(ImportFormat format, std::string_view line, TImportBar& bar, TRowProblem& problem);
// A usual row (the time, then four plain decimals) that parseImportLine would take, with each price at most
// `pointDecimals` decimals: its time in `bar`, its prices as whole points of 10^-pointDecimals, exactly, up to
// 2^31 - 3. They are what dividing the prices parseImportLine reads by the point size gives, rounded to the
// nearest point: those quotients lie within a millionth of these whole numbers. False, deciding nothing, for
// any other row, which parseImportLine then reads.
bool parseUsualPoints(ImportFormat format, std::string_view line, int pointDecimals, TImportBar& bar,
                      std::array<std::int32_t, 4>& points);

// A line without the blanks and control characters around it.
std::string_view trimImportLine(std::string_view line);
// A line that names columns rather than holding a bar ("Gmt time,Open,…", "<DATE>,<TIME>,…").
bool looksLikeImportHeader(std::string_view line);
