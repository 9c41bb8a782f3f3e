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
template <typename T> void release(T*& global) {
    delete global;
    global = nullptr;
}

QString withReason(const QString& text, const std::exception& e) {
    return text + QString::fromStdString(e.what());
}
} // namespace

TProgramObjects::TProgramObjects() = default;

TProgramObjects::~TProgramObjects() {
    release(false);
}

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
    soundPlayer_ = std::make_unique<TQtSoundPlayer>();
    soundEffect = new TSoundEffect(soundPlayer_.get());
    return {};
}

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
    frmHint->refreshPage = [] {
        if (test != nullptr) {
            try {
                test->refreshPage();
            } catch (const std::exception& e) {
                Dialogs::message(MessageKind::Error, QString::fromStdString(e.what()));
            }
        }
    };
    try {
        conversionTable = new TConversionTable();
    } catch (const std::exception& e) {
        warnings << QString::fromStdString(e.what());
    }
    if (conversionTable == nullptr || conversionTable->getCount() == 0) {
        if (conversionTable == nullptr) {
            conversionTable = new TConversionTable(std::vector<TConversionTableRecord>{});
        }
        // Without any history the first start offers the demo history, rates included: no warning then.
        if (getHasAnyHistory()) {
            warnings << QCoreApplication::translate(
                            "TProgramObjects",
                            "円換算レートのファイル %1 がないか空です。円以外で決済するペアのテストは"
                            "できません。quorvane-data rates で作り直せます。")
                            .arg(QString::fromStdString(getConversionRateFileName()));
        }
    }
    try {
        if (!fileExists(getPairInfoFileName())) {
            throw FileError(QCoreApplication::translate("TProgramObjects", "\"%1\" がありません")
                                .arg(QString::fromStdString(getPairInfoFileName()))
                                .toStdString());
        }
        pairList = new TPairList();
    } catch (const std::exception& e) {
        return withReason(QCoreApplication::translate(
                              "TProgramObjects", "ペア情報を読み込めませんでした。Quorvane を入れ直してください。\n"),
                          e);
    }
    // Prices and profits below are read with the pair information handed to them.
    conversionTable->setPairs(pairList);
    frmCandleChart->chart->pairs = pairList;
    frmCandleChart->context->pairs = pairList;
    try {
        quorvaneResult = new TQuorvaneResult({}, conversionTable);
    } catch (const std::exception& e) {
        return withReason(QCoreApplication::translate("TProgramObjects", "スコアの集計ができませんでした。\n"), e);
    }
    try {
        drills_ = std::make_unique<TQuorvaneResult>(std::string(), conversionTable, TTestKind::drill);
    } catch (const std::exception& e) {
        return withReason(QCoreApplication::translate("TProgramObjects", "弱点練習の記録を読めませんでした。\n"), e);
    }
    try {
        replays_ = std::make_unique<TQuorvaneResult>(std::string(), conversionTable, TTestKind::replay);
    } catch (const std::exception& e) {
        return withReason(QCoreApplication::translate("TProgramObjects", "リプレイの記録を読めませんでした。\n"), e);
    }
    origins_ = std::make_unique<TTestOrigins>();
    contexts_ = std::make_unique<TTestContexts>();
    replayPositions_ = std::make_unique<TReplayPositions>();
    abandoned_ = std::make_unique<TAbandonedTests>();
    try { // a test the program was ended before it reached score.txt leaves no origin behind
        TTestSideFile::keepOnlyTestsOf({quorvaneResult, drills_.get(), replays_.get()},
                                       {origins_.get(), contexts_.get(), replayPositions_.get(), abandoned_.get()});
    } catch (const std::exception& e) {
        warnings << QString::fromStdString(e.what());
    }
    try {
        markRateOrigins(*conversionTable);
    } catch (const std::exception& e) {
        warnings << QString::fromStdString(e.what());
    }
    for (TQuorvaneResult* history : {quorvaneResult, drills_.get(), replays_.get()}) {
        history->setOrigins(*origins_);
        history->setContexts(*contexts_);
    }
    frmScore->setSources(quorvaneResult, bitmapManager, numbering, origins_.get(), drills_.get(), replays_.get());
    display_ = std::make_unique<TWindowDisplay>(
        TDisplayWindows{frmCandleChart, frmHint, frmScore, bitmapManager, lineChartSetupList}, std::move(showPage),
        owner);
    test = new TTest(*quorvaneResult, *display_, soundEffect);
    // Saved as soon as the page on screen is painted: nothing is lost, and the answer page never waits.
    test->runSave = [owner](std::function<void()> save) { QTimer::singleShot(0, owner, std::move(save)); };
    // The file is written on a thread of its own: a long history never holds up the window.
    writer_ = std::make_unique<TScoreWriter>([owner](std::function<void()> done) {
        QMetaObject::invokeMethod(owner, std::move(done), Qt::QueuedConnection);
    });
    test->writer = writer_.get();
    test->origins = origins_.get();
    test->contexts = contexts_.get();
    test->contextShown = [] { return frmCandleChart != nullptr && frmCandleChart->contextVisible(); };
    test->drills = drills_.get();
    test->replays = replays_.get();
    test->replayPositions = replayPositions_.get();
    test->abandoned = abandoned_.get();
    review_ = std::make_unique<TReviewFlow>(*quorvaneResult, *display_, test, drills_.get(), replays_.get());
    config = new TConfig(target, *lineChartSetupList);
    if (!config->loadError().empty()) {
        warnings << QCoreApplication::translate("TProgramObjects",
                                                "設定ファイルを読めなかったため、初期設定で始めます。\n") +
                        QString::fromStdString(config->loadError());
    }
    return {};
}

