#pragma once
// A frame of our own for windows that must offer neither a close nor a maximise button. Window managers
// draw their buttons whatever a window hints (openbox keeps close and maximise), so such a window is
// left undecorated and draws its own title strip, which moves it, and, when it can be resized, a border
// whose edges and corners resize it. The window manager does the moving and resizing when it can, so
// snapping and screen edges behave as for its own frames.
#include <QWidget>

class QBoxLayout;

namespace OwnFrame {

// The flags of such a window.
constexpr Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
// The width of the resizing border.
constexpr int border = 4;

// The title strip: the window's title, kept up to date, on a dark band that moves the window when dragged.
class TitleStrip : public QWidget {
    Q_OBJECT
public:
    explicit TitleStrip(QWidget* window);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where the window was grabbed, while a platform without a manager's moving is dragged by hand.
    QPoint grabbedAt_;
    bool draggingByHand_ = false;
};

// Makes `window`'s edges and corners (the `border` pixels its layout leaves free) resize it.
void makeResizable(QWidget* window);

} // namespace OwnFrame
