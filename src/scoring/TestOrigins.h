#pragma once
// Whether each test was taken on the demo history or on history the user imported: a file of its own
// beside score.txt (whose layout stays), one line a test, "YYYY/MM/DD hh:mm:ss,PAIR,STEP,demo|imported",
// the test known by its start, pair and time step.
#include "data/HistoricalData.h"
#include "data/HistoryOrigin.h"
#include "domain/Folders.h"
#include "scoring/TestResult.h"
#include "scoring/TestSideFile.h"

#include <string>
#include <vector>

class TTestOrigins : public TTestSideFile {
public:
    // Reads the file (see TTestSideFile); a test it does not know has the origin Unknown.
    explicit TTestOrigins(std::string fileName = getTestOriginFileName());

    THistoryOrigin of(const TTestResult& test) const;
    // Records a test's origin and writes the file.
    void record(const TTestResult& test, THistoryOrigin origin);
    // Records the origin each of `tests` holds (historyOrigin; none for Unknown) and writes the file once.
    void recordAll(const std::vector<const TTestResult*>& tests);
    // The tests of one origin, in their order.
    std::vector<const TTestResult*> only(const std::vector<const TTestResult*>& tests, THistoryOrigin origin) const;
};
