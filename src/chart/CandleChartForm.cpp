#include "chart/CandleChartForm.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "domain/Missing.h"
#include "platform/OwnFrame.h"
#include "platform/WindowFrame.h"

TfrmCandleChart* frmCandleChart = nullptr;

namespace {
QLabel* statusBar(QWidget* parent, const char* name) {
    auto* bar = new QLabel(parent);
    bar->setObjectName(name);
    bar->setFixedHeight(19);
    // A long text is cut at the window's edge; it never widens the window (whose size the user chose).
    bar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    bar->setTextFormat(Qt::PlainText);
    bar->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bar->setStyleSheet(QStringLiteral("QLabel { color: white; padding: 0 2px; font-size: 12px;"
                                      " background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                                      " stop:0 #414141, stop:1 #2F3030); }"));
    return bar;
}
} // namespace

TfrmCandleChart::TfrmCandleChart(QWidget* parent)
    // A plain window rather than a tool window: a window manager stacks tool windows above their owner,
    // and the owner (the main window) must stay above this one. Its frame is its own: it has neither a
    // close button (the test needs the window) nor a maximise button.
    : QWidget(parent, OwnFrame::flags) {
    setObjectName("frmCandleChart");
    setWindowTitle(QStringLiteral("Chart"));
    setAutoFillBackground(true);
    QPalette frame = palette();
    frame.setColor(QPalette::Window, QColor(0x3A, 0x3A, 0x3A));
    setPalette(frame);
    // Shown beside the main window, which keeps the focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    stbTop = statusBar(this, "stbTop");
    pnlCharts = new QWidget(this);
    pnlCharts->setObjectName("pnlCharts");
    ivrChart = new TImgView32(pnlCharts);
    ivrChart->setObjectName("ivrChart");
    // The smallest view a question page is read in: the price axis, two indicator panes and the time
    // labels with their dates all fit from 480 × 360 (at 440 × 330 the dates under the times are cut).
    ivrChart->setMinimumSize(minimumViewWidth, minimumViewHeight);
    ivrContext = new TImgView32(pnlCharts);
    ivrContext->setObjectName("ivrContext");
    ivrContext->hide();
    auto* row = new QHBoxLayout(pnlCharts);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(ivrChart, 1);
    row->addWidget(ivrContext);
    pnlCharts->installEventFilter(this);
    ivrChart->installEventFilter(this); // an open position's levels are dragged on the chart
    lblNote = new QLabel(ivrChart);
    lblNote->setObjectName("lblNote");
    lblNote->setWordWrap(true);
    lblNote->setTextFormat(Qt::PlainText);
    lblNote->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblNote->setStyleSheet(QStringLiteral("QLabel { color: #F0F0F0; background: rgba(20, 40, 60, 200); font-size: 12px;"
                                          " padding: 3px 6px; border: 1px solid #40C0FF; border-radius: 3px; }"));
    lblNote->hide();
    stbBottom = statusBar(this, "stbBottom");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(OwnFrame::border, OwnFrame::border, OwnFrame::border, OwnFrame::border);
    layout->setSpacing(0);
    layout->addWidget(new OwnFrame::TitleStrip(this));
    layout->addWidget(stbTop);
    layout->addWidget(pnlCharts, 1);
    layout->addWidget(stbBottom);
    layout->addWidget(createReviewBar());
    resize(845, 503);
    OwnFrame::makeResizable(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(400);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TfrmCandleChart::Timer1Timer);
    // The chart takes the view's size at creation; resizes are debounced.
    chart = std::make_unique<TCandleChart>(ivrChart);
    context = std::make_unique<TCandleChart>(ivrContext);
    context->style.compact = true;
    context->setSize(ivrContext->width(), ivrContext->height());
    // The crosshair follows the mouse over both charts, once both exist to draw it.
    ivrContext->installEventFilter(this);
    ivrChart->setMouseTracking(true);
    ivrContext->setMouseTracking(true);
    connect(ivrChart, &TImgView32::resized, this, &TfrmCandleChart::ivrChartResize);
    connect(ivrContext, &TImgView32::resized, this, &TfrmCandleChart::ivrChartResize);
}

int TfrmCandleChart::contextWidthFor(int width) {
    const int share = (width * 36 + 50) / 100;
    return std::max(minimumContextWidth, std::min(share, width - minimumViewWidthBesideContext));
}

void TfrmCandleChart::setContextVisible(bool visible) {
    if (visible == contextVisible()) {
        return;
    }
    ivrChart->setMinimumWidth(visible ? minimumViewWidthBesideContext : minimumViewWidth);
    ivrContext->setMinimumSize(visible ? minimumContextWidth : 0, visible ? minimumViewHeight : 0);
    ivrContext->setVisible(visible);
    if (!visible) {
        context->clearLayers();
    }
    placeContext();
    // Laid out now, so that the pages drawn next are drawn for the views' new sizes.
    pnlCharts->layout()->activate();
    layout()->activate();
}

bool TfrmCandleChart::contextVisible() const {
    return !ivrContext->isHidden();
}

void TfrmCandleChart::placeContext() {
    if (contextVisible()) {
        ivrContext->setFixedWidth(contextWidthFor(pnlCharts->width()));
    }
}

bool TfrmCandleChart::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pnlCharts && event->type() == QEvent::Resize) {
        placeContext();
    }
    if (watched == ivrChart && tool_ == TDrawingTool::none && dragLevel(event)) {
        return true;
    }
    if ((watched == ivrChart || watched == ivrContext) && drawOn(watched, event)) {
        return true;
    }
    if (watched == ivrChart && event->type() == QEvent::Resize && lblNote != nullptr && !lblNote->isHidden()) {
        setNoteText(lblNote->text());
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmCandleChart::showCrosshair(std::optional<QPoint> at) {
    chart->drawCrosshair(at);
    if (context->bars.getCount() > 0) {
        context->drawCrosshair(std::nullopt);
    }
}

bool TfrmCandleChart::drawOn(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (chart == nullptr || context == nullptr) {
        return false;
    }
    TCandleChart& over = watched == ivrChart ? *chart : *context;
    if (type == QEvent::Leave) {
        over.drawCrosshair(std::nullopt);
        return false;
    }
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress) {
        return false;
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    over.drawCrosshair(at);
    if (&over != chart.get()) {
        return false; // the chart beside answers the crosshair alone
    }
    const int bar = chart->barAtX(at.x());
    const std::int32_t price = chart->pointPrice(bar, at.y());
    if (type == QEvent::MouseMove) {
        if (chart->draftLine && bar >= 0 && hasValue(price)) {
            chart->draftLine->time2 = chart->bars.getItem(bar).time;
            chart->draftLine->price2 = price;
            chart->drawDrawings();
        }
        return false;
    }
    if (mouse->button() != Qt::LeftButton) {
        return false;
    }
    if (tool_ == TDrawingTool::none) { // a click selects the line under it, or none
        const int hit = chart->drawnLineAt(at);
        if (hit != chart->selectedLine) {
            chart->selectedLine = hit;
            chart->drawDrawings();
        }
        return hit >= 0;
    }
    if (bar < 0 || !hasValue(price)) {
        return true; // outside the bars shown: nothing to hold on to
    }
    const std::int32_t time = chart->bars.getItem(bar).time;
    if (tool_ == TDrawingTool::level) {
        chart->drawnLines.push_back(TDrawnLine::level(price));
    } else if (!chart->draftLine) {
        chart->draftLine = TDrawnLine::trend(time, price, time, price);
        chart->drawDrawings();
        return true;
    } else if (time == chart->draftLine->time1) {
        return true; // a trend line needs two bars
    } else {
        chart->drawnLines.push_back(TDrawnLine::trend(chart->draftLine->time1, chart->draftLine->price1, time, price));
    }
    chart->draftLine.reset();
    tool_ = TDrawingTool::none;
    chart->selectedLine = static_cast<int>(chart->drawnLines.size()) - 1;
    chart->drawDrawings();
    emit drawnLinesChanged();
    return true;
}

void TfrmCandleChart::setDrawingTool(TDrawingTool tool) {
    tool_ = tool;
    chart->draftLine.reset();
    chart->drawDrawings();
    ivrChart->setCursor(tool == TDrawingTool::none ? Qt::ArrowCursor : Qt::CrossCursor);
}

bool TfrmCandleChart::cancelDrawing() {
    if (tool_ != TDrawingTool::none) {
        setDrawingTool(TDrawingTool::none);
        return true;
    }
    if (chart->selectedLine >= 0) {
        chart->selectedLine = -1;
        chart->drawDrawings();
        return true;
    }
    return false;
}

bool TfrmCandleChart::removeSelectedLine() {
    const int selected = chart->selectedLine;
    if (selected < 0 || selected >= static_cast<int>(chart->drawnLines.size())) {
        return false;
    }
    chart->drawnLines.erase(chart->drawnLines.begin() + selected);
    chart->selectedLine = -1;
    chart->drawDrawings();
    emit drawnLinesChanged();
    return true;
}

void TfrmCandleChart::setDrawnLines(std::vector<TDrawnLine> lines) {
    chart->drawnLines = std::move(lines);
    chart->selectedLine = -1;
    chart->draftLine.reset();
    chart->drawDrawings();
}

void TfrmCandleChart::setNoteText(const QString& text) {
    lblNote->setText(text);
    lblNote->setVisible(!text.isEmpty());
    if (!text.isEmpty()) {
        // At the plot's top left, under its top rule and left of the caption's tab: over the oldest bars (veiled
        // on an answer page) rather than the time or price labels, which a user reads the answer by.
        const TRect32 plot = chart->getPlotRect();
        lblNote->setFixedWidth(std::max(160, plot.right - plot.left - chart->captionTabWidth() - 10));
        lblNote->adjustSize();
        lblNote->move(plot.left + 2, chart->rows().priceTop + 7);
        lblNote->raise();
    }
}

QString TfrmCandleChart::noteText() const {
    return lblNote->isHidden() ? QString() : lblNote->text();
}

bool TfrmCandleChart::dragLevel(QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) {
        return false;
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const auto y = static_cast<std::int32_t>(mouse->position().y());
    const std::optional<TAnswerMarkers>& m = chart->answerMarkers();
    // Only an open position's levels (no veil yet) can be taken, within a few pixels of their line.
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton && m && !m->veil) {
        const auto near = [this, y](std::int32_t price) {
            const std::int32_t lineY = hasValue(price) ? chart->priceToY(price) : missingValue;
            return lineY != missingValue && std::abs(lineY - y) <= 4;
        };
        dragging_ = near(m->stop) ? 1 : near(m->target) ? 2 : 0;
        return dragging_ != 0;
    }
    if (dragging_ == 0) {
        return false;
    }
    const std::int32_t price = chart->yToPrice(y);
    if (hasValue(price)) {
        chart->moveLevelLine(dragging_ == 1, price);
    }
    if (type == QEvent::MouseButtonRelease) {
        const bool stop = dragging_ == 1;
        dragging_ = 0;
        if (hasValue(price)) {
            emit levelDragged(stop, price);
        }
    }
    return true;
}

QWidget* TfrmCandleChart::createReviewBar() {
    pnlReview = new QWidget(this);
    pnlReview->setObjectName("pnlReview");
    pnlReview->setStyleSheet(
        QStringLiteral("QWidget#pnlReview { background: #2F3030; }"
                       "QPushButton { color: white; background: #424242; border: 1px solid #5A5A5A; border-radius: 3px;"
                       " padding: 2px 12px; }"
                       "QPushButton:hover { background: #555555; border-color: #8A8A8A; }"
                       "QPushButton:disabled { color: #6E6E6E; background: #363636; border-color: #444444; }"));
    auto* row = new QHBoxLayout(pnlReview);
    row->setContentsMargins(6, 3, 6, 3);
    const struct {
        const char* name;
        QString caption;
        void (TfrmCandleChart::*signal)();
    } buttons[] = {{"btnReviewPrevious", tr("◀ 前の問題 (←)"), &TfrmCandleChart::reviewPrevious},
                   {"btnReviewNext", tr("次の問題 ▶ (→)"), &TfrmCandleChart::reviewNext},
                   {"btnReviewEnd", tr("振り返りを終える (Esc)"), &TfrmCandleChart::reviewEnd}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(b.caption, pnlReview);
        button->setObjectName(b.name);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, b.signal);
        if (b.signal == &TfrmCandleChart::reviewEnd) {
            row->addStretch();
        }
        row->addWidget(button);
    }
    pnlReview->hide();
    return pnlReview;
}

