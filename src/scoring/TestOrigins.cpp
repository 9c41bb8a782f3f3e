/*
 * Keeps each test's history origin in a side file as the word "demo" or "imported", with
 * TTestSideFile doing the keying and writing; the constructor's filter refuses any other value as
 * a bad line. of turns a stored word back into THistoryOrigin, record and recordAll turn origins
 * into words and write the file, and only filters a list by the origin of reads.
 */
#include "scoring/TestOrigins.h"

#include "domain/Translate.h"

TTestOrigins::TTestOrigins(std::string fileName)
    : TTestSideFile(
          std::move(fileName), [](const std::string& value) { return value == "demo" || value == "imported"; },
          translate("TTestOrigins", "履歴の種類のファイル")) {}

THistoryOrigin TTestOrigins::of(const TTestResult& test) const {
    // A test with no entry is Unknown; a stored value other than "demo" reads as Imported, and the
    // constructor's filter lets through only "imported".
    const std::string* value = valueOf(test);
    return value == nullptr   ? THistoryOrigin::Unknown
           : *value == "demo" ? THistoryOrigin::Demo
                              : THistoryOrigin::Imported;
}

void TTestOrigins::record(const TTestResult& test, THistoryOrigin origin) {
    // Unknown is never written, so recording Unknown leaves whatever entry the test already had.
    if (origin != THistoryOrigin::Unknown) {
        set(test, origin == THistoryOrigin::Demo ? "demo" : "imported");
    }
}

void TTestOrigins::recordAll(const std::vector<const TTestResult*>& tests) {
    std::vector<std::pair<const TTestResult*, std::string>> values;
    for (const TTestResult* t : tests) {
        // Unknown tests are left out; setAll writes the file once even when none remain.
        if (t->historyOrigin != THistoryOrigin::Unknown) {
            values.emplace_back(t, t->historyOrigin == THistoryOrigin::Demo ? "demo" : "imported");
        }
    }
    setAll(values);
}

std::vector<const TTestResult*> TTestOrigins::only(const std::vector<const TTestResult*>& tests,
                                                   THistoryOrigin origin) const {
    std::vector<const TTestResult*> kept;
    for (const TTestResult* t : tests) {
        if (of(*t) == origin) {
            kept.push_back(t);
        }
    }
    return kept;
}
