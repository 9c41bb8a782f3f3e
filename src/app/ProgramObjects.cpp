/*
 * Creates, prepares and tears down the program's shared objects, most of them held in global
 * pointers, around the user's data. create makes the chart window, the data folders, the bitmaps
 * and the sound. prepare loads the numbering images, opens the data, and wires the display, test,
 * writer, review flow and settings to it, collecting warnings along the way. release takes it all
 * down and saves only when asked. create and prepare report a failure as user-facing text, where
 * an empty string means success.
 */
#include "app/ProgramObjects.h"

#include "app/MainForm.h"
#include "app/WindowDisplay.h"
#include "chart/BitmapManager.h"
#include "chart/CandleChartForm.h"
#include "chart/HintForm.h"
#include "chart/Numbering.h"
#include "data/ConversionTable.h"
#include "data/DemoHistory.h"
#include "data/ExtractorForm.h"
#include "data/HistoricalData.h"
#include "data/HistoryOrigin.h"
#include "data/ImportForm.h"
#include "data/PairList.h"
#include "domain/Folders.h"
#include "domain/Helpers.h"
#include "platform/Dialogs.h"
#include "platform/FileIo.h"
#include "scoring/ScoreForm.h"
#include "scoring/SoundPlayer.h"
#include "scoring/TotalResult.h"

#include <QCoreApplication>
#include <QTimer>

namespace {
// Deletes what a global points at and clears the pointer, so a second release, or one made before
// creation, deletes null and does nothing.
template <typename T> void release(T*& global) {
    delete global;
    global = nullptr;
}

// The callers' texts end in a newline, so the exception's message lands on a line of its own.
QString withReason(const QString& text, const std::exception& e) {
    return text + QString::fromStdString(e.what());
}

// The user's data could not be opened: which part, and why.
QString failureText(const TDataOpening& opening) {
    // The message is chosen by the step that failed. For the pair list, a missing file puts the
    // reason into a quoted slot; otherwise the reason follows as it is. TDataStep::none falls
    // through to the bare reason.
    const QString reason = QString::fromStdString(opening.reason);
    switch (opening.failed) {
    case TDataStep::pairs:
        return QCoreApplication::translate("TProgramObjects",
                                           "ペア情報を読み込めませんでした。Quorvane を入れ直してください。\n") +
               (opening.missing ? QCoreApplication::translate("TProgramObjects", "\"%1\" がありません").arg(reason)
                                : reason);
    case TDataStep::plain:
        return QCoreApplication::translate("TProgramObjects", "スコアの集計ができませんでした。\n") + reason;
    case TDataStep::drill:
        return QCoreApplication::translate("TProgramObjects", "弱点練習の記録を読めませんでした。\n") + reason;
    case TDataStep::replay:
        return QCoreApplication::translate("TProgramObjects", "リプレイの記録を読めませんでした。\n") + reason;
    case TDataStep::none:
        break;
    }
    return reason;
}

QString warningText(const TDataOpening::TNote& note) {
    // Only the missing-rates warning gets its own text, with the reason filled into its slot.
    // Every other kind shows its reason unchanged.
    if (note.kind == TDataWarning::noRates) {
        return QCoreApplication::translate("TProgramObjects",
                                           "円換算レートのファイル %1 がないか空です。円以外で決済するペアのテストは"
                                           "できません。quorvane-data rates で作り直せます。")
            .arg(QString::fromStdString(note.reason));
    }
    return QString::fromStdString(note.reason);
}

// plain shares the score message with any value the switch does not list.
QString saveFailureText(TTestKind kind) {
    switch (kind) {
    case TTestKind::drill:
        return QCoreApplication::translate("TProgramObjects", "弱点練習の記録を保存できませんでした。\n");
    case TTestKind::replay:
        return QCoreApplication::translate("TProgramObjects", "リプレイの記録を保存できませんでした。\n");
    case TTestKind::plain:
        break;
    }
    return QCoreApplication::translate("TProgramObjects", "スコアを保存できませんでした。\n");
}
} // namespace

