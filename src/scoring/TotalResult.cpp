/*
 * Loads a score history of one line per test, gives each test the yen rates its origin allows, and
 * sums the finished, priced tests into overall, per-pair and per-time-step totals. load parses the
 * file, applies a pending update and keeps the text of every line but the last as a shared head.
 * makeFileImage then formats only tests added since and the last test as the tail, and save or
 * saveIfChanged writes head and tail atomically and records the file's stamp. setOrigins and
 * setContexts copy in what side files hold, setOrigins then recalculating.
 */
#include "scoring/TotalResult.h"

#include "scoring/TestContexts.h"

#include "data/ConversionTable.h"
#include "data/HistoryOrigin.h"
#include "domain/Folders.h"
#include "domain/Helpers.h"
#include "domain/Messages.h"
#include "domain/Missing.h"
#include "domain/Translate.h"
#include "platform/FileIo.h"
#include "platform/TextFile.h"
#include "scoring/TestOrigins.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

float TScoreCell::getAverageRating() const {
    // An empty cell averages 0 instead of dividing by zero.
    return count == 0 ? 0.0f : singleQuotient(ratingSum, count);
}

TQuorvaneResult::TQuorvaneResult(std::string fileName, const TConversionTable* rates, TTestKind kind)
    : rates_(rates), kind_(kind), fileName_(!fileName.empty()          ? std::move(fileName)
                                            : kind == TTestKind::plain ? getScoreFileName()
                                            : kind == TTestKind::drill ? getDrillFileName()
                                                                       : getReplayFileName()) {
    load();
    calculate();
}

void TQuorvaneResult::addTest(std::unique_ptr<TTestResult> test) {
    // appendTest prices and calculates the new test; calculate then rebuilds the history's totals.
    appendTest(std::move(test));
    calculate();
}

const TConversionTable* TQuorvaneResult::ratesFor(THistoryOrigin origin) const {
    // Without a table every test gets null rates and only the kind of history picks a narrower
    // table otherwise.
    if (rates_ == nullptr) {
        return nullptr;
    }
    return origin == THistoryOrigin::Imported ? rates_->forImportedHistory()
           : origin == THistoryOrigin::Demo   ? rates_->forDemoHistory()
                                              : rates_->forUnknownHistory();
}

void TQuorvaneResult::setOrigins(const TTestOrigins& origins) {
    for (int i = 0; i < tests.getCount(); ++i) {
        TTestResult& t = tests.getTest(i);
        // setRates clears each test's calculated mark, so the calculate below prices every counted
        // test again with its new rates.
        t.historyOrigin = origins.of(t);
        t.setRates(ratesFor(t.historyOrigin));
    }
    calculate();
}

void TQuorvaneResult::setContexts(const TTestContexts& contexts) {
    for (int i = 0; i < tests.getCount(); ++i) {
        TTestResult& t = tests.getTest(i);
        // Copies each test's 20 shown contexts onto its sessions by number; no total depends on
        // them, so nothing is recalculated.
        const std::array<TContextShown, TTestResult::sessionCount> shown = contexts.of(t);
        for (int n = 1; n <= TTestResult::sessionCount; ++n) {
            t.sessions[static_cast<size_t>(n - 1)].context = shown[static_cast<size_t>(n - 1)];
        }
    }
}

void TQuorvaneResult::appendTest(std::unique_ptr<TTestResult> test) {
    // Rates come from the test's own origin, whereas load gives every read test the whole table
    // until setOrigins narrows it.
    test->rates = ratesFor(test->historyOrigin);
    test->calculate();
    tests.add(std::move(test));
}

TTestResult* TQuorvaneResult::getCurrentTest() {
    // The last test is the current one, finished or not; an empty history gives null.
    return tests.empty() ? nullptr : &tests.getTest(tests.getCount() - 1);
}

const TTestResult* TQuorvaneResult::getCurrentTest() const {
    return tests.empty() ? nullptr : &tests.getTest(tests.getCount() - 1);
}

bool TQuorvaneResult::getHasUnfinishedTest() const {
    return !tests.empty() && !tests.getTest(tests.getCount() - 1).getIsFinished();
}

namespace {

void addToCell(TScoreCell& total, const TScoreCell& cell) {
    total.count += cell.count;
    total.ratingSum += cell.ratingSum;
    // Counts and rating sums add; the best profit is the larger of the two cells'.
    total.maxProfit = std::max(total.maxProfit, cell.maxProfit);
}

float payoff(float win, float loss) {
    // Win over loss, negated because a loss sum is negative: 300 against -100 gives 3; no loss
    // gives the cap 9.99.
    return isZeroF(loss) ? 9.99f : -singleQuotient(win, loss);
}

} // namespace

