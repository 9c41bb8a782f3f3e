#pragma once
// The program's start once its window is on screen, apart from the window: without any market history the
// demo history is offered (or the user's own imported), the first start pre-calculates one pair before
// anything else, and a test left unfinished comes back.
#include <QString>
#include <atomic>
#include <functional>

class QWidget;
class TProgramData;

class TStartUp {
public:
    // What the start needs of the program: the window its dialogs stand over, the import window, the user's
    // data (its pair information for the demo, its rates read again once made), and the window's controls
    // switched off while the demo is written.
    struct Needs {
        QWidget* window = nullptr;
        std::function<void()> openImport;
        TProgramData* data = nullptr;
        std::function<void(bool enabled)> enableControls;
        // Gives a window of the start (the demo's progress) the program's quit key.
        std::function<void(QWidget* window)> shareQuit;
    };
    explicit TStartUp(Needs needs) : needs_(std::move(needs)) {}

    // Market history and the first pre-calculation; false when the start ends here (declined, cancelled or
    // failed, with its message shown), having changed nothing the user made.
    bool prepareHistory();
    // Shows the unfinished test on the chart window, or the START page (`showStart`).
    void resumeOrStart(const std::function<void()>& showStart);

    // The demo history is being written: a quit must wait for its writer (requestQuit).
    bool makingDemo() const { return demoCancel_ != nullptr; }
    // Asks the demo's writer to stop at its next day; its partial files are removed and the start ends.
    void requestQuit();

private:
    bool offerHistory();
    bool makeDemoHistory();

    Needs needs_;
    std::atomic<bool>* demoCancel_ = nullptr;
    bool quitAfterDemo_ = false;
};
