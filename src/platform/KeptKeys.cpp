/*
 * Swallows a fixed set of unmodified keys on one control through an event filter, at one of two
 * stages. At ShortcutOverride an accepted event lets the control win over window shortcuts. At
 * KeyPress the control never sees the key. The filter is the control's QObject child, so it is
 * removed along with the control.
 */
#include "platform/KeptKeys.h"

#include <QKeyEvent>
#include <QWidget>
#include <algorithm>

namespace {
class KeyFilter : public QObject {
public:
    KeyFilter(QWidget* control, QEvent::Type type, std::vector<int> keys)
        : QObject(control), type_(type), keys_(std::move(keys)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == type_) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Only the keypad flag may be set, so a number-pad arrow counts as plain while
            // Shift+Down does not.
            const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
            if (plain && std::find(keys_.begin(), keys_.end(), key->key()) != keys_.end()) {
                key->accept(); // an accepted override keeps the key from the shortcuts
                return true;   // a filtered press never reaches the control
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type type_;
    std::vector<int> keys_;
};
} // namespace

void KeptKeys::keep(QWidget* control, std::vector<int> keys) {
    control->installEventFilter(new KeyFilter(control, QEvent::ShortcutOverride, std::move(keys)));
}

void KeptKeys::withhold(QWidget* control, std::vector<int> keys) {
    control->installEventFilter(new KeyFilter(control, QEvent::KeyPress, std::move(keys)));
}