TProgramObjects::TProgramObjects(TProgramData& data) : data_(data) {}

TProgramObjects::~TProgramObjects() {
    release(false);
}

// If the bitmaps cannot load, this returns at once with the chart window already made and the
// sound objects not made. release later deletes only the pointers that are set.
QString TProgramObjects::create(QWidget* owner) {
    seedRandomFromClock();
    frmCandleChart = new TfrmCandleChart(owner);
    createDataFolders();
    try {
        bitmapManager = new TBitmapManager();
    } catch (const std::exception& e) {
        return withReason(
            QCoreApplication::translate("TProgramObjects",
                                        "プログラムの画像を読み込めませんでした。Quorvane を入れ直してください。\n"),
            e);
    }
    // The player is owned here and is pointed at by the sound effect. release deletes the effect
    // before resetting the player.
    soundPlayer_ = std::make_unique<TQtSoundPlayer>();
    soundEffect = new TSoundEffect(soundPlayer_.get());
    return {};
}

// Must follow create and createProgramWindows, since it uses frmCandleChart, bitmapManager,
// soundEffect, frmHint and frmScore. A failure returns its text at once and leaves the later
// objects unmade. Warnings only add to `warnings`, and preparation goes on.
QString TProgramObjects::prepare(ISettingsTarget& target, std::function<void(TTestState)> showPage, QWidget* owner,
                                 QStringList& warnings) {
    try {
        numbering = new TNumbering(getImageFolder() + "numbering.png");
    } catch (const std::exception& e) {
        return withReason(QCoreApplication::translate(
                              "TProgramObjects", "数字の画像を読み込めませんでした。Quorvane を入れ直してください。\n"),
                          e);
    }
    lineChartSetupList = new TLineChartSetupList();
    frmHint->setup = lineChartSetupList;
    const TDataOpening opening = data_.open();
    for (const TDataOpening::TNote& note : opening.warnings) {
        warnings << warningText(note);
    }
    // Warnings are gathered before this check, so they reach the caller even when opening fails.
    if (!opening.ok()) {
        return failureText(opening);
    }
    try { // a test the program was ended before it reached score.txt leaves no origin behind
        // An exception here only becomes a warning, and the preparation continues with the data as
        // opened.
        data_.keepOnlyTheirSideEntries();
    } catch (const std::exception& e) {
        warnings << QString::fromStdString(e.what());
    }
    // The chart and its context read the pair list through these pointers, which point into data_
    // until it is closed in release.
    frmCandleChart->chart->pairs = &data_.pairs();
    frmCandleChart->context->pairs = &data_.pairs();
    TQuorvaneResult& plain = *data_.history(TTestKind::plain);
    TQuorvaneResult* drills = data_.history(TTestKind::drill);
    TQuorvaneResult* replays = data_.history(TTestKind::replay);
    frmScore->setSources(&plain, bitmapManager, numbering, &data_.origins(), drills, replays, &data_.journal());
    // The display is built before the test and the review flow because both take it by reference.
    // It turns pages through `showPage`.
    display_ = std::make_unique<TWindowDisplay>(
        TDisplayWindows{frmCandleChart, frmHint, frmScore, bitmapManager, lineChartSetupList}, std::move(showPage),
        owner);
    display_->isDemo = [this](TPair pair) { return data_.pairStates().of(pair).demo(); };
    test = new TTest(plain, *display_, soundEffect);
    // Saved as soon as the page on screen is painted: nothing is lost, and the answer page never waits.
    test->runSave = [owner](std::function<void()> save) { QTimer::singleShot(0, owner, std::move(save)); };
    // The file is written on a thread of its own: a long history never holds up the window.
    writer_ = std::make_unique<TScoreWriter>([owner](std::function<void()> done) {
        // The writer's completion callbacks are queued onto the owner's thread, so `done` runs in
        // the event loop rather than on the writer's thread.
        QMetaObject::invokeMethod(owner, std::move(done), Qt::QueuedConnection);
    });
    test->writer = writer_.get();
    test->origins = &data_.origins();
    test->pairStates = &data_.pairStates();
    test->contexts = &data_.contexts();
    // The global is read on each call, so once release clears frmCandleChart this answers false.
    test->contextShown = [] { return frmCandleChart != nullptr && frmCandleChart->contextVisible(); };
    test->drills = drills;
    test->replays = replays;
    test->replayPositions = &data_.replayPositions();
    test->abandoned = &data_.abandoned();
    review_ = std::make_unique<TReviewFlow>(plain, *display_, test, drills, replays);
    // The settings load into `target` and the chart setups. An unreadable file produces a warning
    // and the defaults, not a failure.
    config = new TConfig(target, *lineChartSetupList);
    if (!config->loadError().empty()) {
        warnings << QCoreApplication::translate("TProgramObjects",
                                                "設定ファイルを読めなかったため、初期設定で始めます。\n") +
                        QString::fromStdString(config->loadError());
    }
    return {};
}

