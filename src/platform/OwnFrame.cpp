/*
 * Gives an undecorated window a title strip and resizable edges. TitleStrip is a child of the
 * window and filters the window's events, repainting when the title or the activation changes. On
 * a left press it asks the platform to move the window, and moves the window itself on mouse moves
 * when that request fails. EdgeResizer, also owned by the window, sees only mouse events sent to
 * the window itself, which are those outside any child. From these it picks a cursor and starts a
 * system resize from the edges under the pointer.
 */
#include "platform/OwnFrame.h"

#include <QEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace OwnFrame {

namespace {
constexpr int stripHeight = 20;
} // namespace

TitleStrip::TitleStrip(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("titleStrip"));
    setFixedHeight(stripHeight);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setCursor(Qt::SizeAllCursor);
    // Filtering the window's events is how title and activation changes reach the strip, which has
    // no signal for them.
    window->installEventFilter(this);
}

bool TitleStrip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window() &&
        (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::ActivationChange)) {
        update();
    }
    // Never consumes anything, so the window still handles its own title and activation events.
    return false;
}

void TitleStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The band and the text colour depend on activation, which is why an ActivationChange calls
    // update().
    const bool active = window()->isActiveWindow();
    QLinearGradient band(0, 0, 0, height());
    band.setColorAt(0, active ? QColor(0x4E, 0x5A, 0x6E) : QColor(0x52, 0x52, 0x52));
    band.setColorAt(1, active ? QColor(0x35, 0x3E, 0x4C) : QColor(0x40, 0x40, 0x40));
    p.fillRect(rect(), band);
    p.setPen(QColor(0x1E, 0x1E, 0x1E));
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
    QFont font = p.font();
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(active ? Qt::white : QColor(0xB0, 0xB0, 0xB0));
    const QRect text = rect().adjusted(6, 0, -6, 0);
    // The title is cut with an ellipsis to fit within 6 pixels of each end.
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(window()->windowTitle(), Qt::ElideRight, text.width()));
}

void TitleStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    QWindow* handle = window()->windowHandle();
    // startSystemMove returns false where the platform cannot move the window, and then
    // mouseMoveEvent moves it from the grab offset.
    draggingByHand_ = handle == nullptr || !handle->startSystemMove();
    // Example: a press at global (300,210) on a window at (250,200) keeps (50,10), and a move to
    // (400,260) places the window at (350,250).
    grabbedAt_ = event->globalPosition().toPoint() - window()->pos();
}

void TitleStrip::mouseMoveEvent(QMouseEvent* event) {
    if (draggingByHand_ && (event->buttons() & Qt::LeftButton)) {
        window()->move(event->globalPosition().toPoint() - grabbedAt_);
    }
}

void TitleStrip::mouseReleaseEvent(QMouseEvent*) {
    draggingByHand_ = false;
}

namespace {

// Resizes its window from the edges and corners its layout leaves free.
class EdgeResizer : public QObject {
public:
    explicit EdgeResizer(QWidget* window) : QObject(window), window_(window) {
        window->setMouseTracking(true);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_) {
            return false;
        }
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const Qt::Edges edges = edgesAt(mouse->position().toPoint());
            window_->setCursor(cursorFor(edges));
            if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton && edges != 0 &&
                window_->windowHandle() != nullptr) {
                window_->windowHandle()->startSystemResize(edges);
                // Consumes the press so that the window does not also act on it once the system
                // resize has begun.
                return true;
            }
        } else if (event->type() == QEvent::Leave) {
            window_->unsetCursor();
        }
        return false;
    }

private:
    Qt::Edges edgesAt(QPoint p) const {
        // Corners take a larger share, as they are hard to hit on a thin border.
        constexpr int corner = 3 * border;
        // Example with border 4 (corner 12) on a window 200 wide: x=190, y=2 is on the top and
        // near the right, giving Top|Right; x=100, y=2 gives Top only.
        Qt::Edges edges;
        const int w = window_->width();
        const int h = window_->height();
        const bool nearLeft = p.x() < corner, nearRight = p.x() >= w - corner;
        const bool nearTop = p.y() < corner, nearBottom = p.y() >= h - corner;
        const bool onLeft = p.x() < border, onRight = p.x() >= w - border;
        const bool onTop = p.y() < border, onBottom = p.y() >= h - border;
        if (onLeft || ((onTop || onBottom) && nearLeft)) {
            edges |= Qt::LeftEdge;
        }
        if (onRight || ((onTop || onBottom) && nearRight)) {
            edges |= Qt::RightEdge;
        }
        if (onTop || ((onLeft || onRight) && nearTop)) {
            edges |= Qt::TopEdge;
        }
        if (onBottom || ((onLeft || onRight) && nearBottom)) {
            edges |= Qt::BottomEdge;
        }
        return edges;
    }

    static Qt::CursorShape cursorFor(Qt::Edges edges) {
        const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
        const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
        if (horizontal && vertical) {
            // The top-left and bottom-right corners slope down to the right (FDiag), and the other
            // two corners take BDiag.
            const bool falling = edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge);
            return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
        }
        return horizontal ? Qt::SizeHorCursor : vertical ? Qt::SizeVerCursor : Qt::ArrowCursor;
    }

    QWidget* window_;
};

} // namespace

void makeResizable(QWidget* window) {
    // The resizer is the window's QObject child, so nothing needs to hold the pointer.
    new EdgeResizer(window);
}

} // namespace OwnFrame
