#pragma once
// The window the test's charts appear in: the chart's image view between two dark status bars.
#include "chart/CandleChart.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

// What a click on the chart draws: nothing (it selects a drawn line), a level, or a trend line's points.
enum class TDrawingTool { none, level, trend };

class TfrmCandleChart : public QWidget {
    Q_OBJECT
public:
    // The smallest chart view, in pixels: below it a question page is no longer readable.
    static constexpr int minimumViewWidth = 480, minimumViewHeight = 360;
    // Beside the context chart the chart keeps 400 pixels (every label still fits), the context 160.
    static constexpr int minimumViewWidthBesideContext = 400, minimumContextWidth = 160;
    explicit TfrmCandleChart(QWidget* parent = nullptr);
    ~TfrmCandleChart() override;

    std::unique_ptr<TCandleChart> chart;
    // The smaller chart of the next larger time scale, right of the chart while it shows.
    std::unique_ptr<TCandleChart> context;

    // Shows or hides the context chart; the window keeps its size and the chart gives up the room.
    void setContextVisible(bool visible);
    bool contextVisible() const;
    // The context chart's width in a row of `width` pixels: 36 % of it, leaving the chart at least
    // minimumViewWidthBesideContext and the context at least minimumContextWidth.
    static int contextWidthFor(int width);

    void setTopText(const QString& text) { stbTop->setText(text); }
    void setBottomText(const QString& text) { stbBottom->setText(text); }
    QString topText() const { return stbTop->text(); }
    QString bottomText() const { return stbBottom->text(); }
    // The row of the review's buttons under the chart, shown while a finished test is reviewed.
    // The window is that row's height taller while it shows, so that the chart keeps its size.
    void setReviewBarVisible(bool visible);
    // The height the review's row adds to the window (0 while it is hidden).
    int reviewBarHeight() const { return reviewBarHeight_; }
    // Whether the review can step back and on from the page it shows.
    void setReviewSteps(bool back, bool on);
    // Gives the chart the view's current size before a new page is drawn, so that a page drawn right
    // after the window appears or changed size is laid out for it at once; a pending resize redraw is
    // then superfluous.
    void syncChartSize();
    // Redraws done by the resize debounce since creation.
    int resizeRedraws() const { return resizeRedraws_; }

    // The drawing tool the next clicks on the chart use; a level takes one click, a trend line two (on two
    // bars), each point snapped to a bar's open, high, low or close nearby; the tool ends with the line.
    void setDrawingTool(TDrawingTool tool);
    TDrawingTool drawingTool() const { return tool_; }
    // Esc: ends the tool and the line begun, or else drops the selection; false when there was neither.
    bool cancelDrawing();
    // Delete: removes the selected line; false when none was selected.
    bool removeSelectedLine();
    // The page's drawn lines (after a page is drawn, its own).
    void setDrawnLines(std::vector<TDrawnLine> lines);
    const std::vector<TDrawnLine>& drawnLines() const { return chart->drawnLines; }
    // A note shown over the chart's foot (the answer's journal note); empty hides it.
    void setNoteText(const QString& text);
    QString noteText() const;
    // Moves the mouse's crosshair (tests, and the mouse's own moves): a point of the chart's view, or none.
    void showCrosshair(std::optional<QPoint> at);

signals:
    // An open position's stop (or target) dragged to `price` with the mouse.
    void levelDragged(bool stop, int price);
    // A line was drawn or removed: the page's lines are drawnLines().
    void drawnLinesChanged();
    void reviewPrevious();
    void reviewNext();
    void reviewEnd();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls (tests find them by these object names).
    TImgView32* ivrChart;
    TImgView32* ivrContext;
    QWidget* pnlCharts;
    QLabel* stbBottom;
    QLabel* stbTop;
    QTimer* Timer1;
    QWidget* pnlReview;

    QWidget* createReviewBar();

    void ivrChartResize();
    void placeContext();
    void Timer1Timer();
    // The level being dragged: 1 the stop, 2 the target, 0 none.
    int dragging_ = 0;
    // Presses, moves and releases over the chart that drag an open position's level.
    bool dragLevel(QEvent* event);
    // Moves and presses over a chart that draw, select and follow with the crosshair.
    bool drawOn(QObject* watched, QEvent* event);
    TDrawingTool tool_ = TDrawingTool::none;
    QLabel* lblNote = nullptr;
    int resizeRedraws_ = 0;
    int reviewBarHeight_ = 0;
};

// The one chart window of the program, owned by the main window.
extern TfrmCandleChart* frmCandleChart;
