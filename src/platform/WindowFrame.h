#pragma once
// A top-level window's place as the user sees it: its outer frame, title bar and borders included.
// A window manager adds the frame only once the window is on screen, and takes it away again when the
// window is hidden; so a place set before the frame is known is applied once it is, and a hidden
// window's place is its frame as last seen on screen, where it comes back when shown again.
#include <QRect>

class QWidget;

namespace WindowFrame {
// Puts the window's outer frame at outer.topLeft() and, when `sized`, gives the frame outer.size().
void setOuter(QWidget* window, const QRect& outer, bool sized);
// The outer frame: the one asked for while the window manager has not framed the window yet.
QRect outer(const QWidget* window);
} // namespace WindowFrame
