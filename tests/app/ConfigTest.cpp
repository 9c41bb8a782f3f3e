/*
 * Tests how settings move between the profile file and the live windows. Each TConfig is built
 * over a FakeTarget and a line list, and the constructor reads the file into them; save() writes
 * them back. Each test runs in a FolderSandbox with its data folders made. It checks the defaults,
 * the exact bytes of a save, the values that are refused, the text a save keeps, the random pair
 * and time-scale draws, how stored window places fit the screens, and the language read at start.
 */
#include "app/Config.h"
#include "data/PairStates.h"
#include "domain/Folders.h"
#include "domain/Helpers.h"
#include "domain/Messages.h"
#include "platform/IniFile.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace {

// The live values, as the windows would hold them.
class FakeTarget : public ISettingsTarget {
public:
    int getTimeScaleIndex() const override { return timeScale; }
    void setTimeScaleIndex(int index) override { timeScale = index; }
    int getPairIndex() const override { return pairIndex; }
    void setPairIndex(int index) override { pairIndex = index; }
    bool getSoundEnabled() const override { return sound; }
    void setSoundEnabled(bool enabled) override { sound = enabled; }
    bool getContextShown() const override { return context; }
    void setContextShown(bool shown) override { context = shown; }
    int getReplaySpeed() const override { return replaySpeed; }
    void setReplaySpeed(int barsPerSecond) override { replaySpeed = barsPerSecond; }
    TOrderDistances getReplayOrders() const override { return orders; }
    void setReplayOrders(TOrderDistances distances) override { orders = distances; }
    TYearRange getYearRange() const override { return years; }
    void setYearRange(TYearRange range) override { years = range; }
    // Counts the calls, so that a test can require exactly one list refresh per load.
    void lineSetupChanged() override { ++listRefreshes; }
    // map::at throws std::out_of_range for a window that has no stored place, so a read comes only
    // after setWindowPlace has stored one.
    TWindowPlace getWindowPlace(TWindowId w) const override { return places.at(w); }
    void setWindowPlace(TWindowId w, const TWindowPlace& p) override { places[w] = p; }

    // Each starting value differs from the value a load would give (timeScale and pairIndex -1
    // against defaults 0 and 4, sound off against on), so a test can tell whether the config wrote
    // the field.
    int timeScale = -1, pairIndex = -1, listRefreshes = 0;
    bool sound = false;
    bool context = false;
    int replaySpeed = 2;
    TOrderDistances orders{9, 9};
    TYearRange years{1, 1};
    std::map<TWindowId, TWindowPlace> places;
};

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override { createDataFolders(); }
    // Clears any scripted random source, so the draws one test sets up cannot reach the next test.
    void TearDown() override { setRandomSource({}); }
    // Declared before target and lines, so the sandbox exists before they are built and is
    // destroyed after them.
    FolderSandbox sandbox;
    FakeTarget target;
    TLineChartSetupList lines;
};

} // namespace

// With no file, every field takes its default, and the line list is refreshed once even though it
// stays empty.
TEST_F(ConfigTest, AMissingFileGivesEveryDefault) {
    TConfig settings(target, lines);
    EXPECT_EQ(target.timeScale, 0);
    EXPECT_EQ(target.pairIndex, 4);
    EXPECT_TRUE(target.sound);
    EXPECT_EQ(lines.getCount(), 0);
    EXPECT_EQ(target.listRefreshes, 1);
    EXPECT_EQ(target.places[TWindowId::Chart].width, 600);
    EXPECT_EQ(target.places[TWindowId::Chart].height, 460);
}

