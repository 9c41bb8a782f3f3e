/*
 * Splits command words into positional words and option values, and turns option texts into domain
 * values: pairs, time steps and minute stamps. The constructor does all the parsing at once,
 * against the sets of valued options and flags it is given; has, value and intValue then only read
 * the map it filled. Every refusal is thrown as UsageError, whose text is meant for the user.
 */
#include "quorvane-data/Arguments.h"

#include "domain/DateTime.h"
#include "domain/Folders.h"
#include "domain/Helpers.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iostream>

Arguments::Arguments(const std::vector<std::string>& words, const std::set<std::string>& valued,
                     const std::set<std::string>& flags) {
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        // A word not starting with "--" is positional, and so is a bare "--"; single-dash words
        // such as "-x" are positional too.
        if (w.rfind("--", 0) != 0 || w == "--") {
            positional_.push_back(w);
            continue;
        }
        std::string name = w;
        std::string value;
        bool inlineValue = false;
        if (auto eq = w.find('='); eq != std::string::npos) {
            name = w.substr(0, eq);
            value = w.substr(eq + 1);
            inlineValue = true;
        }
        // A valued option takes its text after '=' or else the next word, whatever that word is,
        // and a repeated option keeps its last value. A flag given with '=' is refused as unknown.
        if (valued.count(name) > 0) {
            if (!inlineValue) {
                if (i + 1 >= words.size()) {
                    throw UsageError(name + " needs a value");
                }
                value = words[++i];
            }
            values_[name] = value;
        } else if (flags.count(name) > 0 && !inlineValue) {
            values_[name] = "";
        } else {
            throw UsageError("unknown option " + name);
        }
    }
}

std::string Arguments::value(const std::string& option, const std::string& fallback) const {
    auto it = values_.find(option);
    return it == values_.end() ? fallback : it->second;
}

int Arguments::intValue(const std::string& option, int fallback) const {
    if (!has(option)) {
        return fallback;
    }
    try {
        // Only std::invalid_argument from parseInt is turned into a UsageError here.
        return parseInt(value(option));
    } catch (const std::invalid_argument&) {
        throw UsageError(option + " needs a whole number, not '" + value(option) + "'");
    }
}

TPair pairNamed(const std::string& name) {
    std::string upper = name;
    // Upper-casing first lets "usdjpy" match the pair whose text is "USDJPY".
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    for (int p = 0; p < TPair::count; ++p) {
        if (TPair(p).getToString() == upper) {
            return TPair(p);
        }
    }
    throw UsageError("unknown pair '" + name + "'");
}

bool handleCommonOptions(const Arguments& args, const char* help) {
    // --help is answered before --program-dir is applied, so asking for help sets no folder.
    if (args.has("--help")) {
        std::cout << help;
        return true;
    }
    if (args.has("--program-dir")) {
        setProgramFolder(args.value("--program-dir"));
    }
    return false;
}

namespace {
// One table serves stepNamed and stepName, so each short name reads back as itself.
const std::pair<const char*, int> stepNames[] = {{"1m", 0}, {"5m", 2}, {"30m", 4}, {"1h", 5}, {"6h", 7}, {"1d", 9}};
} // namespace

TTimeStep stepNamed(const std::string& name) {
    for (const auto& [text, serial] : stepNames) {
        if (name == text) {
            return TTimeStep(serial);
        }
    }
    throw UsageError("unknown step '" + name + "' (1m 5m 30m 1h 6h 1d)");
}

std::string stepName(TTimeStep step) {
    for (const auto& [text, serial] : stepNames) {
        if (step.getSerial() == serial) {
            return text;
        }
    }
    return step.getToString(); // a step no test is taken at
}

std::int32_t parseStamp(const std::string& text) {
    int y, mo, d, h = 0, mi = 0;
    char tail;
    const int n = std::sscanf(text.c_str(), "%d-%d-%d %d:%d%c", &y, &mo, &d, &h, &mi, &tail);
    // n is 3 for a bare date and 5 for a date and time. A sixth match means trailing text, as in
    // "2007-01-02 09:00x", which is refused, and so is "2007-01-02 9", where n is 4.
    if ((n != 3 && n != 5) || !isValidDate(y, mo, d) || h < 0 || h > 23 || mi < 0 || mi > 59) {
        throw UsageError("'" + text +
                         "' is not a time of the form \"YYYY-MM-DD HH:MM\" or a date \"YYYY-MM-DD\" (its 00:00)");
    }
    // The years history can hold: outside them a minute count would wrap or overflow.
    const int lastYear = yearOfStamp(nowProgramStamp());
    if (y < 2000 || y > lastYear) {
        throw UsageError("'" + text + "' lies outside the years history can hold, 2000 to " + std::to_string(lastYear));
    }
    return dateTimeToMinute(encodeDateTime(y, mo, d, h, mi));
}