void TfrmCandleChart::setReviewBarVisible(bool visible) {
    if (visible == !pnlReview->isHidden()) {
        return;
    }
    // The chart keeps the size of the answer pages the test showed: the window grows by the row while
    // it shows and gives the height back after.
    const int extra = visible ? pnlReview->sizeHint().height() : -reviewBarHeight_;
    pnlReview->setVisible(visible);
    reviewBarHeight_ = visible ? extra : 0;
    const QRect outer = WindowFrame::outer(this);
    WindowFrame::setOuter(this, QRect(outer.topLeft(), QSize(outer.width(), outer.height() + extra)), true);
    layout()->activate();
}

void TfrmCandleChart::setReviewSteps(bool back, bool on) {
    pnlReview->findChild<QPushButton*>("btnReviewPrevious")->setEnabled(back);
    pnlReview->findChild<QPushButton*>("btnReviewNext")->setEnabled(on);
}

TfrmCandleChart::~TfrmCandleChart() {
    context.reset();
    chart.reset();
}

void TfrmCandleChart::ivrChartResize() {
    // Further size changes while the timer runs are absorbed into its one redraw.
    if (!Timer1->isActive()) {
        Timer1->start();
    }
}

void TfrmCandleChart::Timer1Timer() {
    Timer1->stop();
    chart->setSize(ivrChart->width(), ivrChart->height());
    chart->redraw();
    if (contextVisible() && context->bars.getCount() > 0) {
        context->setSize(ivrContext->width(), ivrContext->height());
        context->redraw();
    }
    ++resizeRedraws_;
}

void TfrmCandleChart::syncChartSize() {
    Timer1->stop();
    chart->setSize(ivrChart->width(), ivrChart->height());
    context->setSize(ivrContext->width(), ivrContext->height());
}

void TfrmCandleChart::closeEvent(QCloseEvent* event) {
    // The test needs this window while the program runs: the user's close (a window manager's menu or
    // key) is refused; the program's own closing is not.
    if (event->spontaneous()) {
        event->ignore();
    }
}
