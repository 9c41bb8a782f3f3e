/*
 * Sorts answered sessions into rows of win figures by journal tag, by confidence or by the markets
 * open at entry. TMarketSessions turns a stored Japan-time minute into a UTC minute and tests each
 * market's local clock. by() builds the fixed market and confidence rows first and indexes into
 * them, while tag rows are gathered in a map and appended at the end.
 */
#include "scoring/JournalAnalysis.h"

#include "domain/DateTime.h"

#include <map>

namespace {
// Whether `zone`'s wall clock reads 8:00 to 16:59 at the UTC minute.
bool open(const TTimeZone& zone, std::int64_t utc) {
    const std::int64_t local = utc + zone.offsetAt(utc);
    // The double modulo keeps a negative local minute within 0 to 1439, so −60 gives 1380, 23:00
    // of the day before.
    const std::int64_t minuteOfDay = ((local % 1440) + 1440) % 1440;
    return minuteOfDay >= 8 * 60 && minuteOfDay < 17 * 60;
}
} // namespace

TMarketSessions::TMarketSessions()
    : tokyo_(TTimeZone::fixed(9 * 60)), london_(TTimeZone::named("Europe/London")),
      newYork_(TTimeZone::named("America/New_York")) {}

std::vector<TMarket> TMarketSessions::at(std::int32_t stamp) const {
    const TCalendarTime t = decodeDateTime(minuteToDateTime(stamp));
    // Japan time is UTC+9, so 540 minutes are taken off: 9:00 there is 0:00 UTC, when Tokyo reads
    // 9:00 and is open.
    const std::int64_t utc = daysFromCivil(t.year, t.month, t.day) * 1440 + t.hour * 60 + t.minute - 9 * 60;
    std::vector<TMarket> markets;
    for (const auto& [market, zone] : {std::pair{TMarket::tokyo, &tokyo_}, std::pair{TMarket::london, &london_},
                                       std::pair{TMarket::newYork, &newYork_}}) {
        if (open(*zone, utc)) {
            markets.push_back(market);
        }
    }
    return markets.empty() ? std::vector<TMarket>{TMarket::other} : markets;
}

const char* TMarketSessions::name(TMarket market) {
    switch (market) {
    case TMarket::tokyo:
        return "Tokyo";
    case TMarket::london:
        return "London";
    case TMarket::newYork:
        return "New York";
    default:
        return "other";
    }
}

std::vector<TGroupFigures> TJournalAnalysis::by(const std::vector<const TTestResult*>& tests, TTestKind kind,
                                                const TJournal& journal, TJournalGrouping grouping,
                                                const TMarketSessions& markets) {
    static const std::string none = "(none)";
    std::vector<TGroupFigures> rows;
    if (grouping == TJournalGrouping::market) {
        // Rows follow TMarket's order, so a market's enum value is its row index.
        for (TMarket m : {TMarket::tokyo, TMarket::london, TMarket::newYork, TMarket::other}) {
            rows.push_back({TMarketSessions::name(m), {}});
        }
    } else if (grouping == TJournalGrouping::confidence) {
        for (const char* name : {"1", "2", "3"}) {
            rows.push_back({name, {}});
        }
        rows.push_back({none, {}});
    }
    std::map<std::string, TDecidedAnswers> tagged;
    TDecidedAnswers untagged;
    for (const TTestResult* t : tests) {
        for (const TSessionRecord& s : t->sessions) {
            if (!s.getIsAnswered()) {
                continue;
            }
            if (grouping == TJournalGrouping::market) {
                for (TMarket m : markets.at(s.entryMoment())) {
                    rows[static_cast<size_t>(m)].answers.add(s, t->rates);
                }
                continue;
            }
            const TJournalNote note = journal.of(kind, *t, s.sessionNumber);
            if (grouping == TJournalGrouping::confidence) {
                // Confidence c from 1 to 3 goes to row c − 1, and 0 to the fourth row, "(none)".
                rows[static_cast<size_t>(note.confidence == 0 ? 3 : note.confidence - 1)].answers.add(s, t->rates);
            } else if (note.tags.empty()) {
                untagged.add(s, t->rates);
            } else {
                for (const std::string& tag : note.tags) {
                    tagged[tag].add(s, t->rates);
                }
            }
        }
    }
    if (grouping == TJournalGrouping::tag) {
        for (const auto& [tag, answers] : tagged) {
            rows.push_back({tag, answers});
        }
        // Tag rows arrive sorted by name from the map; "(none)" is added when some answer had no
        // tag, or when no tag was seen at all, so this grouping returns at least one row.
        if (untagged.decided > 0 || tagged.empty()) {
            rows.push_back({none, untagged});
        }
    }
    return rows;
}
