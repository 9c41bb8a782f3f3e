#pragma once
// The window the test's charts appear in: the chart's image view between two dark status bars.
#include "chart/CandleChart.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <memory>

class TfrmCandleChart : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCandleChart(QWidget* parent = nullptr);
    ~TfrmCandleChart() override;

    std::unique_ptr<TCandleChart> chart;

    void setTopText(const QString& text) { stbTop->setText(text); }
    void setBottomText(const QString& text) { stbBottom->setText(text); }
    // Gives the chart the view's current size before a new page is drawn, so that a page drawn right
    // after the window appears or changed size is laid out for it at once; a pending resize redraw is
    // then superfluous.
    void syncChartSize();
    // Redraws done by the resize debounce since creation.
    int resizeRedraws() const { return resizeRedraws_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The controls (tests find them by these object names).
    TImgView32* ivrChart;
    QLabel* stbBottom;
    QLabel* stbTop;
    QTimer* Timer1;

    void ivrChartResize();
    void Timer1Timer();
    int resizeRedraws_ = 0;
};

// The one chart window of the program, owned by the main window.
extern TfrmCandleChart* frmCandleChart;