std::vector<const TTestResult*> TQuorvaneResult::finishedTests() const {
    std::vector<const TTestResult*> finished;
    for (int i = 0; i < tests.getCount(); ++i) {
        const TTestResult& t = tests.getTest(i);
        // The same filter calculate starts with, so unpriced finished tests are included; they
        // keep the file's order.
        if (t.getIsFinished() && t.getIsInTables()) {
            finished.push_back(&t);
        }
    }
    return finished;
}

void TQuorvaneResult::calculate() {
    // The tally, counters and grid are reset, so each call rebuilds every total from the tests.
    static_cast<TTally&>(*this) = {};
    testCount = 0, sessionCount = 0, unconvertibleCount = 0;
    std::array<float, 4> barSums{};
    scoreCells = {};
    for (int i = 0; i < tests.getCount(); ++i) {
        TTestResult& test = tests.getTest(i);
        // A test outside the tables (only an edited file holds one) stays in the file but not in the totals.
        if (!test.getIsFinished() || !test.getIsInTables()) {
            continue;
        }
        // Without the conversion rates a test not quoted in yen has no profits; it waits for the rates.
        if (!test.getIsConvertible()) {
            ++unconvertibleCount;
            continue;
        }
        // Only the last test takes answers; an earlier one keeps the totals it was given when it was read.
        if (!test.getIsCalculated() || i == tests.getCount() - 1) {
            test.calculate();
        }
        // getIsInTables has refused an invalid pair and a negative time step serial, so both
        // indexes are grid positions.
        TScoreCell& c = scoreCells[static_cast<size_t>(test.pair.getSerial())]
                                  [static_cast<size_t>(quorvaneTimeStepSerialOf(test.timeStep.getSerial()))];
        ++c.count;
        c.ratingSum += test.rating;
        if (test.totalProfit > c.maxProfit) {
            c.maxProfit = test.totalProfit;
        }
        ++testCount;
        sessionCount += test.getAnsweredCount();
        // Tallies are added in file order, which TTally needs for its sums to match.
        static_cast<TTally&>(*this) += test;
        for (size_t k = 0; k < 4; ++k) {
            barSums[k] += test.barRatings[k];
        }
    }
    // Row and column totals of the pair by 6 time steps grid, each with count, rating sum and best
    // profit.
    for (size_t p = 0; p < TPair::count; ++p) {
        pairTotals[p] = {};
        for (size_t t = 0; t < 6; ++t) {
            addToCell(pairTotals[p], scoreCells[p][t]);
        }
    }
    for (size_t t = 0; t < 6; ++t) {
        timeScaleTotals[t] = {};
        for (size_t p = 0; p < TPair::count; ++p) {
            addToCell(timeScaleTotals[t], scoreCells[p][t]);
        }
    }
    for (size_t k = 0; k < 4; ++k) {
        // The bar ratings average the tests' own group ratings instead of pooling their profits.
        barRatings[k] = testCount == 0 ? 0.0f : singleQuotient(barSums[k], testCount);
    }
    averageWin = winCount == 0 ? 0.0f : singleQuotient(winProfit, winCount);
    netAverageWin = netWinCount == 0 ? 0.0f : singleQuotient(netWinProfit, netWinCount);
    averageLoss = lossCount == 0 ? 0.0f : singleQuotient(lossProfit, lossCount);
    netAverageLoss = netLossCount == 0 ? 0.0f : singleQuotient(netLossProfit, netLossCount);
    profitFactor = payoff(winProfit, lossProfit);
    netProfitFactor = payoff(netWinProfit, netLossProfit);
    // Both averages carry their signs: average win 30 against average loss -15 gives 2.
    payoffRatio = payoff(averageWin, averageLoss);
    netPayoffRatio = payoff(netAverageWin, netAverageLoss);
    // The winning profit's share of all profit moved: won 80 and lost 20 gives 80 / 100 = 0.8.
    rating = isZeroF(totalAbsProfit) ? 0.0f : singleQuotient(winProfit, totalAbsProfit);
    // Win rates are over the answered sessions of the counted tests, not over tests.
    winRate = sessionCount == 0 ? 0.0f : singleQuotient(winCount, sessionCount);
    netWinRate = sessionCount == 0 ? 0.0f : singleQuotient(netWinCount, sessionCount);
}

