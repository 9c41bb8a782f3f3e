/*
 * Turns the test controller's requests into drawing on the program's windows. Each question,
 * answer or replay session becomes a TChartPage through pageOf, and drawPage sizes the chart, fits
 * its price range to the levels and the user's drawn lines, draws the page, and then draws the
 * context chart when it is visible. The last page is kept in page_, so redrawLines and showContext
 * can draw it again until clearChart resets it. Unreadable line or context data is shown as a
 * warning once per distinct text, and every warning shares the reported_ set.
 */
#include "app/WindowDisplay.h"

#include "chart/BitmapManager.h"
#include "chart/CandleChartForm.h"
#include "chart/ImageUtil.h"
#include "platform/Dialogs.h"
#include "scoring/ResultBitmap.h"
#include "scoring/ScoreForm.h"

#include <QCoreApplication>

// page_ is set before pageData is called, because pageData reads it. The drawn lines are fetched
// once so that the price range and the lines handed to the window agree.
void TWindowDisplay::drawPage(const TChartPage& page, TPair pair, bool note) {
    TfrmCandleChart& window = *windows_.chart;
    // The chart is sized first so the page is laid out for the window's current size.
    window.syncChartSize();
    page_ = page;
    // When the hook is unset there are no user lines, and the range holds only the page and its
    // levels.
    const std::vector<TDrawnLine> lines = drawnLinesOnScreen ? drawnLinesOnScreen() : std::vector<TDrawnLine>{};
    window.setNoteText(note && noteOnScreen ? noteOnScreen() : QString());
    drawChartPage(*window.chart, *page_, pageData(lines), *windows_.pictures);
    window.setDrawnLines(lines);
    if (window.contextVisible()) {
        drawContext();
    }
    reportLineErrors(pair);
}

TChartPageData TWindowDisplay::pageData() const {
    return pageData(windows_.chart->drawnLines());
}

TChartPageData TWindowDisplay::pageData(const std::vector<TDrawnLine>& drawn) const {
    TChartPageData data = TChartPageData::of(*page_, windows_.lineSetup);
    data.include(page_->stop);
    data.include(page_->target);
    // A trend line has two prices and both must be in range; every other kind adds only price1.
    for (const TDrawnLine& line : drawn) { // the user's lines stay in sight
        data.include(line.price1);
        if (line.kind == TDrawnLine::TKind::trend) {
            data.include(line.price2);
        }
    }
    return data;
}

void TWindowDisplay::drawContext() {
    TfrmCandleChart& window = *windows_.chart;
    try {
        // Any exception from drawing the context leaves it cleared rather than half drawn, and the
        // main chart stays as it is.
        drawContextPage(*window.context, *window.chart, *page_, TChartPageData::contextOf(*page_, windows_.lineSetup),
                        *windows_.pictures);
    } catch (const std::exception& e) {
        // The question stands without it; the user hears once why it is empty.
        window.context->clearLayers();
        window.context->bars.clear();
        // insert().second is true only the first time a text is seen. A context error with the
        // same text as an earlier line error is therefore not shown again.
        if (reported_.insert(e.what()).second) {
            Dialogs::message(MessageKind::Warning,
                             QCoreApplication::translate("TWindowDisplay",
                                                         "上位足のチャートを表示できません。\n%1\n"
                                                         "quorvane-data precalc --force %2 で作り直せます。")
                                 .arg(QString::fromUtf8(e.what()), QString::fromStdString(page_->pair.getToString())),
                             QString(), owner_);
        }
    }
}

bool TWindowDisplay::pageOnScreen() const {
    // A chart with no bars has nothing on it to redraw, even when a page is kept and the window is
    // visible.
    return page_ && windows_.chart->isVisible() && windows_.chart->chart->barCount > 0;
}

