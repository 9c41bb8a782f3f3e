#pragma once
// The score history: every test started, in order, the all-time totals of the finished ones, and the
// file score.txt that keeps them.
#include "data/HistoryOrigin.h"
#include "scoring/TestResult.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TResultList {
public:
    int getCount() const { return static_cast<int>(tests_.size()); }
    TTestResult& getTest(int i) { return *tests_.at(static_cast<size_t>(i)); }
    const TTestResult& getTest(int i) const { return *tests_.at(static_cast<size_t>(i)); }
    void add(std::unique_ptr<TTestResult> test) { tests_.push_back(std::move(test)); }
    void clearTests() { tests_.clear(); }
    bool empty() const { return tests_.empty(); }

private:
    std::vector<std::unique_ptr<TTestResult>> tests_;
};

// The bytes of score.txt at one moment, made on the thread that owns the history and written on any:
// the lines of the tests that can no longer change, shared with the history, then the last test's line.
struct TScoreFileImage {
    std::string fileName;
    std::shared_ptr<const std::string> head;
    std::string tail;

    // Writes the image to a temporary file that is flushed and renamed into place, and drops an update
    // left half done (see writeOver). Throws FileError.
    void write() const;
    // Writes only what differs from `previous`, the image the file is known to hold: an answer rewrites
    // the last line, not the history. The bytes after the common beginning are first kept whole in
    // "<file>.pending" (flushed), then written over the file's end, which is flushed; then the record goes.
    // A kill at any point leaves either the old bytes or the record that makes them new (applyPendingUpdate).
    // Returns false without writing when the images share too little (the history was reloaded, say).
    // `afterRecord` runs once the record is on disk, before the file is touched (a test throws there, as a
    // kill would strike).
    bool writeOver(const TScoreFileImage& previous, const std::function<void()>& afterRecord = {}) const;
};

// An image and the file as it stood once the image was written or read (fileStamp).
struct TScoreFileWritten {
    TScoreFileImage image;
    std::string stamp;
};

// "<file>.pending": an update in place that may not have reached the file.
std::string pendingUpdateName(const std::string& fileName);
// Reads a pending update into `bytes`, the file's bytes as read, when it belongs to them (the same file,
// the bytes before the update as recorded); a record of another file's past is left aside. Writes nothing.
// Returns whether it applied.
bool applyPendingUpdate(const std::string& fileName, std::string& bytes);

struct TScoreCell {
    std::int32_t count = 0;
    float maxProfit = 0;
    float ratingSum = 0;

    float getAverageRating() const;
};

// What a history holds: plain tests (score.txt), whose session numbers set how far each looks ahead;
// drills (drill.txt, the same line format), whose sessions look as far ahead as their entry and exit span;
// or replays (replay.txt), whose session numbers set the horizon and whose exits are where the user closed.
enum class TTestKind { plain, drill, replay };

class TTestOrigins;
class TTestContexts;

// The totals of the finished tests that count are their tallies summed (TTally), with the figures below.
class TQuorvaneResult : public TTally {
public:
    static constexpr int fieldsPerLine = 4 + 9 * TTestResult::sessionCount; // 184
    // A replay's line goes on with each session's orders once a position has closed: "STOP,TARGET,ENTRY_STOP,
    // ENTRY_TARGET,REASON,BOTH" (the levels at the exit and at the entry, prices in points, empty where none is
    // set; REASON 0 none, 1 stop, 2 target, 3 early, 4 horizon; BOTH 0 or 1). Lines without them read as
    // before, and earlier versions read past them.
    static constexpr int orderFields = 6;

    // Loads `fileName` (score.txt, or drill.txt for drills, of the data folder when empty) and computes the
    // totals, profits turned into yen with `rates` (none: only the tests of pairs quoted in yen are scored).
    // The history gives its tests the rates.
    explicit TQuorvaneResult(std::string fileName = {}, const TConversionTable* rates = nullptr,
                             TTestKind kind = TTestKind::plain);
    const TConversionTable* getRates() const { return rates_; }
    // The rates a test taken on history of `origin` is priced with (none of the demo's on imported history).
    const TConversionTable* ratesFor(THistoryOrigin origin) const;
    // Tells each test the history it was taken on, so that its rates fit it, and computes the totals again.
    void setOrigins(const TTestOrigins& origins);
    // Tells each session whether it was answered with the context chart beside it.
    void setContexts(const TTestContexts& contexts);
    TTestKind getKind() const { return kind_; }

