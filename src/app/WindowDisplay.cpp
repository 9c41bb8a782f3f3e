#include "app/WindowDisplay.h"

#include "chart/BitmapManager.h"
#include "chart/CandleChartForm.h"
#include "chart/HintForm.h"
#include "chart/ImageUtil.h"
#include "platform/Dialogs.h"
#include "scoring/ResultBitmap.h"
#include "scoring/ScoreForm.h"

void TWindowDisplay::setUpChart(const TSessionRecord& s, int barCount) {
    frmCandleChart->syncChartSize();
    TCandleChart& chart = *frmCandleChart->chart;
    chart.setStartTime(s.chartStartTime);
    chart.lineSetup = lineChartSetupList;
    chart.pair = s.pair;
    chart.timeStep = s.timeStep;
    chart.barCount = barCount;
    chart.backgroundImage = &bitmapManager->questionImage;
}

void TWindowDisplay::drawQuestion(const TSessionRecord& s) {
    setUpChart(s, TSessionSelector::questionBars);
    TCandleChart& chart = *frmCandleChart->chart;
    chart.maskImage = &bitmapManager->bgMaskImage;
    chart.clearLayers();
    chart.draw();
    reportLineErrors(s);
}

void TWindowDisplay::drawAnswer(const TSessionRecord& s) {
    setUpChart(s, TSessionSelector::questionBars + s.getBarsAhead());
    TCandleChart& chart = *frmCandleChart->chart;
    chart.clearLayers();
    chart.draw();
    drawAnswerMarkers(chart, TSessionSelector::questionBars, s.getBarsAhead());
    reportLineErrors(s);
}

void TWindowDisplay::reportLineErrors(const TSessionRecord& s) {
    for (const std::string& error : frmCandleChart->chart->lineErrors) {
        if (reported_.insert(error).second) {
            Dialogs::message(MessageKind::Warning,
                             QStringLiteral("指標線のデータを読めないため、その線を表示せずに続けます。\n%1\n"
                                            "quorvane-data precalc --force %2 で作り直せます。")
                                 .arg(QString::fromStdString(error), QString::fromStdString(s.pair.getToString())),
                             QString(), owner_);
        }
    }
}

void TWindowDisplay::showPrompt(const std::string& text) {
    TBitmap32 prompt;
    prompt.assign(bitmapManager->promptImage);
    drawCenteredText(prompt, QString::fromStdString(text), 14, 24, 28, 450, 21, 0xFFFFFFFF);
    frmCandleChart->chart->showOverlay(prompt, 1000);
}

void TWindowDisplay::showResultCard(const TTestResult& result, int sessionNumber) {
    const TResultBitmap card(result, sessionNumber, *bitmapManager);
    frmCandleChart->chart->showOverlay(card, 3000);
}

void TWindowDisplay::setChartCaption(const std::string& text) {
    frmCandleChart->setWindowTitle(QString::fromStdString(text));
}

void TWindowDisplay::setTopText(const std::string& text) {
    frmCandleChart->setTopText(QString::fromStdString(text));
}

void TWindowDisplay::setBottomText(const std::string& text) {
    frmCandleChart->setBottomText(QString::fromStdString(text));
}

void TWindowDisplay::showPage(TTestState state) {
    showMainPage_(state);
    if (state != tsStart) {
        // The test needs both windows: one that a window manager hid or minimised comes back with the page.
        for (QWidget* window : {static_cast<QWidget*>(frmCandleChart), static_cast<QWidget*>(frmHint)}) {
            if (window->isHidden() || window->isMinimized()) {
                window->showNormal();
            }
        }
    }
}

void TWindowDisplay::showScorePage(int page) {
    frmScore->showScorePage(page);
}

void TWindowDisplay::showScoreBoard() {
    frmScore->show();
}

void TWindowDisplay::hideChartWindows() {
    frmCandleChart->hide();
    frmHint->hide();
}

void TWindowDisplay::reportSaveError(const std::string& text) {
    Dialogs::message(MessageKind::Warning, QString::fromStdString(text), QString(), owner_);
}
