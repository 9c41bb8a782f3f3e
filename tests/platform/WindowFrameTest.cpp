#include "platform/WindowFrame.h"
#include "support/EventLoop.h"

#include <QWidget>
#include <gtest/gtest.h>

TEST(WindowFrameTest, APlaceGivenBeforeTheWindowExistsIsItsOuterFrameAndAHiddenWindowKeepsIt) {
    QWidget window;
    WindowFrame::setOuter(&window, QRect(40, 60, 320, 240), true);
    EXPECT_EQ(WindowFrame::outer(&window), QRect(40, 60, 320, 240)); // asked for, before it exists
    window.show();
    processEventsFor(50);
    const QRect shown = WindowFrame::outer(&window);
    EXPECT_EQ(shown.topLeft(), QPoint(40, 60));
    EXPECT_EQ(shown.size(), QSize(320, 240)); // the outer size, whatever frame the platform draws
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(40, 60));
    window.hide();
    processEventsFor(20);
    EXPECT_EQ(WindowFrame::outer(&window), shown);
    window.show(); // back where it was last seen
    processEventsFor(50);
    EXPECT_EQ(window.frameGeometry(), shown);
    // A new place for a window on screen applies at once.
    WindowFrame::setOuter(&window, QRect(100, 120, 300, 200), true);
    processEventsFor(50);
    EXPECT_EQ(WindowFrame::outer(&window), QRect(100, 120, 300, 200));
    EXPECT_EQ(window.frameGeometry(), QRect(100, 120, 300, 200));
}

TEST(WindowFrameTest, AWindowWithItsOwnFrameIsWhereTheUserMovedIt) {
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    WindowFrame::setOuter(&window, QRect(40, 60, 320, 240), true);
    window.show();
    processEventsFor(50);
    window.move(200, 150); // dragged by its title strip
    processEventsFor(50);
    EXPECT_EQ(WindowFrame::outer(&window), QRect(200, 150, 320, 240));
}