std::string TQuorvaneResult::formatLine(const TTestResult& test) {
    // Numbers written straight into one buffer: a long history's first save formats every line.
    std::string line = formatDate(test.startTime) + "," + formatTime(test.startTime);
    // Room for 2 + 9 × 20 numbers of up to 12 characters beyond the date and time.
    line.reserve(line.size() + 12 * (2 + 9 * TTestResult::sessionCount));
    char number[16];
    auto append = [&line, &number](std::int32_t v) {
        const auto end = std::to_chars(number, number + sizeof number, v).ptr;
        line += ',';
        line.append(number, end);
    };
    append(test.pair.getSerial());
    append(test.timeStep.getSerial());
    for (const TSessionRecord& s : test.sessions) {
        for (std::int32_t v : {s.pair.getSerial(), s.timeStep.getSerial(), s.chartStartTime, s.entryTime, s.exitTime,
                               s.entryPrice, s.exitPrice, s.answer.getSerial(), s.answerTime}) {
            append(v);
        }
    }
    // The per-session order fields are written only when some session has an exit reason, stop or
    // target, so other tests keep the shorter layout.
    const bool ordered = std::any_of(test.sessions.begin(), test.sessions.end(), [](const TSessionRecord& s) {
        return s.exitReason != TExitReason::none || s.levels.hasStop() || s.levels.hasTarget();
    });
    if (ordered) {
        // A missing level leaves its field empty, which parseLine reads back as missingValue.
        const auto appendLevel = [&](std::int32_t v) { hasValue(v) ? append(v) : void(line += ','); };
        for (const TSessionRecord& s : test.sessions) {
            appendLevel(s.levels.stop);
            appendLevel(s.levels.target);
            appendLevel(s.entryLevels.stop);
            appendLevel(s.entryLevels.target);
            // Six fields per session, in the order parseLine reads them.
            append(static_cast<std::int32_t>(s.exitReason));
            append(s.bothInOneMinute ? 1 : 0);
        }
    }
    return line;
}

namespace {
// A serial of a field, refused outside its table: a pair of 16 would be read as no pair at all.
int serialIn(std::string_view field, int count, const char* what) {
    const int n = parseInt(field);
    // A count of 5 accepts 0 to 4; anything else throws, and load reports the line.
    if (n < 0 || n >= count) {
        throw std::invalid_argument(std::string(what) + " " + std::string(field) + " is outside 0 to " +
                                    std::to_string(count - 1));
    }
    return n;
}
} // namespace

