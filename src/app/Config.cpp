#include "app/Config.h"

#include <cstdio>

#include "data/PairStates.h"
#include "domain/Translate.h"

#include "domain/Folders.h"
#include "domain/Helpers.h"
#include "domain/Messages.h"
#include "platform/IniFile.h"

#include <algorithm>
#include <cstdio>
#include <optional>

TConfig* config = nullptr;

namespace {
const std::string setting = "setting";
const std::string form = "form";

struct PlaceKeys {
    TWindowId window;
    const char* x;
    const char* y;
    TWindowPlace defaults;
};
// In the order the file keeps them; the chart window also has its size.
// The first start lays the windows side by side: the chart at the top left, the additional-lines
// window to its right, the main window below it; the score board (shown between tests, when the chart
// is hidden) at the top left.
constexpr PlaceKeys placeKeys[] = {{TWindowId::Main, "mainXPos", "mainYPos", {0, 500, 0, 0}},
                                   {TWindowId::Score, "scoreXPos", "scoreYPos", {0, 0, 0, 0}},
                                   {TWindowId::Chart, "chartXPos", "chartYPos", {0, 0, 600, 460}},
                                   {TWindowId::Hint, "hintXPos", "hintYPos", {620, 0, 0, 0}}};

int inList(int index, int entries, int fallback) {
    return index >= 0 && index < entries ? index : fallback;
}

// How much of a window's title strip must lie on a screen for the user to grab it.
constexpr std::int64_t gripWidth = 80, gripHeight = 20;

std::int64_t overlap(std::int64_t a0, std::int64_t a1, std::int64_t b0, std::int64_t b1) {
    return std::max<std::int64_t>(0, std::min(a1, b1) - std::max(a0, b0));
}
} // namespace

TWindowPlace fitToScreens(const TWindowPlace& wanted, bool sized, TWindowPlace size, TWindowPlace minimum,
                          const std::vector<TScreenArea>& screens) {
    TWindowPlace place = wanted;
    if (!sized) {
        place.width = size.width;
        place.height = size.height;
    }
    if (screens.empty()) {
        return place;
    }
    // The screen the title strip lies on, by the most of it; none is the primary's top left.
    const std::int64_t x = place.x, y = place.y;
    const std::int64_t w = std::max(place.width, minimum.width),
                       stripHeight = std::min<std::int64_t>(gripHeight, std::max(place.height, 1));
    const TScreenArea* home = nullptr;
    std::int64_t best = 0;
    for (const TScreenArea& a : screens) {
        const std::int64_t across = overlap(x, x + w, a.x, std::int64_t{a.x} + a.width);
        const std::int64_t down = overlap(y, y + stripHeight, a.y, std::int64_t{a.y} + a.height);
        if (across >= std::min(gripWidth, w) && down >= stripHeight && across * down > best) {
            best = across * down;
            home = &a;
        }
    }
    if (home == nullptr) {
        home = &screens.front();
        place.x = home->x;
        place.y = home->y;
    }
    if (sized) {
        place.width = std::clamp(place.width, std::min(minimum.width, home->width), home->width);
        place.height = std::clamp(place.height, std::min(minimum.height, home->height), home->height);
    }
    // The whole window on its screen: no part of it, a border or a grip, lies beyond the edges.
    auto inside = [](std::int64_t at, std::int64_t length, std::int64_t start, std::int64_t extent) {
        return static_cast<int>(std::max(start, std::min(at, start + extent - length)));
    };
    place.x = inside(place.x, place.width, home->x, home->width);
    place.y = inside(place.y, place.height, home->y, home->height);
    return place;
}

TConfig::TConfig(ISettingsTarget& target, TLineChartSetupList& lines, std::string fileName)
    : target_(target), lines_(lines), fileName_(fileName.empty() ? getConfigFileName() : std::move(fileName)) {
    load();
}

