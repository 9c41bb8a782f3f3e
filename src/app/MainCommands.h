#pragma once
// The main window's commands as one table: each command's name (tests find it by it), caption, tip, keys, the
// pages it acts on and how a held key repeats it. The window connects what each does; which are enabled
// follows from the page on screen and the table alone.
#include "scoring/TestController.h"

#include <QAction>
#include <array>

class QWidget;

enum class TCommand {
    testStart,
    drillStart,
    replayStart,
    replayStep,
    replayPlay,
    replayClose,
    replayStopLevel,
    replayTargetLevel,
    stopUp,
    stopDown,
    targetUp,
    targetDown,
    selectLong,
    selectShort,
    selectStay,
    nextSession,
    testAbandon,
    openScore,
    exit,
    openHelp,
    openWebSite,
    openExtractForm,
    openImportForm,
    toggleContext,
    openReview,
    reviewPrevious,
    reviewNext,
    reviewEnd,
    drawLevel,
    drawTrend,
    deleteLine,
    journalNote,
    count
};

class TMainCommands {
public:
    // Creates every command as an action of `window`, each acting while `window` is active; those tied to
    // pages start disabled until a page is shown.
    explicit TMainCommands(QWidget* window);

    QAction* operator[](TCommand c) const { return actions_[static_cast<size_t>(c)]; }
    // Enables the commands of the page `state` on screen, or only the review's while a review runs; the
    // commands of no page (the tool bar's, the chart tools) are left as they are.
    void enable(TTestState state, bool reviewing) const;
    // The commands a window sharing the main window's keys acts on too (the chart, hint and score windows).
    std::vector<QAction*> shared() const;

private:
    std::array<QAction*, static_cast<size_t>(TCommand::count)> actions_{};
};
