#pragma once
// A file of its own beside score.txt (whose layout stays) that tells one thing of each test, one line a
// test: "YYYY/MM/DD hh:mm:ss,PAIR,STEP,VALUE", the test known by its start, pair and time step. A file kept
// for every kind of test writes a drill's or replay's key after "drill " or "replay ", so that a kind's
// entries never meet another's.
#include "scoring/TestResult.h"
#include "scoring/TotalResult.h"

#include <functional>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

class TTestSideFile {
public:
    // Each side file forgets the tests that none of `histories` holds, unless a history had lines it could
    // not read: a test behind such a line comes back with its entries once the line is mended.
    static void keepOnlyTestsOf(const std::vector<const TQuorvaneResult*>& histories,
                                const std::vector<TTestSideFile*>& files);

    // Forgets the tests not among `tests` (one the program was ended before it reached the score file, say)
    // and writes the file when any went.
    void keepOnly(const std::vector<const TTestResult*>& tests);
    // The same with the keys of the tests kept (keyOf, without a kind).
    void keepOnly(const std::unordered_set<std::string>& kept);

protected:
    // Reads the file; a missing or unreadable file knows no test. Lines whose value `readable` refuses are
    // reported (the file named by `description`), and a copy of the file is kept before the next write
    // leaves them out.
    TTestSideFile(std::string fileName, const std::function<bool(const std::string&)>& readable,
                  const std::string& description);

    // The test's value; null when the file does not know the test.
    const std::string* valueOf(const TTestResult& test) const;
    // Sets the test's value and writes the file whole (to a temporary name, renamed into place).
    void set(const TTestResult& test, const std::string& value);
    // Sets the values of many tests and writes the file once.
    void setAll(const std::vector<std::pair<const TTestResult*, std::string>>& values);
    // Forgets the test and writes the file, when it knew the test.
    void erase(const TTestResult& test);
    // The same for a test of `kind`, in a file kept for every kind.
    const std::string* valueOf(TTestKind kind, const TTestResult& test) const;
    void set(TTestKind kind, const TTestResult& test, const std::string& value);
    void erase(TTestKind kind, const TTestResult& test);
    // Every value held.
    std::vector<std::string> values() const;
    // Whether the file knows no test (no key need be made to look one up).
    bool empty() const { return values_.empty(); }

private:
    static std::string keyOf(const TTestResult& test);
    static std::string keyOf(TTestKind kind, const TTestResult& test);
    void write();
    std::string fileName_;
    std::map<std::string, std::string> values_;
    bool damaged_ = false;
};