void TConfig::load() {
    loadError_.clear();
    std::optional<TIniFile> read;
    try {
        read.emplace(fileName_);
    } catch (const std::exception& e) {
        loadError_ = e.what(); // every value takes its default
        read.emplace(std::string());
    }
    const TIniFile& ini = *read;
    // An index outside its list selects the default entry.
    target_.setTimeScaleIndex(inList(ini.readInteger(setting, "timeStepComboIndex", 0), timeScaleEntries, 0));
    target_.setPairIndex(inList(ini.readInteger(setting, "pairComboIndex", 4), pairEntries, 4));
    target_.setSoundEnabled(ini.readBool(setting, "isSoundEnabled", true));
    target_.setContextShown(ini.readBool(setting, "isContextShown", false));
    const int speed = ini.readInteger(setting, "replayBarsPerSecond", 2);
    target_.setReplaySpeed(speed == 1 || speed == 5 ? speed : 2);
    target_.setReplayOrders(parseOrderDistances(ini.readString(setting, "replayOrders", "")));
    target_.setYearRange(parseYearRange(ini.readString(setting, "testYears", "")));
    try {
        lines_.fromText(ini.readString(setting, "lineChartSetupListString", ""));
    } catch (const std::exception&) {
        // The entries before the fault stay.
    }
    // An entry with no series to draw (an edited file: a kind that does not exist, a period outside its
    // kind's group) or a third oscillator is left out, and the user is told once.
    const std::vector<std::string> removed = lines_.removeInvalidEntries();
    if (!removed.empty()) {
        std::string list;
        for (const std::string& entry : removed) {
            list += (list.empty() ? "" : "  ") + entry;
        }
        showMessage(
            MessageKind::Warning,
            formatText(translate("TConfig",
                                 "設定ファイル \"%1\" の指標線のうち、種類と期間が合わない線 (または 3 つ目からの "
                                 "RSI・MACD) を外しました: %2"),
                       {fileName_, list}));
    }
    target_.lineSetupChanged();
    for (const PlaceKeys& k : placeKeys) {
        TWindowPlace place;
        place.x = ini.readInteger(form, k.x, k.defaults.x);
        place.y = ini.readInteger(form, k.y, k.defaults.y);
        if (k.window == TWindowId::Chart) {
            place.width = ini.readInteger(form, "chartWidth", k.defaults.width);
            place.height = ini.readInteger(form, "chartHeight", k.defaults.height);
        }
        target_.setWindowPlace(k.window, place);
    }
}

void TConfig::save() const {
    TIniFile ini(fileName_);
    ini.writeInteger(setting, "timeStepComboIndex", target_.getTimeScaleIndex());
    ini.writeInteger(setting, "pairComboIndex", target_.getPairIndex());
    ini.writeBool(setting, "isSoundEnabled", target_.getSoundEnabled());
    ini.writeBool(setting, "isContextShown", target_.getContextShown());
    ini.writeInteger(setting, "replayBarsPerSecond", target_.getReplaySpeed());
    ini.writeString(setting, "replayOrders", orderDistancesText(target_.getReplayOrders()));
    ini.writeString(setting, "testYears", yearRangeText(target_.getYearRange()));
    ini.writeString(setting, "lineChartSetupListString", lines_.toText());
    for (const PlaceKeys& k : placeKeys) {
        const TWindowPlace place = target_.getWindowPlace(k.window);
        ini.writeInteger(form, k.x, place.x);
        ini.writeInteger(form, k.y, place.y);
        if (k.window == TWindowId::Chart) {
            ini.writeInteger(form, "chartWidth", place.width);
            ini.writeInteger(form, "chartHeight", place.height);
        }
    }
    ini.updateFile();
}

std::string yearRangeText(TYearRange range) {
    return range.all() ? std::string() : std::to_string(range.first) + "-" + std::to_string(range.last);
}

TYearRange parseYearRange(const std::string& text) {
    int first = 0, last = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%d-%d%c", &first, &last, &tail) != 2 || first < 2000 || last < first ||
        last > 9999) {
        return {};
    }
    return {first, last};
}

TPair TConfig::getTestPair(const TPairStates& states) const {
    const int k = target_.getPairIndex();
    return k >= 1 ? TPair(k - 1) : states.drawReady();
}

TQuorvaneTimeStep TConfig::getTestTimeScale() const {
    const int k = target_.getTimeScaleIndex();
    return TQuorvaneTimeStep(k >= 1 ? k - 1 : randomRange(0, 5));
}

std::string TConfig::readLanguage(const std::string& fileName) {
    try {
        const TIniFile ini(fileName.empty() ? getConfigFileName() : fileName);
        const std::string language = ini.readString(form, "language", "");
        return language == "ja" || language == "en" ? language : std::string();
    } catch (const std::exception&) {
        return {};
    }
}