TEST_F(ConfigTest, SaveWritesTheEighteenKeysInOrderAndLoadRestoresThem) {
    TConfig settings(target, lines);
    target.timeScale = 3;
    target.pairIndex = 0;
    target.sound = false;
    target.context = true;
    target.replaySpeed = 5;
    target.orders = {1.5, 3};
    target.years = {2012, 2014};
    lines.add(1, 2);
    lines.add(4, 0);
    target.places = {{TWindowId::Main, {10, 20, 0, 0}},
                     {TWindowId::Score, {30, 40, 0, 0}},
                     {TWindowId::Chart, {-5, 60, 700, 500}},
                     {TWindowId::Hint, {70, 80, 0, 0}}};
    settings.save();
    // Shows the key order and the CRLF endings. A negative x such as -5 is written as it stands.
    // Only the chart window stores a width and a height; the others store only a position.
    EXPECT_EQ(readFileBytes(getConfigFileName()),
              "[setting]\r\ntimeStepComboIndex=3\r\npairComboIndex=0\r\nisSoundEnabled=0\r\n"
              "isContextShown=1\r\nreplayBarsPerSecond=5\r\nreplayOrders=1.5:3\r\ntestYears=2012-2014\r\n"
              "lineChartSetupListString=1,2,4,"
              "0\r\n[form]\r\nmainXPos="
              "10\r\nmainYPos="
              "20\r\nscoreXPos=30\r\n"
              "scoreYPos=40\r\nchartXPos=-5\r\nchartYPos=60\r\nchartWidth=700\r\nchartHeight=500\r\n"
              "hintXPos=70\r\nhintYPos=80\r\n");
    // A fresh target and list, so every restored value must come from the file and not from what
    // the first TConfig left behind.
    FakeTarget restored;
    TLineChartSetupList restoredLines;
    TConfig again(restored, restoredLines);
    EXPECT_EQ(restored.timeScale, 3);
    EXPECT_EQ(restored.pairIndex, 0);
    EXPECT_FALSE(restored.sound);
    EXPECT_TRUE(restored.context);
    EXPECT_EQ(restored.replaySpeed, 5);
    EXPECT_EQ(restored.orders, (TOrderDistances{1.5, 3}));
    EXPECT_EQ(restored.years, (TYearRange{2012, 2014}));
    EXPECT_EQ(restoredLines.toText(), "1,2,4,0");
    EXPECT_EQ(restored.places[TWindowId::Chart].x, -5);
    EXPECT_EQ(restored.places[TWindowId::Chart].width, 700);
    EXPECT_EQ(restored.places[TWindowId::Hint].y, 80);
}

// A valid range has an ordered pair of years inside the accepted span. A reversed pair, a range
// starting at 1999, a lone year, trailing text and non-numbers all parse to the empty range, which
// means every year.
TEST_F(ConfigTest, TheYearsOfTestsAreARangeOrEveryYear) {
    const struct {
        const char* text;
        TYearRange range;
    } cases[] = {{"2012-2014", {2012, 2014}},
                 {"2015-2015", {2015, 2015}},
                 {"", {}},
                 {"2014-2012", {}},
                 {"1999-2004", {}},
                 {"2012", {}},
                 {"2012-2014x", {}},
                 {"x-y", {}}};
    for (const auto& c : cases) {
        EXPECT_EQ(parseYearRange(c.text), c.range) << c.text;
    }
    EXPECT_EQ(yearRangeText({}), "");
    // The file has no testYears key at all, so the range falls back to every year.
    writeTextFile(getConfigFileName(), "[setting]\r\npairComboIndex=1\r\n");
    TConfig settings(target, lines);
    EXPECT_TRUE(target.years.all()); // every year unless chosen
}