    float winRate = 0;
    float averageLoss = 0;
    float averageWin = 0;
    std::int32_t testCount = 0;
    // Finished tests left out of the totals because their profits cannot be turned into yen.
    std::int32_t unconvertibleCount = 0;
    float netWinRate = 0;
    float netAverageLoss = 0;
    TResultList tests;
    float netAverageWin = 0;
    std::int32_t sessionCount = 0;
    float payoffRatio = 0;
    float rating = 0;
    float profitFactor = 0;
    float netProfitFactor = 0;
    float netPayoffRatio = 0;
    std::array<std::array<TScoreCell, 6>, TPair::count> scoreCells{};
    std::array<TScoreCell, TPair::count> pairTotals{};
    std::array<TScoreCell, 6> timeScaleTotals{};
    std::array<float, 4> barRatings{};

    // Takes ownership, computes the test and the totals. Does not save.
    void addTest(std::unique_ptr<TTestResult> test);
    // The same without the totals, for many tests added at once: one calculate() after them.
    void appendTest(std::unique_ptr<TTestResult> test);
    TTestResult* getCurrentTest();
    const TTestResult* getCurrentTest() const;
    bool getHasUnfinishedTest() const;
    // The tests finished and inside the tables, priced or not (the totals count those priced), in order.
    std::vector<const TTestResult*> finishedTests() const;
    void calculate();

    // Writes every test, one line each, to a temporary file that is flushed and renamed into place. When the
    // file read had lines that could not be read, a copy of it is kept beside it first (score.txt.damaged-…),
    // and the file is not replaced when that copy cannot be made. Throws FileError.
    void save();
    // The same, unless the history is as it was read or last written, or the file holds these very bytes
    // already; returns whether it wrote. A file another program replaced while the history stood still is
    // left as that program wrote it.
    bool saveIfChanged();
    // An image of this history was written (by save() or by a writer on another thread).
    void noteWritten(const TScoreFileImage& image);
    // What the file holds, as read (or last written by save()) and not changed since: none when unknown, or
    // once a writer on another thread has written it (the writer then knows).
    std::optional<TScoreFileWritten> fileAsRead() const;
    // What save() writes, without writing it (the damaged file's copy, when one is needed, is made here).
    // Only the last test's line is formatted anew: the lines before it are kept from the last image.
    TScoreFileImage makeFileImage();
    // Reads the file; a missing file is an empty history. Malformed lines are skipped and reported once
    // (file and line numbers); reading writes nothing.
    void load();
    // The copy of the damaged file kept by the last save, empty when none was needed.
    const std::string& getDamagedCopy() const { return damagedCopy_; }
    // The file read had lines that could not be read: tests may be missing that the side files still know.
    bool getHasUnreadLines() const { return damaged_; }

    const std::string& getFileName() const { return fileName_; }
    // The line of a test in score.txt, and its reverse (throws std::invalid_argument for a bad line).
    static std::string formatLine(const TTestResult& test);
    static std::unique_ptr<TTestResult> parseLine(std::string_view line, TTestKind kind = TTestKind::plain);

private:
    const TConversionTable* rates_ = nullptr;
    TTestKind kind_ = TTestKind::plain;
    std::string fileName_;
    bool damaged_ = false;
    std::string damagedCopy_;
    // The lines of tests[0 .. frozenCount_) as last formatted, and the test that was the last of them: only
    // the history's last test takes answers, so the lines before it stay as they were.
    std::shared_ptr<const std::string> frozen_;
    int frozenCount_ = 0;
    const TTestResult* lastFrozen_ = nullptr;
    // The history as it was read or last written, as an image; none before either.
    std::optional<TScoreFileImage> written_;
    // The file's stamp when written_ was read from it or written to it by this thread; empty otherwise.
    std::string writtenStamp_;
};