std::unique_ptr<TTestResult> TQuorvaneResult::parseLine(std::string_view line, TTestKind kind) {
    // Views into the line: a long history is read without a string per field.
    thread_local std::vector<std::string_view> fields;
    fields.clear();
    size_t start = 0;
    for (;;) {
        const size_t comma = line.find(',', start);
        // A trailing comma yields an empty last field: "a,b," splits into three fields.
        fields.push_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    // More fields than the base layout are allowed; only the order block below reads them.
    if (fields.size() < static_cast<size_t>(fieldsPerLine)) {
        throw std::invalid_argument(std::to_string(fieldsPerLine) + " fields expected, " +
                                    std::to_string(fields.size()) + " found");
    }
    auto test = std::make_unique<TTestResult>();
    // Fields 0 and 1 are the date and the time, joined by a space for parseDateTime.
    test->startTime = parseDateTime(std::string(fields[0]) + " " + std::string(fields[1]));
    test->pair.setSerial(serialIn(fields[2], TPair::count, "the pair"));
    test->timeStep.setSerial(serialIn(fields[3], TTimeStep::count, "the time step"));
    for (int s = 0; s < TTestResult::sessionCount; ++s) {
        // Session s's 9 fields start at 4 + 9 × s: the second session (s = 1) starts at field 13.
        const auto field = [&](int k) { return fields[static_cast<size_t>(4 + 9 * s + k)]; };
        const auto at = [&](int k) { return parseInt(field(k)); };
        TSessionRecord& r = test->sessions[static_cast<size_t>(s)];
        r.sessionNumber = s + 1;
        r.pair.setSerial(serialIn(field(0), TPair::count, "the pair"));
        r.timeStep.setSerial(serialIn(field(1), TTimeStep::count, "the time step"));
        r.chartStartTime = at(2);
        r.entryTime = at(3);
        r.exitTime = at(4);
        r.entryPrice = at(5);
        r.exitPrice = at(6);
        // Answer serials run 0 to TPosition::Undefined, so an unanswered session reads back as
        // Undefined.
        r.answer.setSerial(serialIn(field(7), TPosition::Undefined + 1, "the answer"));
        r.answerTime = at(8);
        if (kind == TTestKind::drill) {
            r.barsAhead = r.getBarsAheadByTimes(); // 0, by the session number, for a span no drill sets
        }
    }
    // The order block is read only when every session's order fields are all there; a shorter tail
    // is ignored.
    if (fields.size() >= static_cast<size_t>(fieldsPerLine + orderFields * TTestResult::sessionCount)) {
        for (int s = 0; s < TTestResult::sessionCount; ++s) {
            const auto field = [&](int k) { return fields[static_cast<size_t>(fieldsPerLine + orderFields * s + k)]; };
            const auto level = [&](int k) { return field(k).empty() ? missingValue : parseInt(field(k)); };
            TSessionRecord& r = test->sessions[static_cast<size_t>(s)];
            r.levels = {level(0), level(1)};
            r.entryLevels = {level(2), level(3)};
            // Exit reasons 0 to 4 and a 0 or 1 mark; anything else throws.
            r.exitReason = static_cast<TExitReason>(serialIn(field(4), 5, "the exit reason"));
            r.bothInOneMinute = serialIn(field(5), 2, "the both-in-one-minute mark") == 1;
        }
    }
    return test;
}

namespace {
std::string_view headOf(const TScoreFileImage& image) {
    // A null head stands for an empty head.
    return image.head != nullptr ? std::string_view(*image.head) : std::string_view();
}
bool sameImage(const TScoreFileImage& a, const TScoreFileImage& b) {
    // Tails must match; the same shared head spares comparing its text, which may be long.
    return a.tail == b.tail && (a.head == b.head || headOf(a) == headOf(b));
}
} // namespace

void TQuorvaneResult::save() {
    // save always writes; the stamp taken after the write lets fileAsRead notice a later outside
    // change.
    const TScoreFileImage image = makeFileImage();
    image.write();
    noteWritten(image);
    writtenStamp_ = fileStamp(fileName_);
}

void TQuorvaneResult::noteWritten(const TScoreFileImage& image) {
    written_ = image;
    // The stamp is cleared, so an image whose stamp is not taken again never counts as the file as
    // read.
    writtenStamp_.clear();
}

std::optional<TScoreFileWritten> TQuorvaneResult::fileAsRead() const {
    // Only the image last written or read, with the file's stamp unchanged since; any other change
    // gives none.
    if (!written_ || writtenStamp_.empty() || fileStamp(fileName_) != writtenStamp_) {
        return std::nullopt;
    }
    return TScoreFileWritten{*written_, writtenStamp_};
}

bool TQuorvaneResult::saveIfChanged() {
    const TScoreFileImage image = makeFileImage();
    // Same image as last written: no disk access at all.
    if (written_ && sameImage(*written_, image)) {
        return false;
    }
    if (fileExists(fileName_)) {
        const std::string present = readWholeFile(fileName_);
        const std::string_view head = headOf(image);
        // The file's bytes are compared with head and tail in place, without joining them; equal
        // bytes skip the write and leave written_ as it was.
        if (present.size() == head.size() + image.tail.size() && present.compare(0, head.size(), head) == 0 &&
            present.compare(head.size(), std::string::npos, image.tail) == 0) {
            return false;
        }
    }
    image.write();
    noteWritten(image);
    writtenStamp_ = fileStamp(fileName_);
    return true;
}

TScoreFileImage TQuorvaneResult::makeFileImage() {
    // Lines that could not be read would be lost by the new file: a copy of the damaged file comes first,
    // and without it the file is not replaced.
    if (damaged_ && damagedCopy_.empty()) {
        // Kept in damagedCopy_, so one copy is made per load however many saves follow.
        damagedCopy_ = keepDamagedCopy(fileName_);
    }
    const int count = tests.getCount();
    // Every test but the last is frozen; the last may still take answers.
    const int frozen = std::max(count - 1, 0);
    // The kept lines stand only while they are the lines of the same tests (the history may be reloaded).
    const bool valid = frozen_ != nullptr && frozenCount_ <= frozen &&
                       (frozenCount_ == 0 || &tests.getTest(frozenCount_ - 1) == lastFrozen_);
    // Tests added since are only appended: a head of 10 with 12 tests now formats the 11th here
    // and the 12th as the tail.
    if (!valid || frozenCount_ < frozen) {
        std::string text = valid ? *frozen_ : std::string();
        for (int i = valid ? frozenCount_ : 0; i < frozen; ++i) {
            text += formatLine(tests.getTest(i)) + "\r\n";
        }
        // A new shared string, so images already handed out keep the old head.
        frozen_ = std::make_shared<const std::string>(std::move(text));
        frozenCount_ = frozen;
        lastFrozen_ = frozen > 0 ? &tests.getTest(frozen - 1) : nullptr;
    }
    TScoreFileImage image{fileName_, frozen_, std::string()};
    if (count > 0) {
        image.tail = formatLine(tests.getTest(count - 1)) + "\r\n";
    }
    return image;
}

void TScoreFileImage::write() const {
    // Head and tail are written through AtomicFileWriter and committed together.
    AtomicFileWriter writer(fileName);
    if (head != nullptr) {
        writer.write(*head);
    }
    writer.write(tail);
    writer.commit();
    std::remove(pendingUpdateName(fileName).c_str()); // an update left by a kill is in these bytes or superseded
}

void TQuorvaneResult::load() {
    // Every trace of the previous content is reset first; a missing file leaves an empty history.
    written_.reset();
    writtenStamp_.clear();
    tests.clearTests();
    frozen_.reset();
    frozenCount_ = 0;
    lastFrozen_ = nullptr;
    damaged_ = false;
    damagedCopy_.clear();
    if (!fileExists(fileName_)) {
        return;
    }
    // The file's bytes are read once and its lines parsed where they lie. The lines read stand for their tests
    // in the next save, but for the last one (which takes answers): a long history's first save then formats one
    // line instead of all. When the file is as this program writes it (UTF-8, each line ending with CR LF, none
    // empty or unreadable), its own bytes up to the last line are those lines; otherwise they are copied.
    const std::string stampBefore = fileStamp(fileName_);
    auto bytes = std::make_shared<std::string>(readWholeFile(fileName_));
    // `updated` means the bytes now differ from the file, so the read is not taken as its image
    // below.
    const bool updated = applyPendingUpdate(fileName_, *bytes); // an answer's write a kill cut short
    std::string storage;
    const std::string_view text = decodeText(*bytes, storage);
    // Starts true only when decodeText returned the bytes themselves, not a converted copy in
    // storage.
    bool asWritten = text.data() == bytes->data();
    std::vector<std::string_view> read;
    std::string badLines;
    size_t n = 0, expected = 0; // where the next line starts when every line so far ended with CR LF
    forEachLine(text, [&](std::string_view line) {
        ++n;
        const size_t at = static_cast<size_t>(line.data() - text.data());
        // Each line must start right after the previous line's CR LF and be non-empty; a gap,
        // another line ending or a blank line ends the direct use of the bytes.
        asWritten = asWritten && at == expected && !line.empty();
        // Plus 2 for the CR LF.
        expected = at + line.size() + 2;
        // An empty line is skipped, not reported, yet it still counts for the line numbers.
        if (line.empty()) {
            return;
        }
        try {
            std::unique_ptr<TTestResult> test = parseLine(line, kind_);
            test->rates = rates_; // the origins, when told, may narrow them (setOrigins)
            tests.add(std::move(test));
            read.push_back(line);
        } catch (const std::invalid_argument&) {
            // Line numbers from 1, joined as "3, 7".
            badLines += (badLines.empty() ? "" : ", ") + std::to_string(n);
            // A bad line's text would otherwise stay inside the head taken from the bytes.
            asWritten = false;
        }
    });
    // With one test or none nothing is frozen; a single line becomes the tail.
    if (read.size() > 1) {
        if (asWritten) {
            // The file's own bytes up to the start of the last line become the head, without a
            // copy.
            bytes->resize(static_cast<size_t>(read.back().data() - text.data()));
            frozen_ = std::move(bytes);
        } else {
            std::string kept;
            // Every read line but the last, each given CR LF, so refused and empty lines drop out.
            for (size_t i = 0; i + 1 < read.size(); ++i) {
                kept += read[i];
                kept += "\r\n";
            }
            frozen_ = std::make_shared<const std::string>(std::move(kept));
        }
        // The list was cleared above, so the frozen count is one less than the tests read,
        // matching the head's lines.
        frozenCount_ = tests.getCount() - 1;
        lastFrozen_ = &tests.getTest(frozenCount_ - 1);
    }
    // What was read is what the file holds; a file with lines that could not be read is not.
    written_ = badLines.empty() && !updated ? std::optional(makeFileImage()) : std::nullopt;
    // The stamp counts only if the file did not change while it was being read.
    writtenStamp_ = written_ && fileStamp(fileName_) == stampBefore ? stampBefore : std::string();
    if (!badLines.empty()) {
        // Marks the history damaged, so the next makeFileImage keeps a copy before the file is
        // replaced.
        damaged_ = true;
        showMessage(
            MessageKind::Error,
            formatText(translate("TQuorvaneResult", "成績ファイル \"%1\" の %2 行目を読み込めませんでした。"
                                                    "次に保存する前に、元のファイルの写しを \"%1.damaged-(日時)\" "
                                                    "として残します。"),
                       {fileName_, badLines}));
    }
}
