#pragma once
// The user's choices and the window layout across runs, in config.txt: read and applied at once at
// start-up, read from the live windows and written at closing. Holds no copy of the values.
#include "chart/LineChartSetupList.h"
#include "domain/Pair.h"
#include "domain/TimeStep.h"
#include "scoring/Orders.h"

#include <cstdint>
#include <string>
#include <vector>

enum class TWindowId { Main, Score, Chart, Hint };

struct TWindowPlace {
    std::int32_t x = 0, y = 0, width = 0, height = 0; // the size only for the chart window
    bool operator==(const TWindowPlace&) const = default;
};

// A screen's area that windows may take (the task bars left out).
struct TScreenArea {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
};

// A stored place made usable on the screens at hand (the first one is the primary): no larger than the
// screen it lies on and no smaller than `minimum`, and with its title strip on a screen by at least a
// grip's width; otherwise at the primary screen's top left. `size` is the window's outer size where
// the place holds none (the windows of a fixed size). Computed without overflow for any stored value.
TWindowPlace fitToScreens(const TWindowPlace& wanted, bool sized, TWindowPlace size, TWindowPlace minimum,
                          const std::vector<TScreenArea>& screens);

// The years tests draw their windows from, both included; {0, 0} for every year a pair covers.
struct TYearRange {
    int first = 0, last = 0;
    bool all() const { return first == 0 && last == 0; }
    bool operator==(const TYearRange&) const = default;
};
// "2012-2014" for a range, "" for every year; a text that is no range (or a reversed one) is every year.
std::string yearRangeText(TYearRange range);
TYearRange parseYearRange(const std::string& text);

// The live values the settings read and set: the main window's lists and sound switch, the
// additional-lines window's list, and the windows' places.
class ISettingsTarget {
public:
    virtual ~ISettingsTarget() = default;
    virtual int getTimeScaleIndex() const = 0;
    virtual void setTimeScaleIndex(int index) = 0;
    virtual int getPairIndex() const = 0;
    virtual void setPairIndex(int index) = 0;
    virtual TYearRange getYearRange() const = 0;
    virtual void setYearRange(TYearRange range) = 0;
    virtual bool getSoundEnabled() const = 0;
    // Sets the sound object's switch and the button's down state together.
    virtual void setSoundEnabled(bool enabled) = 0;
    // The context chart beside each question: the chart window, the key H and the lines window's box.
    virtual bool getContextShown() const = 0;
    virtual void setContextShown(bool shown) = 0;
    // A replay's bars ahead played one after another (key A): 1, 2 or 5 bars a second.
    virtual int getReplaySpeed() const = 0;
    virtual void setReplaySpeed(int barsPerSecond) = 0;
    // Where a replay's stop and target are placed as a position opens (average true ranges; 0: none).
    virtual TOrderDistances getReplayOrders() const = 0;
    virtual void setReplayOrders(TOrderDistances distances) = 0;
    // The line setup was replaced: the additional-lines window rebuilds its list.
    virtual void lineSetupChanged() = 0;
    virtual TWindowPlace getWindowPlace(TWindowId window) const = 0;
    virtual void setWindowPlace(TWindowId window, const TWindowPlace& place) = 0;
};

class TConfig {
public:
    static constexpr int pairEntries = 17;     // "ランダム" and the 16 pairs
    static constexpr int timeScaleEntries = 7; // "ランダム" and the six time scales

    // The language chosen for good in [form] language= of the settings file (config.txt of the data folder
    // when empty): "ja", "en", or empty when none is (or the file cannot be read).
    static std::string readLanguage(const std::string& fileName = {});

    // Reads `fileName` (config.txt of the user folder when empty) and applies it.
    TConfig(ISettingsTarget& target, TLineChartSetupList& lines, std::string fileName = {});

    // A file that cannot be read gives every default; loadError() then says why.
    void load();
    const std::string& loadError() const { return loadError_; }
    // Throws FileError when the file cannot be written.
    void save() const;

    // The pair and time scale of the next test, drawn at random for "ランダム".
    TPair getTestPair(const class TPairStates& states) const;
    TQuorvaneTimeStep getTestTimeScale() const;
    TYearRange getTestYears() const { return target_.getYearRange(); }
    bool getSoundEnabled() const { return target_.getSoundEnabled(); }
    void setSoundEnabled(bool enabled) { target_.setSoundEnabled(enabled); }

private:
    ISettingsTarget& target_;
    TLineChartSetupList& lines_;
    std::string fileName_;
    std::string loadError_;
};

// The one settings object of the program.
extern TConfig* config;
