#pragma once
// What the test controller shows, on the program's windows: the chart window and its chart, the main
// window's pages, the score board and the additional-lines window.
#include "chart/CandleChart.h"
#include "scoring/ReviewFlow.h"

#include <QString>
#include <functional>
#include <optional>
#include <set>

class QWidget;
class TBitmapManager;
class TfrmCandleChart;
class TfrmScore;
class TLineChartSetupList;

// The windows a display shows the test on and what it draws with. The lines window and the score board
// may be absent (a picture of the chart alone).
struct TDisplayWindows {
    TfrmCandleChart* chart = nullptr;
    QWidget* lines = nullptr;
    TfrmScore* scoreBoard = nullptr;
    const TBitmapManager* pictures = nullptr;
    TLineChartSetupList* lineSetup = nullptr;
};

class TWindowDisplay : public IReviewDisplay {
public:
    // `showMainPage` switches the main window's page; messages are owned by `owner`.
    TWindowDisplay(TDisplayWindows windows, std::function<void(TTestState)> showMainPage, QWidget* owner)
        : windows_(windows), showMainPage_(std::move(showMainPage)), owner_(owner) {}

    void drawQuestion(const TSessionRecord& session) override;
    void drawAnswer(const TSessionRecord& session) override;
    void drawReplay(const TSessionRecord& session, int shown) override;
    void showPrompt(const std::string& text) override;
    void showResultCard(const TTestResult& result, int sessionNumber,
                        const std::optional<TTradeFigures>& trade) override;
    void setChartCaption(const std::string& text) override;
    void setTopText(const std::string& text) override;
    void setBottomText(const std::string& text) override;
    void showPage(TTestState state) override;
    void showScorePage(int page) override;
    void showDrillScores() override;
    void showReplayScores() override;
    void showScoreBoard() override;
    void hideChartWindows() override;
    void reportSaveError(const std::string& text) override;
    TChartState chartState() const override;
    void showReviewBar(bool visible) override;
    void setReviewSteps(bool back, bool on) override;
    void clearChart(bool visible) override;
    // Draws the page on screen again with the lines now chosen (after a change in the lines window).
    void redrawLines();
    // Asked as each page is drawn: the lines the user drew on the answer on screen (its price range holds
    // them) and its journal note in words (shown on answer pages; empty for none).
    std::function<std::vector<TDrawnLine>()> drawnLinesOnScreen;
    std::function<QString()> noteOnScreen;
    // Whether a pair's history is the demo's, which its pages say; unset, none is.
    std::function<bool(TPair)> isDemo;
    // Shows or hides the context chart, drawing it for the page on screen.
    void showContext(bool shown);

private:
    TChartPage pageOf(const TSessionRecord& session, int barCount) const;
    // `note`: whether the page shows the answer's journal note (an answer page's).
    void drawPage(const TChartPage& page, TPair pair, bool note = false);
    // The data of the page on screen with the lines chosen, its price range holding the page's levels and the
    // lines the user drew (`drawn`; by default those on the chart).
    TChartPageData pageData() const;
    TChartPageData pageData(const std::vector<TDrawnLine>& drawn) const;
    // Tells once per reason that a line was left out, and which command makes its bar files again.
    void reportLineErrors(TPair pair);
    bool pageOnScreen() const;
    // The context page beside the page on screen; a bar file it cannot read leaves it empty, said once.
    void drawContext();
    // The page drawn last, until the chart is cleared.
    std::optional<TChartPage> page_;
    TDisplayWindows windows_;
    std::function<void(TTestState)> showMainPage_;
    QWidget* owner_;
    std::set<std::string> reported_;
};
