#include "app/MainForm.h"

#include "app/MainCommands.h"
#include "app/MainPages.h"
#include "app/PageInput.h"
#include "app/StartUp.h"
#include "app/WindowDisplay.h"
#include "app/WindowPlaces.h"
#include "chart/BitmapManager.h"
#include "chart/CandleChartForm.h"
#include "chart/HintForm.h"
#include "chart/Numbering.h"
#include "data/ConversionTable.h"
#include "data/ExtractorForm.h"
#include "data/HistoricalData.h"
#include "data/HistoryOrigin.h"
#include "data/ImportForm.h"
#include "data/PairList.h"
#include "data/PairStates.h"
#include "data/Precalculation.h"
#include "domain/DateTime.h"
#include "domain/Folders.h"
#include "domain/Helpers.h"
#include "platform/Dialogs.h"
#include "platform/FileIo.h"
#include "platform/KeptKeys.h"
#include "platform/Shell.h"
#include "platform/WindowFrame.h"
#include "scoring/JournalNoteForm.h"
#include "scoring/ScoreForm.h"
#include "scoring/SoundPlayer.h"
#include "scoring/TestController.h"
#include "scoring/TestReview.h"
#include "scoring/TotalResult.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <chrono>
#include <cstdio>

TfrmMain* frmMain = nullptr;

namespace {} // namespace

