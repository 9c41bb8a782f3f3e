#pragma once
// Turns the signals by which a desktop or a user asks a program to end (SIGTERM at logout or from kill,
// SIGINT from a terminal's Ctrl+C, SIGHUP when the terminal goes) into a Qt signal on the event loop, so
// that the program closes as its own quit command does: settings saved, exit status 0.
#include <QObject>

class QSocketNotifier;

class QuitSignals : public QObject {
    Q_OBJECT
public:
    // Catches the signals from now on, before any event loop or window exists: one that comes this early
    // waits and is emitted once a QuitSignals is made and the event loop runs. The first thing main() does.
    static void catchEarly();
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

signals:
    // Emitted on the event loop once per signal received.
    void quitRequested(int signal);

private:
    void readSignal();
    QSocketNotifier* notifier_ = nullptr;
};