// Each case writes a fresh file and builds a new TConfig over the same target, so every expected
// field must be set again by that load.
TEST_F(ConfigTest, BadValuesReadAsDefaults) {
    const struct {
        const char* file;
        int timeScale, pairIndex;
        bool sound;
        const char* lines;
        // Set when some line entries are dropped: all the dropped entries are reported together in
        // one message.
        bool toldOfLines; // entries left out, named in one message
    } cases[] = {
        {"[setting]\r\npairComboIndex=1\r\n", 0, 1, true, "", false},
        {"[Setting]\r\nPAIRCOMBOINDEX = 2\r\n", 0, 2, true, "", false}, // case and blanks as the profile format allows
        {"[setting]\r\npairComboIndex=99\r\ntimeStepComboIndex=-1\r\n", 0, 4, true, "", false},
        {"[setting]\r\npairComboIndex=x1\r\ntimeStepComboIndex=2.5\r\nisSoundEnabled=0\r\n", 0, 4, false, "", false},
        {"[setting]\r\nlineChartSetupListString=1,2,x,0,3,1\r\n", 0, 4, true, "1,2", false},
        {"[setting]\r\nlineChartSetupListString=1,2,10,0,3,1\r\n", 0, 4, true, "1,2,3,1", true}, // no kind 10
        // RSI 14, MACD and Ichimoku load; a third oscillator has no pane, nor RSI a period 3.
        {"[setting]\r\nlineChartSetupListString=7,1,8,0,9,0,7,2,7,3\r\n", 0, 4, true, "7,1,8,0,9,0", true},
        {"[setting]\r\nlineChartSetupListString=1,2,4\r\n", 0, 4, true, "1,2", false},
        // A moving average or a band over days has no series; the maximum over days has.
        {"[setting]\r\nlineChartSetupListString=1,10\r\n", 0, 4, true, "", true},
        {"[setting]\r\nlineChartSetupListString=1,2,4,6,3,8,6,5,0,255\r\n", 0, 4, true, "1,2,3,8,6,5", true},
    };
    std::vector<std::string> messages;
    // Collects every message in place of showing it, so each case can count exactly how many it
    // produced.
    setMessageSink([&messages](MessageKind, const std::string& text) { messages.push_back(text); });
    for (const auto& c : cases) {
        writeTextFile(getConfigFileName(), c.file);
        messages.clear();
        TConfig settings(target, lines);
        EXPECT_EQ(messages.size(), c.toldOfLines ? 1u : 0u) << c.file;
        EXPECT_EQ(target.timeScale, c.timeScale) << c.file;
        EXPECT_EQ(target.pairIndex, c.pairIndex) << c.file;
        EXPECT_EQ(target.sound, c.sound) << c.file;
        EXPECT_EQ(lines.toText(), c.lines) << c.file;
    }
    setMessageSink({});
    // Only some speeds are taken: 1 and 5 are kept, while 3 and -1 fall back to 2.
    for (const auto& [text, speed] : {std::pair{"3", 2}, std::pair{"-1", 2}, std::pair{"1", 1}, std::pair{"5", 5}}) {
        writeTextFile(getConfigFileName(), std::string("[setting]\r\nreplayBarsPerSecond=") + text + "\r\n");
        TConfig settings(target, lines);
        EXPECT_EQ(target.replaySpeed, speed) << text;
    }
    // Distances are one of the choices the window offers; any other text places no orders.
    for (const auto& [text, orders] : {std::pair{"1:2", TOrderDistances{1, 2}}, std::pair{"2:4", TOrderDistances{2, 4}},
                                       std::pair{"1:7", TOrderDistances{}}, std::pair{"x", TOrderDistances{}}}) {
        writeTextFile(getConfigFileName(), std::string("[setting]\r\nreplayOrders=") + text + "\r\n");
        TConfig settings(target, lines);
        EXPECT_EQ(target.orders, orders) << text;
    }
}

// The comment line and the [other] section must survive a save, since save updates only its own
// keys.
TEST_F(ConfigTest, SavingKeepsWhatElseTheFileHolds) {
    writeTextFile(getConfigFileName(), "; my notes\r\n[other]\r\nkeep=yes\r\n[setting]\r\npairComboIndex=2\r\n");
    TConfig settings(target, lines);
    settings.save();
    const TIniFile ini(getConfigFileName());
    EXPECT_EQ(ini.readString("other", "keep", ""), "yes");
    EXPECT_EQ(ini.readInteger("setting", "pairComboIndex", 0), 2);
    // rfind with position 0 matches only at the start, so this checks that the file still begins
    // with the comment.
    EXPECT_EQ(readFileBytes(getConfigFileName()).rfind("; my notes\r\n", 0), 0u);
}

// An index above zero names one entry, with the serial one below the index (pair index 5 gives
// serial 4). Index 0 means random, and each getter call draws again.
TEST_F(ConfigTest, RandomEntriesDrawANewPairAndTimeScaleEachTime) {
    TConfig settings(target, lines);
    const TPairStates states; // none ready: the random pair is drawn among all
    target.pairIndex = 5;
    target.timeScale = 6;
    EXPECT_EQ(settings.getTestPair(states).getSerial(), 4);
    EXPECT_EQ(settings.getTestTimeScale().getSerial(), 5);
    target.pairIndex = 0;
    target.timeScale = 0;
    std::vector<double> draws = {0.0, 0.999, 0.5, 0.2};
    size_t next = 0;
    // Answers the draws in the order listed, wrapping round by the modulo. Alternate calls take
    // them: 0.0 and 0.5 go to pairs, 0.999 and 0.2 go to time scales.
    setRandomSource([&] { return draws[next++ % draws.size()]; });
    EXPECT_EQ(settings.getTestPair(states).getSerial(), 0);
    EXPECT_EQ(settings.getTestTimeScale().getSerial(), 5);
    EXPECT_EQ(settings.getTestPair(states).getSerial(), 8);
    EXPECT_EQ(settings.getTestTimeScale().getSerial(), 1);
}

