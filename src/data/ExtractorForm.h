#pragma once
// The pre-calculation window: the USDJPY-only run of the first start and the all-pairs run the user asks
// for. The engine works on a second thread while the window keeps painting; the texts and progress
// values arrive in the order the engine sends them.
#include "domain/Pair.h"

#include <QDialog>
#include <atomic>
#include <functional>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class TPrecalculation;
class TPairStates;

class TfrmExtractor : public QDialog {
    Q_OBJECT
public:
    // `states` is told of every pair the run pre-calculates and says how many are left.
    explicit TfrmExtractor(TPairStates& states, QWidget* parent = nullptr);

    // 0: USDJPY only (no buttons, its own explanation); 1: all pairs. Other values change nothing.
    void setMode(int mode);
    // The first start's run of one pair (USDJPY unless it has no history), with its own explanation.
    void runFirstStart(TPair pair);
    void setStatus(const QString& text);
    void setProgress(double value);
    void setRunEnabled(bool enabled);
    // A run found too little disk space and asked the program to end.
    bool getTerminateRequested() const { return terminateRequested_; }

public slots:
    void btnAdd2Click();
    void btnCancel2Click();

    // Escape: ignored while a run goes on (the window never vanishes under a run).
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TPairStates& states_;
    // The controls (tests find them by these object names).
    QLabel* lblAllPair;
    QLabel* lblUSDJPYOnly;
    QLabel* lblStatusWord;
    QProgressBar* pbrProgress;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // Runs `work` on a thread while the window paints; false when it stopped, failed or lacked space (said in a
    // message that names `names`, the pairs of the run, when given).
    bool runEngine(const std::function<void(TPrecalculation&)>& work, const QString& names = {});
    void requestTerminate();
    // Asks a run of several pairs to stop after the pair in progress.
    void requestStop();

    bool running_ = false;
    bool closeRequested_ = false; // asked to close during a run: done when the run has ended
    bool lackedSpace_ = false;    // the last run did not start for want of space
    bool terminateRequested_ = false;
    std::atomic<bool> stopRequested_ = false;
};

// What a pre-calculation that stopped for want of space (PrecalculationNoSpace) needed, in the window's words;
// naming the pairs of the run when `names` are given.
QString spaceNeededText(const std::exception_ptr& failure, const QString& names = {});

// The one pre-calculation window of the program.
extern TfrmExtractor* frmExtractor;