void TWindowDisplay::redrawLines() {
    if (!pageOnScreen()) {
        return;
    }
    TfrmCandleChart& window = *windows_.chart;
    // The same page with the lines now chosen; markers and the result card stay.
    window.chart->draw(pageData());
    if (window.contextVisible()) {
        drawContext();
    }
    reportLineErrors(page_->pair);
}

void TWindowDisplay::showContext(bool shown) {
    TfrmCandleChart& window = *windows_.chart;
    window.setContextVisible(shown);
    if (!pageOnScreen()) {
        return;
    }
    // The chart gave up (or took back) the room: both are laid out for their new sizes at once.
    window.syncChartSize();
    // Only the main chart is redrawn when the context is hidden. When it is shown, the context is
    // drawn fresh for the kept page.
    window.chart->redraw();
    if (shown) {
        drawContext();
        reportLineErrors(page_->pair);
    }
}

TChartPage TWindowDisplay::pageOf(const TSessionRecord& s, int barCount) const {
    TChartPage page{s.pair, s.timeStep, s.chartStartTime, barCount, TSessionSelector::questionBars};
    // When isDemo is unset, no page is marked as demo.
    page.demo = isDemo && isDemo(s.pair);
    return page;
}

void TWindowDisplay::drawQuestion(const TSessionRecord& s) {
    drawPage(pageOf(s, TSessionSelector::questionBars), s.pair);
}

void TWindowDisplay::drawAnswer(const TSessionRecord& s) {
    TChartPage page = pageOf(s, TSessionSelector::questionBars + s.getBarsAhead());
    // A replay closed before its horizon: the exit where the user closed, the horizon marked apart.
    const std::int32_t minutes = s.timeStep.getMinute();
    // A level reached closes inside its bar, the horizon's included: the exit at the level's price.
    const bool atLevel = s.exitReason == TExitReason::stop || s.exitReason == TExitReason::target;
    // Example: minutes 5, 12 bars ahead, entry 1000. The end is 1060, or 1065 when the exit was at
    // a level. An exit at 1030 gives exitBar questionBars-1+6. An exit at 1060 without a level
    // gets no exitBar and is left to the horizon.
    const std::int32_t end = s.entryTime + (s.getBarsAhead() + (atLevel ? 1 : 0)) * minutes;
    // minutes > 0 guards the division, and an exit before the entry gets no bar.
    if (minutes > 0 && s.exitTime >= s.entryTime && s.exitTime < end) {
        // An exit at the entry time falls on the last question bar, questionBars-1.
        page.exitBar = TSessionSelector::questionBars - 1 + (s.exitTime - s.entryTime) / minutes;
    }
    if (atLevel) {
        page.exitPrice = s.exitPrice;
    }
    page.stop = s.levels.stop;
    page.target = s.levels.target;
    drawPage(page, s.pair, true);
}

void TWindowDisplay::drawReplay(const TSessionRecord& s, int shown) {
    TChartPage page = pageOf(s, TSessionSelector::questionBars + shown);
    // Only `shown` bars past the question are drawn, while slotCount is the full answer's count.
    page.slotCount = TSessionSelector::questionBars + s.getBarsAhead();
    page.open = true;
    page.stop = s.levels.stop;
    page.target = s.levels.target;
    drawPage(page, s.pair);
}

void TWindowDisplay::reportLineErrors(TPair pair) {
    // The chart's list is copied so the context's errors can be appended without changing it.
    // Context errors count only while the context is visible.
    std::vector<std::string> errors = windows_.chart->chart->lineErrors;
    if (windows_.chart->contextVisible()) {
        const std::vector<std::string>& more = windows_.chart->context->lineErrors;
        errors.insert(errors.end(), more.begin(), more.end());
    }
    for (const std::string& error : errors) {
        if (reported_.insert(error).second) {
            Dialogs::message(MessageKind::Warning,
                             QCoreApplication::translate(
                                 "TWindowDisplay", "指標線のデータを読めないため、その線を表示せずに続けます。\n%1\n"
                                                   "quorvane-data precalc --force %2 で作り直せます。")
                                 .arg(QString::fromStdString(error), QString::fromStdString(pair.getToString())),
                             QString(), owner_);
        }
    }
}

