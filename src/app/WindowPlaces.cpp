/*
 * Reads and sets the outer frames of the four program windows that a TWindowId names.
 * windowPlaceOf reports a window's frame, less the review bar's height for the chart window.
 * placeWindow hands a stored place to fitToScreens together with the window's current frame size,
 * a smallest size and the screens' available areas, then applies the fitted rectangle. Both return
 * early (an empty place, or no move) while the id's window pointer is null.
 */
#include "app/WindowPlaces.h"

#include "app/MainForm.h"
#include "chart/CandleChartForm.h"
#include "chart/HintForm.h"
#include "platform/WindowFrame.h"
#include "scoring/ScoreForm.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// The primary screen is taken out and put back at the front, so it is the first area in the list
// while the others keep Qt's order.
std::vector<TScreenArea> screenAreas() {
    std::vector<TScreenArea> areas;
    QList<QScreen*> screens = QGuiApplication::screens();
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        screens.removeAll(primary);
        screens.prepend(primary);
    }
    for (const QScreen* screen : screens) {
        const QRect a = screen->availableGeometry();
        areas.push_back({a.x(), a.y(), a.width(), a.height()});
    }
    return areas;
}

// The form pointers can still be null here; both callers check for null and skip that window.
QWidget* windowOf(TWindowId id) {
    switch (id) {
    case TWindowId::Main:
        return frmMain;
    case TWindowId::Score:
        return frmScore;
    case TWindowId::Chart:
        return frmCandleChart;
    case TWindowId::Hint:
        return frmHint;
    }
    return nullptr;
}

} // namespace

TWindowPlace windowPlaceOf(TWindowId id) {
    const QWidget* w = windowOf(id);
    if (w == nullptr) {
        return {};
    }
    const QRect frame = WindowFrame::outer(w);
    // The review's row is not part of the chart window's own size.
    const int review = id == TWindowId::Chart ? frmCandleChart->reviewBarHeight() : 0;
    return {frame.x(), frame.y(), frame.width(), frame.height() - review};
}

void placeWindow(TWindowId id, const TWindowPlace& place) {
    QWidget* w = windowOf(id);
    if (w == nullptr) {
        return;
    }
    // Only the chart window is sized, and the flag goes to both fitToScreens and setOuter; the
    // other windows pass their current frame size and a fixed 200 × 150 floor.
    const bool sized = id == TWindowId::Chart;
    const QRect frame = WindowFrame::outer(w);
    // A stored size below the chart window's smallest is made that size (its view then reads).
    const QSize smallest = sized ? w->minimumSizeHint() : QSize(200, 150);
    const TWindowPlace fitted = fitToScreens(place, sized, {0, 0, frame.width(), frame.height()},
                                             {0, 0, smallest.width(), smallest.height()}, screenAreas());
    WindowFrame::setOuter(w, QRect(fitted.x, fitted.y, fitted.width, fitted.height), sized);
}