// When a window cannot be fitted it falls back to the origin with the fixed or minimum size. The
// INT_MAX and INT_MIN cases check that adding the size to the position does not overflow.
TEST(FitToScreensTest, StoredPlacesBecomeUsableWithoutOverflow) {
    const std::vector<TScreenArea> one = {{0, 0, 1280, 1024}};
    const std::vector<TScreenArea> two = {{0, 0, 1280, 1024}, {1280, 0, 1920, 1080}};
    const TWindowPlace fixed{0, 0, 375, 96}; // the outer size of a window without a stored size
    const TWindowPlace minimum{0, 0, 200, 150};
    const struct {
        const char* why;
        TWindowPlace wanted;
        bool sized;
        std::vector<TScreenArea> screens;
        TWindowPlace expected;
    } cases[] = {
        {"a place on the screen stays", {10, 500, 602, 485}, true, one, {10, 500, 602, 485}},
        {"a frame just off the left edge comes onto it", {-1, 480, 0, 0}, false, one, {0, 480, 375, 96}},
        {"a window reaching below the screen is moved up", {100, 100, 5000, 5000}, true, one, {0, 0, 1280, 1024}},
        {"a title strip partly above the screen", {100, -10, 0, 0}, false, one, {0, 0, 375, 96}},
        {"narrower than its minimum, less than a grip on screen", {1250, 100, 50, 300}, true, one, {0, 0, 200, 300}},
        {"a huge size is the screen's", {0, 0, 100000, 100000}, true, one, {0, 0, 1280, 1024}},
        {"a tiny size is the minimum", {0, 0, 3, 3}, true, one, {0, 0, 200, 150}},
        {"the largest place does not overflow", {2147483647, 2147483647, 0, 0}, false, one, {0, 0, 375, 96}},
        {"the smallest place does not overflow", {-2147483647 - 1, 0, 0, 0}, false, one, {0, 0, 375, 96}},
        {"a title strip above the screen", {100, -30, 0, 0}, false, one, {0, 0, 375, 96}},
        {"too little of the title strip to grab", {1220, 100, 0, 0}, false, one, {0, 0, 375, 96}},
        {"enough of it to grab: moved in whole", {1190, 100, 0, 0}, false, one, {905, 100, 375, 96}},
        {"at the bottom right corner exactly", {905, 928, 0, 0}, false, one, {905, 928, 375, 96}},
        {"on the second screen, fitted to it", {1300, 10, 1900, 3000}, true, two, {1300, 0, 1900, 1080}},
        {"on a screen that is gone", {1300, 10, 0, 0}, false, one, {0, 0, 375, 96}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fitToScreens(c.wanted, c.sized, fixed, minimum, c.screens), c.expected) << c.why;
    }
}

// The language is read only from [form], with its section and key matched regardless of case, and
// only a language with texts counts. Any other value, or a key in another section, gives the empty
// choice.
TEST_F(ConfigTest, TheLanguageChosenForGoodIsReadAndKeptBySaves) {
    const struct {
        const char* file;
        const char* language;
    } cases[] = {
        {"[form]\r\nlanguage=en\r\n", "en"},  {"[FORM]\r\nLanguage = ja\r\n", "ja"},
        {"[form]\r\nlanguage=fr\r\n", ""}, // no text of ours: no choice
        {"[setting]\r\nlanguage=en\r\n", ""}, {"", ""},
    };
    for (const auto& c : cases) {
        writeTextFile(getConfigFileName(), c.file);
        EXPECT_EQ(TConfig::readLanguage(), c.language) << c.file;
    }
    writeTextFile(getConfigFileName(), "[form]\r\nlanguage=en\r\n");
    // The saved keys do not include the language, so the key survives the save because save keeps
    // the rest of the file.
    TConfig(target, lines).save();
    EXPECT_EQ(TConfig::readLanguage(), "en");
    // With no file there is nothing to read, so no language is chosen.
    std::filesystem::remove(getConfigFileName());
    EXPECT_EQ(TConfig::readLanguage(), "");
}
