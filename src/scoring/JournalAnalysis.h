#pragma once
// How the answers went by what the journal and the clock tell of them: by each tag of their notes, by the
// confidence given, and by the market sessions open when the position was entered (the close of the
// question's last bar).
#include "platform/TimeZone.h"
#include "scoring/Journal.h"
#include "scoring/SkillAnalysis.h"
#include "scoring/Trade.h"

#include <string>
#include <vector>

enum class TMarket { tokyo, london, newYork, other };

// The markets open at a time: Tokyo, London and New York, each from 8:00 to 17:00 of its own local time
// with daylight saving; "other" outside all three.
class TMarketSessions {
public:
    // Reads London's and New York's zones from the tz database; throws FileError when it cannot.
    TMarketSessions();
    // At `stamp`, a stored minute (Japan time): the markets open, in the order Tokyo, London, New York; other
    // alone when none is.
    std::vector<TMarket> at(std::int32_t stamp) const;
    static const char* name(TMarket market);

private:
    TTimeZone tokyo_, london_, newYork_;
};

enum class TJournalGrouping { tag, confidence, market };

struct TGroupFigures {
    std::string name;
    TDecidedAnswers answers;
    // The exact (Clopper–Pearson) 95 % interval of the win share.
    TInterval exact() const { return exactShareInterval(answers.wins, answers.decided); }
};

class TJournalAnalysis {
public:
    // Over the answered sessions of `tests` (of `kind`, whose notes `journal` keeps): a row for each tag in
    // the order of the tags' names then "(none)" for answers without one; for confidences 1, 2, 3 and "(none)";
    // or for each market ("Tokyo", "London", "New York", "other"). An answer with two tags, or in two markets,
    // counts in both. Rows without any answer are left out, but for the markets and confidences.
    static std::vector<TGroupFigures> by(const std::vector<const TTestResult*>& tests, TTestKind kind,
                                         const TJournal& journal, TJournalGrouping grouping,
                                         const TMarketSessions& markets);
};
