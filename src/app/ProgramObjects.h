#pragma once
// The program's objects (the chart window, pictures, sound, digits, line setup, test controller and
// settings, and the user's data they show: TProgramData), made and released in one order wherever the
// program is built: by the main window, the window tests and the benchmarks. Creation comes with the main window,
// preparation with its first showing (before the window exists, so that the stored places are the frames' places),
// release with its closing.
#include "app/Config.h"
#include "scoring/ProgramData.h"
#include "scoring/ReviewFlow.h"
#include "scoring/TestController.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class ISoundPlayer;
class QWidget;
class TfrmMain;
class TWindowDisplay;

class TProgramObjects {
public:
    // The user's data is `data`, which the program's entry owns: opened by prepare, closed by release.
    explicit TProgramObjects(TProgramData& data);
    ~TProgramObjects();
    TProgramObjects(const TProgramObjects&) = delete;
    TProgramObjects& operator=(const TProgramObjects&) = delete;

    // The chart window (owned by `owner`), the data folders, the pictures and the sound. Returns the
    // text of the error that ends the start, empty when there is none.
    QString create(QWidget* owner);
    // Digits, line setup, the user's data (pair information, rates, histories), the controller (its pages
    // shown by `showPage`, its saves run on `owner`'s thread and a writer's) and the settings applied to
    // `target`. Returns the error that ends the start; what the user should know but need not stop for
    // (no conversion rates, unreadable settings) is added to `warnings`.
    QString prepare(ISettingsTarget& target, std::function<void(TTestState)> showPage, QWidget* owner,
                    QStringList& warnings);
    // Saves the score history and the settings (when `save`: not after a failed start) and releases
    // everything in the reverse order. Returns the errors of the saves. Safe to call more than once.
    QStringList release(bool save);

    // Reads the conversion rates again (after an import or the demo made them) and hands them to the
    // histories' tests. Throws what reading them throws, leaving the rates as they were.
    void reloadRates();

    TWindowDisplay* display() const { return display_.get(); }
    TScoreWriter* writer() const { return writer_.get(); }
    // The review of finished tests (none before the objects are prepared).
    TReviewFlow* review() const { return review_.get(); }
    TProgramData& data() const { return data_; }

private:
    TProgramData& data_;
    std::unique_ptr<ISoundPlayer> soundPlayer_;
    std::unique_ptr<TWindowDisplay> display_;
    std::unique_ptr<TReviewFlow> review_;
    std::unique_ptr<TScoreWriter> writer_;
};

// The program's windows as TProgram makes them: the main window (which creates the program's
// objects), then the additional-lines window, the score board, the pre-calculation and import windows, which
// belong to it so that they get no task-bar entry of their own and close with it.
std::unique_ptr<TfrmMain> createProgramWindows(TProgramData& data);
// Destroys them (the main window releases the program's objects) and clears the windows' globals.
void releaseProgramWindows(std::unique_ptr<TfrmMain>& main);
