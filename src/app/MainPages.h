#pragma once
// The main window's controls, laid out: the tool bar and the four pages (START with the pair, time-scale and
// years lists; LONG / SHORT / STAY; NEXT; the replay's bar, play, close and orders). Built once; the window
// connects what they do and fills the lists.
class QComboBox;
class QMainWindow;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QWidget;
class TMainCommands;

struct TMainPages {
    // Builds the controls into `window` (its tool bar and central widget); each button triggers its command.
    static TMainPages build(QMainWindow* window, const TMainCommands& commands);

    // The controls (tests find them by these object names).
    QToolButton* btnSoundEffect = nullptr;
    QStackedWidget* tbpMain = nullptr;
    QComboBox* cbxPair = nullptr;
    QComboBox* cbxTimeScale = nullptr;
    // The years tests draw from: "全期間" or a first year, and a last year (used with a first year).
    QComboBox* cbxFirstYear = nullptr;
    QComboBox* cbxLastYear = nullptr;
    QPushButton* btnStart = nullptr;
    QPushButton* btnDrill = nullptr;
    QPushButton* btnReplay = nullptr;
    QPushButton* btnLong = nullptr;
    QPushButton* btnShort = nullptr;
    QPushButton* btnStay = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnReplayStep = nullptr;
    QPushButton* btnReplayPlay = nullptr;
    QPushButton* btnReplayClose = nullptr;
    QComboBox* cbxReplaySpeed = nullptr;
    QPushButton* btnReplayStop = nullptr;
    QPushButton* btnReplayTarget = nullptr;
    // Where a new position's stop and target go, in average true ranges of the question bars.
    QComboBox* cbxReplayOrders = nullptr;

private:
    void buildToolBar(QMainWindow* window, const TMainCommands& commands);
    void buildPages(QMainWindow* window, const TMainCommands& commands);
    // The replay page: the next bar, play and its speed, close, the levels and where a new position puts them.
    QWidget* buildReplayPage(const TMainCommands& commands);
};
