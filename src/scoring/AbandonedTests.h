#pragma once
// The tests the user ended before their last question: a side file beside score.txt (abandoned.txt, the value
// "1"). What was answered stays in the history; such a test is never resumed.
#include "domain/Folders.h"
#include "scoring/TestSideFile.h"

class TAbandonedTests : public TTestSideFile {
public:
    explicit TAbandonedTests(std::string fileName = getAbandonedTestFileName());
    bool has(const TTestResult& t) const { return valueOf(t) != nullptr; }
    void record(const TTestResult& t) { set(t, "1"); }
};
