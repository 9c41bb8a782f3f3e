/*
 * SetUp installs a tick source that reads the fixture's ticks field, seeds the random source and
 * makes a history with an empty file name. It then writes the three sound files and builds the
 * controller last, since the controller takes the history, display and sound. Tests move time by
 * adding to ticks, and they read the display's events, texts and player.played.
 */
#pragma once
// A test controller on recording fakes of the windows and the sound, with a score history of its own.
#include "data/HistoricalData.h"
#include "platform/Ticks.h"
#include "scoring/ReviewFlow.h"
#include "scoring/ScoringFixture.h"
#include "scoring/SoundEffect.h"
#include "scoring/TestController.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Records what the controller shows, in order.
class RecordingDisplay : public IReviewDisplay {
public:
    void drawQuestion(const TSessionRecord& s) override { log("question " + std::to_string(s.sessionNumber)); }
    void drawAnswer(const TSessionRecord& s) override {
        // Throwing before anything is logged lets a test check what the controller saved and
        // played before the answer page failed.
        if (failAnswer) {
            throw FileError("bar file gone");
        }
        log("answer " + std::to_string(s.sessionNumber));
        answered = s;
    }
    void drawReplay(const TSessionRecord& s, int shown) override {
        log("replay " + std::to_string(s.sessionNumber) + " " + std::to_string(shown));
    }
    void showPrompt(const std::string& text) override { prompt = text, log("prompt"); }
    void showResultCard(const TTestResult&, int n, const std::optional<TTradeFigures>& figures) override {
        trade = figures, log("card " + std::to_string(n));
    }
    void setChartCaption(const std::string& text) override { caption = text; }
    void setTopText(const std::string& text) override { top = text; }
    void setBottomText(const std::string& text) override { bottom = text; }
    void showPage(TTestState state) override { log("page " + std::to_string(state)); }
    void showScorePage(int page) override { log("score page " + std::to_string(page)); }
    void showDrillScores() override { log("drill scores"); }
    void showReplayScores() override { log("replay scores"); }
    void showScoreBoard() override { log("score board"); }
    void hideChartWindows() override { log("hide chart"); }
    void reportSaveError(const std::string& text) override { log("save error " + text); }
    // Reports back whatever the setters stored, together with the hidden flag that clearChart
    // keeps.
    TChartState chartState() const override { return {caption, top, bottom, chartHidden}; }
    void showReviewBar(bool visible) override { log(visible ? "review bar" : "no review bar"); }
    void setReviewSteps(bool back, bool on) override { steps = {back, on}; }
    // clearChart(true) leaves the chart visible, so chartHidden becomes false.
    void clearChart(bool visible) override { chartHidden = !visible, log("clear chart"); }

    void log(const std::string& event) { events.push_back(event); }
    std::vector<std::string> events;
    std::string prompt, caption, top, bottom;
    bool chartHidden = true;
    std::pair<bool, bool> steps;
    bool failAnswer = false;
    TSessionRecord answered;            // the session of the last answer page drawn
    std::optional<TTradeFigures> trade; // the figures of the last card shown
};

class RecordingPlayer : public ISoundPlayer {
public:
    // The fixture's sound files contain their own names, so each entry here reads like
    // "correct.wav".
    void play(const std::string& wave) override { played.push_back(wave); }
    std::vector<std::string> played;
};

// Five-minute bars (USDJPY's unless another pair's, around `level` points) over the whole stored range: every
// window is a valid question.
inline void saveWavingBars(TPair pair = TPair(TPair::USDJPY), std::int32_t level = 110000) {
    THistoricalData s;
    s.pair = pair;
    s.timeStep = TTimeStep(TTimeStep::fiveMinutes);
    s.expand(stamp2007, stamp2011);
    for (THistoricalRecord& r : s.items()) {
        // Each close swings up to 400 points around level with a sine of time/700, and high and
        // low sit 5 points either side.
        const auto c = static_cast<std::int32_t>(level + 400 * std::sin(r.time / 700.0));
        r = {r.time, c - 5, c + 5, c, c};
    }
    s.save();
}

class TestControllerTest : public ScoringFixture {
protected:
    void SetUp() override {
        ScoringFixture::SetUp();
        // Answer times are measured from this value, so adding 1500 to ticks before an answer
        // records 1500.
        setTickSource([this] { return ticks; });
        seedRandom(5);
        history = std::make_unique<TQuorvaneResult>(std::string(), rates.get());
        const std::string sounds = sandbox.root() + "/sound/";
        for (const char* name : {"stay.wav", "correct.wav", "wrong.wav"}) {
            // Each file holds its own name as its content, so the recorded plays show which sound
            // was chosen.
            writeTextFile(sounds + name, name);
        }
        sound = std::make_unique<TSoundEffect>(&player, sounds);
        // The controller is declared after the history and sound it refers to, so it is destroyed
        // before them.
        controller = std::make_unique<TTest>(*history, display, sound.get());
    }
    void TearDown() override {
        // The global tick source is cleared before the base teardown, so it no longer refers to
        // this fixture.
        setTickSource({});
        ScoringFixture::TearDown();
    }
    std::uint32_t ticks = 1000;
    RecordingDisplay display;
    RecordingPlayer player;
    std::unique_ptr<TQuorvaneResult> history;
    std::unique_ptr<TSoundEffect> sound;
    std::unique_ptr<TTest> controller;
};
