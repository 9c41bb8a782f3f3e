#pragma once
// Feeds the program's presses through a TPageGate: a key or click pressed before the page on screen was
// painted is dropped wherever it was aimed (the windows' shortcuts never see it); chords with Ctrl, Alt or
// Meta always act. A page counts as painted
// once the main window and every window shown with the page (the score board after a test) have been painted.
#include "app/PageGate.h"

#include <QObject>
#include <QPointer>
#include <vector>

class QTimer;
class QWidget;

class TPageInput : public QObject {
public:
    // Watches every event of the application; `main` shows the pages.
    explicit TPageInput(QWidget* main);
    ~TPageInput() override;
    // The main window turned its page; `byUser` is false when the program turned it on its own.
    void turned(bool byUser);
    // The page turned last is on screen (painted).
    bool onScreen() const { return gate_.onScreen(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void await(QWidget* window);
    void painted(QWidget* window);
    void settle();
    bool take(QEvent* event);

    QWidget* main_;
    TPageGate gate_;
    std::vector<QPointer<QWidget>> awaited_;
    // A page no window paints (a display that stopped drawing) is taken as shown after a while.
    QTimer* fallback_;
    // The press being delivered (to a widget and then its parents) and what was decided for it.
    struct TPress {
        int kind = 0; // 0 none, 1 key, 2 button
        int code = 0;
        unsigned long stamp = 0;
        bool repeat = false;
        bool taken = true;
    } press_;
};
