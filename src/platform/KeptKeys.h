#pragma once
// Window shortcuts take their keys before the focused control sees them. A control that uses some of
// those keys itself (a combo box's or a list's arrows) keeps them while it has the focus: the shortcut
// then gives way, as it does to a text field. A key a control would act on only by chance (Space
// opening a combo box while it is the test's NEXT) can be kept from the control instead.
#include <QKeySequence>
#include <vector>

class QWidget;

namespace KeptKeys {
// `control` keeps these keys (without modifiers) from every window shortcut while it has the focus.
void keep(QWidget* control, std::vector<int> keys);
// `control` never acts on these keys (without modifiers); a shortcut that is enabled still takes them.
void withhold(QWidget* control, std::vector<int> keys);
// The keys a combo box or a list moves with.
inline std::vector<int> listKeys() {
    return {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
}
} // namespace KeptKeys
