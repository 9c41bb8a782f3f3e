#include "app/PageInput.h"

#include "platform/Ticks.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace {
constexpr int fallbackMs = 2000;
} // namespace

TPageInput::TPageInput(QWidget* main) : QObject(main), main_(main), fallback_(new QTimer(this)) {
    fallback_->setSingleShot(true);
    connect(fallback_, &QTimer::timeout, this, [this] {
        awaited_.clear();
        settle();
    });
    qApp->installEventFilter(this);
}

TPageInput::~TPageInput() {
    qApp->removeEventFilter(this);
}

void TPageInput::turned(bool byUser) {
    gate_.turned(getTickCount(), byUser);
    awaited_.clear();
    await(main_);
    fallback_->start(fallbackMs);
    settle();
}

void TPageInput::await(QWidget* window) {
    if (window->isVisible() && !window->isMinimized() &&
        std::find(awaited_.begin(), awaited_.end(), window) == awaited_.end()) {
        awaited_.emplace_back(window);
    }
}

void TPageInput::painted(QWidget* window) {
    std::erase_if(awaited_, [window](const QPointer<QWidget>& w) { return w.isNull() || w == window; });
    settle();
}

void TPageInput::settle() {
    if (!gate_.onScreen() && awaited_.empty()) {
        gate_.shown(getTickCount());
        fallback_->stop();
    }
}

bool TPageInput::take(QEvent* event) {
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    TPress press;
    if (key) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
            return true; // a chord (Ctrl+Q, Alt+I) is never a tap that ran on to the next page
        }
        press = {1, k->key(), k->timestamp(), k->isAutoRepeat()};
    } else {
        const auto* m = static_cast<QMouseEvent*>(event);
        press = {2, static_cast<int>(m->button()), m->timestamp(), false};
    }
    // One press reaches a widget and its parents, and a key comes as a shortcut override and then as a press:
    // it is weighed once.
    if (press.kind != press_.kind || press.code != press_.code || press.stamp != press_.stamp ||
        press.repeat != press_.repeat) {
        press.taken =
            gate_.take(static_cast<std::uint32_t>(press.stamp), getTickCount(), key ? press.code : 0, press.repeat);
        press_ = press;
    }
    return press_.taken;
}

bool TPageInput::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (!take(event)) {
            event->accept(); // an accepted override keeps the key from the shortcuts
            return true;
        }
        break;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
        press_ = {}; // the next press is a new one, even with the same stamp
        break;
    case QEvent::Show:
        if (!gate_.onScreen() && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && !(w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup)) {
                await(w);
            }
        }
        break;
    case QEvent::Paint:
        if (!gate_.onScreen() && watched->isWidgetType()) {
            painted(static_cast<QWidget*>(watched)->window());
        }
        break;
    case QEvent::Hide:
    case QEvent::WindowStateChange: // a window hidden or minimised will not be painted
        if (!gate_.onScreen() && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && (w->isHidden() || w->isMinimized())) {
                painted(w);
            }
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
