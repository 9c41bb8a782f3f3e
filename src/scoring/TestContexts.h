#pragma once
// Whether each answer of a test was given with the context chart beside the question: a file of its own
// (testcontext.txt), whose value is one character a session, "1" shown, "0" not, "-" not recorded.
#include "domain/Folders.h"
#include "scoring/TestSideFile.h"

#include <array>

class TTestContexts : public TTestSideFile {
public:
    explicit TTestContexts(std::string fileName = getTestContextFileName());

    // Session `number`'s (from 1); unknown for a test or session the file does not know.
    TContextShown of(const TTestResult& test, int number) const;
    // Every session's, looked up once.
    std::array<TContextShown, TTestResult::sessionCount> of(const TTestResult& test) const;
    // Records session `number`'s and writes the file.
    void record(const TTestResult& test, int number, bool shown);
};
