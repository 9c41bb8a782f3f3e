#pragma once
// Whether each test was taken on the demo history or on history the user imported: a file of its own
// beside score.txt (whose layout stays), one line a test, "YYYY/MM/DD hh:mm:ss,PAIR,STEP,demo|imported",
// the test known by its start, pair and time step.
#include "data/HistoricalData.h"
#include "data/HistoryOrigin.h"
#include "domain/Folders.h"
#include "scoring/TestResult.h"

#include <map>
#include <string>
#include <vector>

class TTestOrigins {
public:
    // Reads the file; a missing or unreadable file knows no test (their origin is Unknown). Lines that
    // cannot be read are reported, and a copy of the file is kept before the next write leaves them out.
    explicit TTestOrigins(std::string fileName = getTestOriginFileName());

    THistoryOrigin of(const TTestResult& test) const;
    // Records a test's origin and writes the file whole (to a temporary name, renamed into place).
    void record(const TTestResult& test, THistoryOrigin origin);
    // Forgets the tests not among `tests` (one the program was ended before it reached the score file, say)
    // and writes the file when any went.
    void keepOnly(const std::vector<const TTestResult*>& tests);
    // The tests of one origin, in their order.
    std::vector<const TTestResult*> only(const std::vector<const TTestResult*>& tests, THistoryOrigin origin) const;

private:
    static std::string keyOf(const TTestResult& test);
    void write();
    std::string fileName_;
    std::map<std::string, THistoryOrigin> origins_;
    bool damaged_ = false;
};