TfrmMain::TfrmMain(TProgramData& userData, QWidget* parent) : QMainWindow(parent), objects_(userData) {
    setObjectName("frmMain");
    setWindowTitle(QStringLiteral("Quorvane"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    pageInput_ = new TPageInput(this);
    createActions();
    pages_ = TMainPages::build(this, *commands_);
    connectPages();
    // 373 wide, as high as the tool bar and the pages need: neither resized nor maximised.
    setFixedSize(std::max(373, sizeHint().width()), sizeHint().height());
    FormCreate();
}

TfrmMain::~TfrmMain() {
    FormClose();
}

// ---- Creation, first showing, closing ----

void TfrmMain::FormCreate() {
    const QString error = objects_.create(this);
    shareCommands(frmCandleChart);
    setAcceptDrops(true);
    frmCandleChart->setAcceptDrops(true);
    frmCandleChart->installEventFilter(this); // its drops come here
    connect(frmCandleChart, &TfrmCandleChart::reviewPrevious, command(TCommand::reviewPrevious), &QAction::trigger);
    connect(frmCandleChart, &TfrmCandleChart::reviewNext, command(TCommand::reviewNext), &QAction::trigger);
    connect(frmCandleChart, &TfrmCandleChart::reviewEnd, command(TCommand::reviewEnd), &QAction::trigger);
    connect(frmCandleChart, &TfrmCandleChart::drawnLinesChanged, this, [this] {
        guarded([this] {
            if (const auto a = answerOnScreen()) { // kept at once: a kill loses no line
                objects_.data().drawings().record(a->kind, *a->test, a->number, frmCandleChart->drawnLines());
            }
        });
    });
    connect(frmCandleChart, &TfrmCandleChart::levelDragged, this, [this](bool stop, int price) {
        guarded([stop, price] { test->setLevel(stop ? TLevel::stop : TLevel::target, price); });
        showReplayLevels();
    });
    if (!error.isEmpty()) {
        failStart(error);
    }
}

void TfrmMain::shareCommands(QWidget* window) {
    for (QAction* a : commands_->shared()) {
        window->addAction(a);
    }
}

void TfrmMain::shareQuit(QWidget* window) {
    window->addAction(command(TCommand::exit));
}

void TfrmMain::setVisible(bool visible) {
    const bool first = visible && !shown_;
    if (first) {
        shown_ = true;
        // The objects and the settings before the window exists: a place given then is the frame's place,
        // so that no window moves after it appears. The first-start preparation once it is on screen.
        FormShow();
        if (closed_) {
            return; // quit while a warning of the opening was open: nothing to show
        }
    }
    QMainWindow::setVisible(visible);
    if (first) {
        QTimer::singleShot(0, this, [this] {
            if (onFirstShown) {
                onFirstShown();
            }
        });
    }
}

void TfrmMain::failStart(const QString& text) {
    if (!startFailed_) {
        startFailed_ = true;
        Dialogs::message(MessageKind::Error, text, QString(), this);
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void TfrmMain::FormShow() {
    if (startFailed_) {
        return;
    }
    prepareLists();
    QStringList warnings;
    const QString error = objects_.prepare(
        *this, [this](TTestState state) { showPage(state); }, this, warnings);
    for (const QString& warning : warnings) {
        Dialogs::message(MessageKind::Warning, warning, QString(), this);
        if (closed_) {
            return; // a quit (a logout, kill, Ctrl+Q) came while the warning was open: the objects are released
        }
    }
    if (!error.isEmpty()) {
        failStart(error);
        return;
    }
    frmScore->installEventFilter(this);
    connect(frmScore, &TfrmScore::reviewRequested, this,
            [this](int number) { guarded([this, number] { startReview(number); }); });
    // A change of lines redraws the page on screen from what it shows (a question, an answer with its card,
    // a review's page), not through the test or the review.
    frmHint->contextToggled = [this](bool shown) { command(TCommand::toggleContext)->setChecked(shown); };
    // Each page drawn shows the lines drawn on its answer and, on an answer page, its note.
    objects_.display()->drawnLinesOnScreen = [this] {
        const auto a = answerOnScreen();
        return a ? objects_.data().drawings().of(a->kind, *a->test, a->number) : std::vector<TDrawnLine>{};
    };
    objects_.display()->noteOnScreen = [this] {
        const auto a = answerOnScreen();
        return a ? TfrmJournalNote::summary(objects_.data().journal().of(a->kind, *a->test, a->number)) : QString();
    };
    frmHint->refreshPage = [this] {
        guarded([this] {
            if (objects_.display() != nullptr) {
                objects_.display()->redrawLines();
            }
        });
    };
}

bool TfrmMain::pageOnScreen() const {
    return pageInput_->onScreen();
}

bool TfrmMain::readyToStart() {
    if (startFailed_ || config == nullptr) {
        return false;
    }
    if (!soundEffect->loadError().empty()) {
        Dialogs::message(MessageKind::Warning, QString::fromStdString(soundEffect->loadError()), QString(), this);
    }
    return true;
}

void TfrmMain::endStart() {
    startFailed_ = true;
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void TfrmMain::offerReadyPairs() {
    TPairStates& states = objects_.data().pairStates();
    states.refreshChanged(); // the demo or the first pre-calculation may have been written just now
    if (states.ready().size() < static_cast<size_t>(TPair::count) && !pairChosenIsFinished()) {
        setPairIndex(states.offered().getSerial() + 1);
    }
    markHistoryOrigins(); // once the history is there: the demo may have been made just now
}

void TfrmMain::showStartPage() {
    showPage(tsStart);
}

void TfrmMain::startDone() {
    frmScore->showScorePage(0);
    prepared_ = true;
    if (qEnvironmentVariableIsSet("QUORVANE_STARTUP_PROBE")) {
        // For bench/startup: the wall-clock moment the prepared window has been painted.
        QTimer::singleShot(0, this, [] {
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            std::printf("ready %lld\n",
                        static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
            std::fflush(stdout);
        });
    }
}

namespace {
QStringList localFilesOf(const QMimeData* data) {
    QStringList files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            files << url.toLocalFile();
        }
    }
    return files;
}
} // namespace

void TfrmMain::dragEnterEvent(QDragEnterEvent* event) {
    if (!localFilesOf(event->mimeData()).isEmpty() && !closed_ && prepared_) {
        event->acceptProposedAction();
    }
}

void TfrmMain::dropEvent(QDropEvent* event) {
    const QStringList files = localFilesOf(event->mimeData());
    if (files.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    // Opened once the drop has ended: the window is modal and the dragging program waits for the drop.
    QTimer::singleShot(0, this, [this, files] { guarded([this, files] { openImport(files); }); });
}

void TfrmMain::openImport(const QStringList& paths) {
    if (frmImport == nullptr || frmImport->isVisible() || closed_) {
        return;
    }
    if (prepared_ && !command(TCommand::openImportForm)->isEnabled()) { // files dropped while a test or review runs
        Dialogs::message(
            MessageKind::Information,
            tr("テスト、弱点練習、振り返りの間は履歴を読み込めません。終えてからもう一度読み込んでください。"),
            QString(), this);
        return;
    }
    frmImport->clearFiles();
    frmImport->addFiles(paths);
    // Where the score board opens too: over the chart window, clear of the main window below it.
    const QRect chart = WindowFrame::outer(frmCandleChart);
    frmImport->move(chart.topLeft());
    if (frmImport->exec() != QDialog::Accepted || frmImport->importedPairs().empty()) {
        return;
    }
    const std::vector<TPair> pairs = frmImport->importedPairs();
    try {
        objects_.reloadRates(); // the pairs' states and the rates made from yen crosses just brought in
    } catch (const std::exception& e) {
        Dialogs::message(MessageKind::Warning, QString::fromStdString(e.what()), QString(), this);
    }
    // The import window has pre-calculated them, or said why not: the first, once ready, is chosen, and the
    // lists say what each pair is now and offer the chosen pair's years.
    objects_.data().pairStates().refreshChanged(); // when the rates could not be read
    if (objects_.data().pairStates().of(pairs.front()).ready) {
        setPairIndex(pairs.front().getSerial() + 1);
    }
    markHistoryOrigins();
}

void TfrmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && objects_.data().isOpen() &&
        pages_.cbxPair->count() > TPair::count && objects_.data().pairStates().refreshChanged()) {
        try { // another process imported: its yen crosses may have made new rates
            objects_.reloadRates();
        } catch (const std::exception& e) {
            Dialogs::message(MessageKind::Warning, QString::fromStdString(e.what()), QString(), this);
        }
        markHistoryOrigins();
    }
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == frmCandleChart && (event->type() == QEvent::DragEnter || event->type() == QEvent::Drop)) {
        event->type() == QEvent::DragEnter ? dragEnterEvent(static_cast<QDragEnterEvent*>(event))
                                           : dropEvent(static_cast<QDropEvent*>(event));
        return true;
    }
    // The score board gives the focus back to the main window, whose keys the test answers to.
    if (watched == frmScore && event->type() == QEvent::Hide && isVisible() &&
        (QApplication::activeWindow() == nullptr || QApplication::activeWindow() == frmScore)) {
        activateWindow();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    if (stopStart && stopStart()) {
        event->ignore(); // the objects stay until the demo's writer has stopped
        return;
    }
    FormClose();
    QMainWindow::closeEvent(event);
    event->accept();
    qApp->quit();
}

void TfrmMain::FormClose() {
    if (closed_) {
        return;
    }
    closed_ = true;
    // A failed start changed nothing: score.txt and config.txt stay as they are.
    for (const QString& error : objects_.release(!startFailed_)) {
        Dialogs::message(MessageKind::Error, error);
    }
}

// ---- The window ----

QAction* TfrmMain::command(TCommand c) const {
    return (*commands_)[c];
}

void TfrmMain::createActions() {
    commands_ = std::make_unique<TMainCommands>(this);
    connect(command(TCommand::toggleContext), &QAction::toggled, this,
            [this](bool shown) { guarded([this, shown] { setContextShown(shown); }); });

    connect(command(TCommand::testStart), &QAction::triggered, this,
            [this] { guarded([this] { actTestStartExecute(); }); });
    connect(command(TCommand::drillStart), &QAction::triggered, this,
            [this] { guarded([this] { startChosen(TTestKind::drill); }); });
    connect(command(TCommand::replayStart), &QAction::triggered, this,
            [this] { guarded([this] { startChosen(TTestKind::replay); }); });
    connect(command(TCommand::replayStep), &QAction::triggered, this, [this] {
        setReplayPlaying(false); // a bar asked for by hand stops the play
        guarded([] { test->stepReplay(); });
    });
    connect(command(TCommand::replayPlay), &QAction::triggered, this,
            [this] { setReplayPlaying(!tmrReplay->isActive()); });
    connect(command(TCommand::replayClose), &QAction::triggered, this, [this] {
        setReplayPlaying(false);
        guarded([] { test->closeReplay(); });
    });
    // The levels: each change is settled from the next bar on, and the buttons say what the position has.
    const auto onLevels = [this](QAction* a, std::function<void()> change) {
        connect(a, &QAction::triggered, this, [this, change = std::move(change)] {
            guarded(change);
            showReplayLevels();
        });
    };
    onLevels(command(TCommand::replayStopLevel), [] { test->toggleLevel(TLevel::stop); });
    onLevels(command(TCommand::replayTargetLevel), [] { test->toggleLevel(TLevel::target); });
    onLevels(command(TCommand::stopUp), [] { test->moveLevel(TLevel::stop, +1); });
    onLevels(command(TCommand::stopDown), [] { test->moveLevel(TLevel::stop, -1); });
    onLevels(command(TCommand::targetUp), [] { test->moveLevel(TLevel::target, +1); });
    onLevels(command(TCommand::targetDown), [] { test->moveLevel(TLevel::target, -1); });
    tmrReplay = new QTimer(this);
    connect(tmrReplay, &QTimer::timeout, this, [this] {
        guarded([this] {
            if (test != nullptr && test->state == tsReplay && !reviewing()) {
                test->stepReplay();
            } else {
                setReplayPlaying(false);
            }
        });
    });
    const std::pair<QAction*, int> answers[] = {{command(TCommand::selectLong), TPosition::Long},
                                                {command(TCommand::selectShort), TPosition::Short},
                                                {command(TCommand::selectStay), TPosition::Stay}};
    for (const auto& [a, position] : answers) {
        connect(a, &QAction::triggered, this,
                [this, p = position] { guarded([p] { test->selectPosition(TPosition(p)); }); });
    }
    connect(command(TCommand::nextSession), &QAction::triggered, this,
            [this] { guarded([] { test->nextSession(); }); });
    connect(command(TCommand::testAbandon), &QAction::triggered, this, [this] {
        if (!frmCandleChart->cancelDrawing()) { // Esc ends a line being drawn before it ends a test
            guarded([this] { actTestAbandonExecute(); });
        }
    });
    connect(command(TCommand::openScore), &QAction::triggered, this, &TfrmMain::actOpenScoreExecute);
    connect(command(TCommand::exit), &QAction::triggered, this, &QWidget::close);
    connect(command(TCommand::openHelp), &QAction::triggered, this, &TfrmMain::actOpenHelpExecute);
    connect(command(TCommand::openWebSite), &QAction::triggered, this, &TfrmMain::actOpenWebSiteExecute);
    connect(command(TCommand::openExtractForm), &QAction::triggered, this, &TfrmMain::actOpenExtractFormExecute);
    connect(command(TCommand::openImportForm), &QAction::triggered, this,
            [this] { guarded([this] { openImport(); }); });
    connect(command(TCommand::openReview), &QAction::triggered, this, [this] {
        guarded([this] {
            if (TReviewFlow* review = objects_.review()) {
                const auto [kind, number] = review->newest();
                startReview(number, kind);
            }
        });
    });
    connect(command(TCommand::reviewPrevious), &QAction::triggered, this, [this] { stepReview(-1); });
    connect(command(TCommand::reviewNext), &QAction::triggered, this, [this] { stepReview(+1); });
    connect(command(TCommand::reviewEnd), &QAction::triggered, this, [this] {
        if (!frmCandleChart->cancelDrawing()) {
            endReview();
        }
    });
    connectChartTools();
}

void TfrmMain::connectPages() {
    connect(pages_.btnSoundEffect, &QToolButton::clicked, this, &TfrmMain::btnSoundEffectClick);
    connect(pages_.cbxPair, &QComboBox::activated, this, &TfrmMain::cbxPairChange);
    connect(pages_.cbxFirstYear, &QComboBox::activated, this, &TfrmMain::cbxYearChange);
    connect(pages_.cbxLastYear, &QComboBox::activated, this, &TfrmMain::cbxYearChange);
    connect(pages_.cbxReplaySpeed, &QComboBox::activated, this, [this] {
        setReplaySpeed(getReplaySpeed());
        pages_.cbxReplaySpeed->clearFocus(); // the keys go back to the replay
    });
    connect(pages_.cbxReplayOrders, &QComboBox::activated, this, [this] {
        setReplayOrders(getReplayOrders());
        pages_.cbxReplayOrders->clearFocus();
    });
}

void TfrmMain::setReplayPlaying(bool playing) {
    playing = playing && test != nullptr && test->state == tsReplay;
    if (playing) {
        tmrReplay->start(1000 / getReplaySpeed());
    } else {
        tmrReplay->stop();
    }
    pages_.btnReplayPlay->setChecked(playing);
    pages_.btnReplayPlay->setText(playing ? tr("停止") : tr("再生"));
}

TOrderDistances TfrmMain::getReplayOrders() const {
    return parseOrderDistances(pages_.cbxReplayOrders->currentData().toString().toStdString());
}

void TfrmMain::setReplayOrders(TOrderDistances distances) {
    const int index = pages_.cbxReplayOrders->findData(QString::fromStdString(orderDistancesText(distances)));
    pages_.cbxReplayOrders->setCurrentIndex(std::max(index, 0));
    if (test != nullptr) {
        test->orderDistances = getReplayOrders(); // for the positions opened from now on
    }
}

void TfrmMain::showReplayLevels() {
    const bool open = test != nullptr && test->state == tsReplay;
    pages_.btnReplayStop->setChecked(open && test->replayLevels().hasStop());
    pages_.btnReplayTarget->setChecked(open && test->replayLevels().hasTarget());
}

int TfrmMain::getReplaySpeed() const {
    return pages_.cbxReplaySpeed->currentData().toInt();
}

void TfrmMain::setReplaySpeed(int barsPerSecond) {
    const int index = pages_.cbxReplaySpeed->findData(barsPerSecond);
    pages_.cbxReplaySpeed->setCurrentIndex(index >= 0 ? index : 1);
    if (tmrReplay->isActive()) {
        tmrReplay->start(1000 / getReplaySpeed());
    }
}

void TfrmMain::prepareLists() {
    pages_.cbxPair->clear();
    pages_.cbxPair->addItem(tr("ランダム"));
    for (int p = 0; p < TPair::count; ++p) {
        pages_.cbxPair->addItem(QString::fromStdString(TPair(p).getToString()));
    }
    pages_.cbxTimeScale->clear();
    pages_.cbxTimeScale->addItem(tr("ランダム"));
    for (int q = 0; q < TQuorvaneTimeStep::count; ++q) {
        pages_.cbxTimeScale->addItem(QString::fromStdString(TQuorvaneTimeStep(q).getToDisplayString()));
    }
    pages_.cbxPair->setCurrentIndex(-1);
    pages_.cbxTimeScale->setCurrentIndex(-1);
    pages_.cbxFirstYear->clear();
    pages_.cbxLastYear->clear();
    pages_.cbxFirstYear->addItem(tr("全期間"), 0);
    for (int year = yearOfStamp(firstHistoryStamp); year <= yearOfStamp(nowProgramStamp()); ++year) {
        pages_.cbxFirstYear->addItem(QString::number(year), year);
        pages_.cbxLastYear->addItem(QString::number(year), year);
    }
    setYearRange({});
}

void TfrmMain::markHistoryOrigins() {
    // A pair whose history the program made says so wherever it is chosen, and so does one not yet
    // pre-calculated; the random choice says which pairs it draws from.
    const TPairStates& states = objects_.data().pairStates();
    for (int p = 0; p < TPair::count; ++p) {
        const TPairState& state = states.of(TPair(p));
        pages_.cbxPair->setItemText(p + 1, QString::fromStdString(TPair(p).getToString()) +
                                               (state.demo() ? tr(" (デモ)") : QString()) +
                                               (state.ready ? QString() : tr(" (未計算)")));
    }
    const auto ready = static_cast<int>(states.ready().size());
    pages_.cbxPair->setItemText(0, ready == 0 || ready == TPair::count
                                       ? tr("ランダム")
                                       : tr("ランダム (計算済みの %n ペアから)", nullptr, ready));
    offerPairsYears();
}

void TfrmMain::offerPairsYears() {
    // The years the chosen pair has (for the random choice, those of the ready pairs); the range chosen stays
    // where those years hold it.
    const int index = pages_.cbxPair->currentIndex();
    const TPairStates& states = objects_.data().pairStates();
    const auto [first, last] = states.offeredYears(index >= 1 ? std::optional(TPair(index - 1)) : std::nullopt);
    const TYearRange chosen = getYearRange();
    pages_.cbxFirstYear->clear();
    pages_.cbxLastYear->clear();
    pages_.cbxFirstYear->addItem(tr("全期間"), 0);
    for (int year = first; year <= last; ++year) {
        pages_.cbxFirstYear->addItem(QString::number(year), year);
        pages_.cbxLastYear->addItem(QString::number(year), year);
    }
    setYearRange(chosen.all() || chosen.first > last || chosen.last < first
                     ? TYearRange{}
                     : TYearRange{std::max(chosen.first, first), std::min(chosen.last, last)});
}

void TfrmMain::showPage(TTestState state) {
    if (state != pages_.tbpMain->currentIndex()) {
        // A replay's position closes on its own (horizon, stop, target): a tap meant for one more bar is not
        // taken as NEXT. Every other page is turned by the user's own command.
        pageInput_->turned(!(state == tsAnswer && pages_.tbpMain->currentIndex() == tsReplay));
    }
    pages_.tbpMain->setCurrentIndex(state);
    if (state != tsReplay) {
        setReplayPlaying(false);
    }
    // A drill or a replay says so while it runs: its answers count in no score.
    const bool running = state != tsStart && test != nullptr;
    setWindowTitle(running && test->isDrill()    ? tr("Quorvane — 弱点練習")
                   : running && test->isReplay() ? tr("Quorvane — リプレイ")
                                                 : QStringLiteral("Quorvane"));
    enableCommands();
    showReplayLevels();
}

void TfrmMain::enableCommands() {
    commands_->enable(static_cast<TTestState>(pages_.tbpMain->currentIndex()), reviewing());
}

void TfrmMain::startReview(int number, TTestKind kind) {
    TReviewFlow* review = objects_.review();
    if (review == nullptr) {
        return;
    }
    const bool opened = review->start(number, kind);
    enableCommands();
    if (!opened) {
        Dialogs::message(MessageKind::Information, tr("振り返れる終えたテストがまだありません。"), QString(), this);
    }
}

void TfrmMain::stepReview(int step) {
    if (reviewing()) {
        guarded([this, step] { objects_.review()->step(step); });
    }
}

void TfrmMain::connectChartTools() {
    const auto tool = [this](TDrawingTool t) {
        if (answerOnScreen()) {
            frmCandleChart->setDrawingTool(frmCandleChart->drawingTool() == t ? TDrawingTool::none : t);
        }
    };
    connect(command(TCommand::drawLevel), &QAction::triggered, this, [tool] { tool(TDrawingTool::level); });
    connect(command(TCommand::drawTrend), &QAction::triggered, this, [tool] { tool(TDrawingTool::trend); });
    connect(command(TCommand::deleteLine), &QAction::triggered, this, [] { frmCandleChart->removeSelectedLine(); });
    connect(command(TCommand::journalNote), &QAction::triggered, this,
            [this] { guarded([this] { editJournalNote(); }); });
}

std::optional<TfrmMain::TAnswerOnScreen> TfrmMain::answerOnScreen() const {
    if (reviewing()) {
        const TTestReview& r = *objects_.review()->review();
        return TAnswerOnScreen{r.kind(), &r.test(), r.session()};
    }
    if (test == nullptr || (test->state != tsQuestion && test->state != tsAnswer && test->state != tsReplay)) {
        return std::nullopt;
    }
    const TTestResult* current = test->running().getCurrentTest();
    if (current == nullptr || test->sessionNumber < 1) {
        return std::nullopt;
    }
    return TAnswerOnScreen{test->running().getKind(), current, test->sessionNumber};
}

void TfrmMain::editJournalNote() {
    const auto a = answerOnScreen();
    if (!a || (!reviewing() && test->state != tsAnswer)) {
        return; // a note is of an answer: on its answer page, or in the review
    }
    TJournal& journal = objects_.data().journal();
    TfrmJournalNote editor(
        journal.of(a->kind, *a->test, a->number), journal.tags(),
        tr("メモ — %1 Session %2").arg(QString::fromStdString(a->test->pair.getToString())).arg(a->number), this);
    if (editor.exec() != QDialog::Accepted) {
        return;
    }
    journal.record(a->kind, *a->test, a->number, editor.note());
    frmCandleChart->setNoteText(TfrmJournalNote::summary(editor.note()));
}

void TfrmMain::endReview() {
    if (!reviewing()) {
        return;
    }
    guarded([this] { objects_.review()->end(); });
    enableCommands();
}

void TfrmMain::bringToFront() {
    if (isMinimized()) {
        showNormal();
    }
    show();
    raise();
    activateWindow();
}

void TfrmMain::enableInput(bool enabled) {
    for (QWidget* w : {centralWidget(), static_cast<QWidget*>(findChild<QToolBar*>("tbrMain"))}) {
        if (w != nullptr) {
            w->setEnabled(enabled);
        }
    }
}

void TfrmMain::requestQuit() {
    if (stopStart && stopStart()) {
        return;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close(); // a message closes; a running pre-calculation refuses until it ends
        QTimer::singleShot(100, this, &TfrmMain::requestQuit);
        return;
    }
    close();
}

void TfrmMain::guarded(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& e) {
        Dialogs::message(MessageKind::Error, QString::fromStdString(e.what()), QString(), this);
    }
}

// ---- Commands ----

void TfrmMain::actTestStartExecute() {
    startChosen(TTestKind::plain);
}

void TfrmMain::startChosen(TTestKind kind) {
    if (config == nullptr || test == nullptr || test->state != tsStart) {
        return;
    }
    TPairStates& states = objects_.data().pairStates();
    if (states.refreshChanged()) { // another process changed a pair's files: the lists say what it is now
        markHistoryOrigins();
    }
    const TPair pair = config->getTestPair(states);
    const TTimeStep step = config->getTestTimeScale().getTimeStep();
    const TYearRange years = config->getTestYears();
    // Years the pair does not have are refused before a time scale is drawn: the message names the pair alone.
    const TStartRefusal refusal = states.startRefusal(pair, years.first, years.last);
    if (refusal == TStartRefusal::notReady) {
        throw FileError(tr("%1 はまだ事前計算されていません。[+] アイコンから事前計算を行ってください。")
                            .arg(QString::fromStdString(pair.getToString()))
                            .toStdString());
    }
    if (refusal == TStartRefusal::yearsNotHeld) {
        const TYearSpan held = *states.of(pair).years;
        throw FileError(tr("%1: %2〜%3 年の履歴がありません (履歴は %4〜%5 年)。年の範囲を選び直してください。")
                            .arg(QString::fromStdString(pair.getToString()))
                            .arg(years.first)
                            .arg(years.last)
                            .arg(held.first)
                            .arg(held.last)
                            .toStdString());
    }
    test->firstYear = years.first;
    test->lastYear = years.last;
    frmScore->hide();
    frmCandleChart->show();
    try {
        kind == TTestKind::drill    ? test->startDrill(pair, step)
        : kind == TTestKind::replay ? test->startReplay(pair, step)
                                    : test->startTest(pair, step);
    } catch (...) {
        frmCandleChart->hide(); // a test that cannot start leaves no empty chart behind
        throw;
    }
    frmHint->show();
    frmHint->raise();
}

void TfrmMain::actTestAbandonExecute() {
    if (test == nullptr || test->state == tsStart) {
        return;
    }
    setReplayPlaying(false);
    const QString what = test->isDrill()    ? tr("この弱点練習")
                         : test->isReplay() ? tr("このリプレイ")
                                            : tr("このテスト");
    const int choice = Dialogs::choose(
        tr("%1をここでやめますか？\n答えた %2 問はそのまま残り、このあと続きから再開することはありません。")
            .arg(what)
            .arg(test->answeredCount()),
        {tr("やめる"), tr("続ける")}, tr("テストをやめる"), this, 1); // Enter and Esc go on
    if (choice != 0) {
        return;
    }
    test->abandonTest();
}

void TfrmMain::actOpenScoreExecute() {
    frmScore->setVisible(!frmScore->isVisible());
}

void TfrmMain::actOpenHelpExecute() {
    openHelp(QString());
}

void TfrmMain::actOpenWebSiteExecute() {
    // No public site: the help's About section.
    openHelp(QStringLiteral("about"));
}

void TfrmMain::openHelp(const QString& section) {
    // The help's About section shows the version and the folders of this copy, whichever way it was opened.
    const QString file = QString::fromStdString(getHelpFolder()) + "index.html";
    QUrl url = QUrl::fromLocalFile(file);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("program"), QString::fromStdString(getProgramFolder()));
    query.addQueryItem(QStringLiteral("data"), QString::fromStdString(getDataFolder()));
    query.addQueryItem(QStringLiteral("version"), QCoreApplication::applicationVersion());
    url.setQuery(query);
    if (!section.isEmpty()) {
        url.setFragment(section);
    }
    if (!Shell::open(url)) {
        Dialogs::message(
            MessageKind::Information,
            tr("Quorvane %1\nヘルプを開くブラウザが見つかりませんでした。次のファイルをブラウザで開いてください "
               "(選んでコピーできます)。\n%2")
                .arg(QCoreApplication::applicationVersion(), file),
            QString(), this);
    }
}

void TfrmMain::actOpenExtractFormExecute() {
    frmExtractor->setMode(1);
    frmExtractor->exec();
}

void TfrmMain::btnSoundEffectClick() {
    if (config != nullptr) {
        config->setSoundEnabled(config->getSoundEnabled());
    }
}

bool TfrmMain::pairChosenIsFinished() const {
    const int index = pages_.cbxPair->currentIndex();
    const TPairStates& states = objects_.data().pairStates();
    return index >= 1 ? states.of(TPair(index - 1)).ready : states.anyReady();
}

void TfrmMain::cbxPairChange() {
    // A pair that is pre-calculated can be tested; the random choice draws among those that are.
    if (pairChosenIsFinished()) {
        offerPairsYears();
        return;
    }
    const TPair testable = objects_.data().pairStates().offered();
    Dialogs::message(MessageKind::Information,
                     tr("%1 以外のテストを行うには[+]アイコンをクリックして事前計算を行ってください。")
                         .arg(QString::fromStdString(testable.getToString())),
                     QString(), this);
    pages_.cbxPair->setCurrentIndex(testable.getSerial() + 1);
    offerPairsYears();
}

void TfrmMain::cbxYearChange() {
    // A range never runs backwards: the year not just chosen follows the one that was.
    const bool firstChosen = sender() == pages_.cbxFirstYear;
    TYearRange range = getYearRange();
    if (!range.all() && range.last < range.first) {
        (firstChosen ? range.last : range.first) = firstChosen ? range.first : range.last;
    }
    setYearRange(range);
}

// ---- Settings ----

TYearRange TfrmMain::getYearRange() const {
    const int first = pages_.cbxFirstYear->currentData().toInt();
    return first == 0 ? TYearRange{} : TYearRange{first, pages_.cbxLastYear->currentData().toInt()};
}
void TfrmMain::setYearRange(TYearRange range) {
    const int first = pages_.cbxFirstYear->findData(range.first);
    pages_.cbxFirstYear->setCurrentIndex(std::max(first, 0));
    const int last =
        pages_.cbxLastYear->findData(range.all() || first < 0 ? yearOfStamp(nowProgramStamp()) : range.last);
    pages_.cbxLastYear->setCurrentIndex(last >= 0 ? last : pages_.cbxLastYear->count() - 1);
    pages_.cbxLastYear->setEnabled(first > 0);
}
int TfrmMain::getTimeScaleIndex() const {
    return pages_.cbxTimeScale->currentIndex();
}
void TfrmMain::setTimeScaleIndex(int index) {
    pages_.cbxTimeScale->setCurrentIndex(index);
}
int TfrmMain::getPairIndex() const {
    return pages_.cbxPair->currentIndex();
}
void TfrmMain::setPairIndex(int index) {
    pages_.cbxPair->setCurrentIndex(index);
}
bool TfrmMain::getSoundEnabled() const {
    return pages_.btnSoundEffect->isChecked();
}
void TfrmMain::setSoundEnabled(bool enabled) {
    if (soundEffect != nullptr) {
        soundEffect->enabled = enabled;
    }
    pages_.btnSoundEffect->setChecked(enabled);
}
bool TfrmMain::getContextShown() const {
    return command(TCommand::toggleContext)->isChecked();
}
void TfrmMain::setContextShown(bool shown) {
    const QSignalBlocker quiet(command(TCommand::toggleContext));
    command(TCommand::toggleContext)->setChecked(shown);
    frmHint->setContextChecked(shown);
    if (objects_.display() != nullptr) {
        objects_.display()->showContext(shown); // drawn at once for the page on screen
    } else {
        frmCandleChart->setContextVisible(shown);
    }
}
void TfrmMain::lineSetupChanged() {
    frmHint->refreshList();
}

TWindowPlace TfrmMain::getWindowPlace(TWindowId id) const {
    return windowPlaceOf(id);
}

void TfrmMain::setWindowPlace(TWindowId id, const TWindowPlace& place) {
    placeWindow(id, place);
}
