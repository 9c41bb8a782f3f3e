#include "platform/WindowFrame.h"

#include <QEvent>
#include <QMargins>
#include <QWidget>
#include <optional>

namespace {

QSize plus(QSize size, const QMargins& m) {
    return {size.width() + m.left() + m.right(), size.height() + m.top() + m.bottom()};
}
QSize minus(QSize size, const QMargins& m) {
    return {size.width() - m.left() - m.right(), size.height() - m.top() - m.bottom()};
}

// Watches one window: learns its frame once the window manager has drawn one and applies the place
// that was asked for before.
class FrameKeeper : public QObject {
public:
    explicit FrameKeeper(QWidget* window) : QObject(window), window_(window) {
        setObjectName(QStringLiteral("windowFrameKeeper"));
        window->installEventFilter(this);
    }

    static FrameKeeper* of(const QWidget* window) {
        return window->findChild<FrameKeeper*>(QStringLiteral("windowFrameKeeper"), Qt::FindDirectChildrenOnly);
    }

    void setOuter(const QRect& outer, bool sized) {
        wanted_ = outer;
        sized_ = sized;
        if (window_->testAttribute(Qt::WA_WState_Created) && window_->isVisible() && margins_) {
            apply(*margins_);
            return;
        }
        // Before the window exists, Qt takes a move as the frame's place (the window manager is asked to
        // keep the frame's corner there); its size is the inner one, so the frame last seen is taken off.
        const QMargins m = margins_.value_or(QMargins());
        if (sized) {
            window_->resize(minus(outer.size(), m));
        }
        window_->move(outer.topLeft());
        learn();
    }

    QRect outer() const {
        if (wanted_) {
            return *wanted_;
        }
        if (margins_ && window_->isVisible()) {
            return {window_->geometry().topLeft() - QPoint(margins_->left(), margins_->top()),
                    plus(window_->geometry().size(), *margins_)};
        }
        return seen_.value_or(window_->frameGeometry());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Expose:
            case QEvent::WindowStateChange:
                learn();
                break;
            case QEvent::Hide:
                // Once hidden, the window manager takes the frame away and the inner geometry may be
                // reported at the frame's place: the frame as last seen is kept, and shown again there.
                if (seen_ && !wanted_) {
                    wanted_ = *seen_;
                }
                break;
            default:
                break;
            }
        }
        return false;
    }

private:
    // The frame is known once the window is on screen and the window manager has put a frame around it.
    void learn() {
        if (!window_->isVisible() || window_->isMinimized()) {
            return;
        }
        const QRect inner = window_->geometry();
        const QRect frame = window_->frameGeometry();
        const QMargins m(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                         frame.bottom() - inner.bottom());
        // A window that draws its own frame has none from the window manager: its place is known at once.
        if (m.isNull() && !window_->windowFlags().testFlag(Qt::FramelessWindowHint)) {
            return; // not framed yet, or no window manager: the place asked for is where the window is
        }
        margins_ = m;
        if (wanted_) {
            apply(m);
        }
        seen_ = window_->frameGeometry();
    }

    void apply(const QMargins& m) {
        const QRect want = *wanted_;
        wanted_.reset();
        if (sized_ && window_->size() != minus(want.size(), m)) {
            window_->resize(minus(want.size(), m));
        }
        if (window_->frameGeometry().topLeft() != want.topLeft()) {
            window_->move(want.topLeft());
        }
    }

    QWidget* window_;
    std::optional<QRect> wanted_;
    bool sized_ = false;
    std::optional<QMargins> margins_;
    // The frame as last seen on screen.
    std::optional<QRect> seen_;
};

FrameKeeper* keeperOf(QWidget* window) {
    FrameKeeper* keeper = FrameKeeper::of(window);
    return keeper != nullptr ? keeper : new FrameKeeper(window);
}

} // namespace

void WindowFrame::setOuter(QWidget* window, const QRect& outer, bool sized) {
    keeperOf(window)->setOuter(outer, sized);
}

QRect WindowFrame::outer(const QWidget* window) {
    const FrameKeeper* keeper = FrameKeeper::of(window);
    return keeper != nullptr ? keeper->outer() : window->frameGeometry();
}