void TProgramObjects::reloadRates() {
    *conversionTable = loadConversionRates(pairList);
    if (origins_ != nullptr) { // the tests take the new table's narrowed rates
        quorvaneResult->setOrigins(*origins_);
        drills_->setOrigins(*origins_);
        replays_->setOrigins(*origins_);
    }
}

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
    if (quorvaneResult != nullptr && save) {
        try {
            quorvaneResult->saveIfChanged();
        } catch (const std::exception& e) {
            errors << withReason(QCoreApplication::translate("TProgramObjects", "スコアを保存できませんでした。\n"), e);
        }
    }
    if (drills_ != nullptr && save && !drills_->tests.empty()) {
        try {
            drills_->saveIfChanged();
        } catch (const std::exception& e) {
            errors << withReason(
                QCoreApplication::translate("TProgramObjects", "弱点練習の記録を保存できませんでした。\n"), e);
        }
    }
    if (replays_ != nullptr && save && !replays_->tests.empty()) {
        try {
            replays_->saveIfChanged();
        } catch (const std::exception& e) {
            errors << withReason(
                QCoreApplication::translate("TProgramObjects", "リプレイの記録を保存できませんでした。\n"), e);
        }
    }
    if (frmScore != nullptr) {
        frmScore->hide();
        frmScore->setSources(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    ::release(quorvaneResult);
    drills_.reset();
    replays_.reset();
    ::release(conversionTable);
    if (config != nullptr && save) {
        try {
            config->save();
        } catch (const std::exception& e) {
            errors << withReason(QCoreApplication::translate("TProgramObjects", "設定を保存できませんでした。\n"), e);
        }
    }
    ::release(config);
    ::release(pairList);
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

std::unique_ptr<TfrmMain> createProgramWindows() {
    auto main = std::make_unique<TfrmMain>();
    frmMain = main.get();
    frmHint = new TfrmHint(main.get());
    frmScore = new TfrmScore(main.get());
    frmExtractor = new TfrmExtractor(main.get());
    frmImport = new TfrmImport(main.get());
    main->shareCommands(frmHint);
    main->shareCommands(frmScore);
    main->shareQuit(frmExtractor); // Ctrl+Q from a pre-calculation or an import: stopped, then the quit
    main->shareQuit(frmImport);
    return main;
}

void releaseProgramWindows(std::unique_ptr<TfrmMain>& main) {
    main.reset();
    frmMain = nullptr;
    frmHint = nullptr;
    frmScore = nullptr;
    frmExtractor = nullptr;
    frmImport = nullptr;
}
