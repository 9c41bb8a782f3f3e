/*
 * Keeps, for each test, a string with one character per session in a side file. It gives the base
 * class a check that a value is exactly sessionCount characters of '0', '1' or '-'. Lookups turn
 * each character into shown, hidden or unknown. Recording changes one session's character and
 * writes the whole value back.
 */
#include "scoring/TestContexts.h"

#include "domain/Translate.h"

#include <algorithm>

namespace {
bool readable(const std::string& value) {
    return value.size() == TTestResult::sessionCount &&
           std::all_of(value.begin(), value.end(), [](char c) { return c == '0' || c == '1' || c == '-'; });
}
} // namespace

TTestContexts::TTestContexts(std::string fileName)
    : TTestSideFile(std::move(fileName), readable, translate("TTestContexts", "上位足の表示の記録ファイル")) {}

TContextShown TTestContexts::of(const TTestResult& test, int number) const {
    const std::string* value = valueOf(test);
    if (value == nullptr || number < 1 || number > TTestResult::sessionCount) {
        return TContextShown::unknown;
    }
    // Session 1 is character 0: for a value starting "1-0", session 3 reads index 2, '0', so it is
    // hidden.
    const char c = (*value)[static_cast<size_t>(number - 1)];
    return c == '1' ? TContextShown::shown : c == '0' ? TContextShown::hidden : TContextShown::unknown;
}

std::array<TContextShown, TTestResult::sessionCount> TTestContexts::of(const TTestResult& test) const {
    std::array<TContextShown, TTestResult::sessionCount> shown;
    shown.fill(TContextShown::unknown);
    if (const std::string* value = valueOf(test)) {
        for (size_t k = 0; k < shown.size(); ++k) {
            const char c = (*value)[k];
            shown[k] = c == '1' ? TContextShown::shown : c == '0' ? TContextShown::hidden : TContextShown::unknown;
        }
    }
    return shown;
}

void TTestContexts::record(const TTestResult& test, int number, bool shown) {
    if (number < 1 || number > TTestResult::sessionCount) {
        return;
    }
    const std::string* known = valueOf(test);
    // A test not yet in the file starts as all '-', so its other sessions stay unknown rather than
    // hidden.
    std::string value = known != nullptr ? *known : std::string(TTestResult::sessionCount, '-');
    value[static_cast<size_t>(number - 1)] = shown ? '1' : '0';
    set(test, value);
}