void TWindowDisplay::showPrompt(const std::string& text) {
    TBitmap32 prompt;
    prompt.assign(windows_.pictures->promptImage);
    drawCenteredText(prompt, QString::fromStdString(text), 14, 24, 28, 450, 21, 0xFFFFFFFF);
    windows_.chart->chart->showOverlay(prompt, 1000);
}

void TWindowDisplay::showResultCard(const TTestResult& result, int sessionNumber,
                                    const std::optional<TTradeFigures>& trade) {
    const TResultBitmap card(result, sessionNumber, *windows_.pictures, trade);
    windows_.chart->chart->showOverlay(card, 3000);
}

void TWindowDisplay::setChartCaption(const std::string& text) {
    windows_.chart->setWindowTitle(QString::fromStdString(text));
}

void TWindowDisplay::setTopText(const std::string& text) {
    windows_.chart->setTopText(QString::fromStdString(text));
}

void TWindowDisplay::setBottomText(const std::string& text) {
    windows_.chart->setBottomText(QString::fromStdString(text));
}

void TWindowDisplay::showPage(TTestState state) {
    showMainPage_(state);
    // The start page leaves the chart and lines windows as they are.
    if (state != tsStart) {
        // The test needs both windows: one that a window manager hid or minimised comes back with the page.
        for (QWidget* window : {static_cast<QWidget*>(windows_.chart), windows_.lines}) {
            if (window != nullptr && (window->isHidden() || window->isMinimized())) {
                window->showNormal();
            }
        }
    }
}

void TWindowDisplay::showScorePage(int page) {
    // The score board may be absent, as with a picture of the chart alone, and then the call does
    // nothing.
    if (windows_.scoreBoard != nullptr) {
        windows_.scoreBoard->showScorePage(page);
    }
}

void TWindowDisplay::showReplayScores() {
    if (windows_.scoreBoard != nullptr) {
        windows_.scoreBoard->showReplayScores();
    }
}

void TWindowDisplay::showDrillScores() {
    if (windows_.scoreBoard != nullptr) {
        windows_.scoreBoard->showDrillScores();
    }
}

void TWindowDisplay::showScoreBoard() {
    if (windows_.scoreBoard != nullptr) {
        windows_.scoreBoard->show();
    }
}

void TWindowDisplay::hideChartWindows() {
    windows_.chart->hide();
    if (windows_.lines != nullptr) {
        windows_.lines->hide();
    }
}

void TWindowDisplay::reportSaveError(const std::string& text) {
    Dialogs::message(MessageKind::Warning, QString::fromStdString(text), QString(), owner_);
}

IReviewDisplay::TChartState TWindowDisplay::chartState() const {
    const TfrmCandleChart& w = *windows_.chart;
    // Reports the window's texts and whether it is hidden, read back from the window itself.
    return {w.windowTitle().toStdString(), w.topText().toStdString(), w.bottomText().toStdString(), w.isHidden()};
}

void TWindowDisplay::showReviewBar(bool visible) {
    windows_.chart->setReviewBarVisible(visible);
    if (visible) {
        windows_.chart->show();
        windows_.chart->raise();
    }
}

void TWindowDisplay::setReviewSteps(bool back, bool on) {
    windows_.chart->setReviewSteps(back, on);
}

void TWindowDisplay::clearChart(bool visible) {
    // With page_ reset, pageOnScreen is false, so redrawLines and showContext draw nothing until
    // the next drawPage.
    page_.reset();
    windows_.chart->chart->clearLayers();
    windows_.chart->context->clearLayers();
    windows_.chart->setNoteText(QString());
    windows_.chart->setDrawingTool(TDrawingTool::none);
    windows_.chart->setVisible(visible);
}