void TProgramObjects::reloadRates() {
    data_.reloadRates();
}

// Objects that use the data (review flow, test) go first, then the writer, then saving and closing
// the data, then the windows' links and the objects they used. With `save` false, as from the
// destructor, nothing is written.
QStringList TProgramObjects::release(bool save) {
    QStringList errors;
    review_.reset();
    ::release(numbering);
    ::release(test);
    if (writer_ != nullptr) {
        writer_->wait(); // its last image must not land after the save below
    }
    writer_.reset();
    // Only a history whose file differs is written: a quit never rewrites the other one.
    if (save && data_.isOpen()) {
        for (const auto& [kind, reason] : data_.save()) {
            errors << saveFailureText(kind) + QString::fromStdString(reason);
        }
    }
    // The score window outlives this object because the main window owns it. It is therefore
    // hidden and cut off from the data being closed, not deleted.
    if (frmScore != nullptr) {
        frmScore->hide();
        frmScore->setSources(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    data_.close();
    // Settings errors join the data's save errors, so the caller gets every failed save in one
    // list.
    if (config != nullptr && save) {
        try {
            config->save();
        } catch (const std::exception& e) {
            errors << withReason(QCoreApplication::translate("TProgramObjects", "設定を保存できませんでした。\n"), e);
        }
    }
    ::release(config);
    // The hint window also lives on, so its callback and its setup pointer are cleared before
    // lineChartSetupList is deleted below.
    if (frmHint != nullptr) {
        frmHint->refreshPage = nullptr;
        frmHint->setup = nullptr;
    }
    ::release(frmCandleChart);
    ::release(bitmapManager);
    ::release(soundEffect);
    soundPlayer_.reset();
    ::release(lineChartSetupList);
    display_.reset();
    return errors;
}

// The main window is the Qt parent of the other four windows, so they are deleted with it. The
// globals only point at them.
std::unique_ptr<TfrmMain> createProgramWindows(TProgramData& data) {
    auto main = std::make_unique<TfrmMain>(data);
    frmMain = main.get();
    frmHint = new TfrmHint(main.get());
    frmScore = new TfrmScore(main.get());
    frmExtractor = new TfrmExtractor(data.pairStates(), main.get());
    frmImport = new TfrmImport(data.pairStates(), main.get());
    // The hint and score windows share the main window's commands. The pre-calculation and import
    // windows get only its quit.
    main->shareCommands(frmHint);
    main->shareCommands(frmScore);
    main->shareQuit(frmExtractor); // Ctrl+Q from a pre-calculation or an import: stopped, then the quit
    main->shareQuit(frmImport);
    return main;
}

// Resetting main also deletes its child windows, so the globals are cleared afterwards and do not
// keep pointing at freed windows.
void releaseProgramWindows(std::unique_ptr<TfrmMain>& main) {
    main.reset();
    frmMain = nullptr;
    frmHint = nullptr;
    frmScore = nullptr;
    frmExtractor = nullptr;
    frmImport = nullptr;
}
