/*
 * Sets up the abandoned-tests side file, whose check passes only the stored value "1", under a
 * translated description.
 */
#include "scoring/AbandonedTests.h"

#include "domain/Translate.h"

TAbandonedTests::TAbandonedTests(std::string fileName)
    : TTestSideFile(
          std::move(fileName), [](const std::string& value) { return value == "1"; },
          translate("TAbandonedTests", "途中でやめたテストの記録ファイル")) {}
