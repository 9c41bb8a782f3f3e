/*
 * A dialog that pre-calculates pair data by driving a `TPrecalculation` engine through
 * `runWhilePainting`. It has two modes: all pairs, with run and cancel buttons and a disk-space
 * estimate, or a single pair at first start. The engine's status and progress callbacks are posted
 * back to the dialog with queued calls, and stopping goes through the atomic `stopRequested_` flag
 * the engine polls. Close and Esc during a run only request a stop; `btnAdd2Click` closes the
 * window after `runEngine` returns. `states_` is refreshed before and after runs to count the
 * pairs already done.
 */
#include "data/ExtractorForm.h"

#include "data/PairStates.h"
#include "data/Precalculation.h"
#include "domain/Folders.h"
#include "platform/Dialogs.h"
#include "platform/WorkerThread.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <cmath>
#include <exception>

TfrmExtractor* frmExtractor = nullptr;

namespace {

// Wraps text in a bold red span for the rich-text labels.
QString red(const QString& text) {
    return "<span style=\"color:#FF0000; font-weight:bold\">" + text + "</span>";
}

// %1: the disk space a run needs ("615 MB").
QString allPairText(const QString& space) {
    // Each sentence is translated separately so the red parts can be wrapped on their own; %1 is
    // filled on the size piece before concatenation.
    return QCoreApplication::translate("TfrmExtractor", "USDJPY　以外のテストをするには事前計算が必要です。<br>"
                                                        "事前計算はチャート表示を高速で行うために必要です。<br>"
                                                        "計算には ") +
           red(QCoreApplication::translate("TfrmExtractor", "数秒")) +
           QCoreApplication::translate("TfrmExtractor", " ほどかかります。<br>"
                                                        "途中で止めても、計算を終えたペアはテストできます。<br><br>"
                                                        "また、ハードディスク容量が ") +
           red(QCoreApplication::translate("TfrmExtractor", "約%1").arg(space)) +
           QCoreApplication::translate("TfrmExtractor", " 必要となります。<br><br>") +
           red(QCoreApplication::translate("TfrmExtractor", "事前計算中は電源を切らないでください。")) +
           QCoreApplication::translate("TfrmExtractor",
                                       "<br><br>一度この作業を行うと、それ以降すべてのペアでテストできます。");
}

// MiB as the windows say it: "615 MB", "1.2 GB".
QString gigabytes(std::int64_t mebibytes) {
    // Under 1024 MiB the value is shown whole, otherwise in GiB with one decimal: 615 gives "615
    // MB", and 1229 gives 1229/1024, shown as "1.2 GB".
    return mebibytes < 1024 ? QStringLiteral("%1 MB").arg(mebibytes)
                            : QStringLiteral("%1 GB").arg(static_cast<double>(mebibytes) / 1024.0, 0, 'f', 1);
}

// %1: the pair.
QString precalculatingText() {
    // %1 is left open here; callers fill it with `.arg` after any text has been appended.
    return QCoreApplication::translate("TfrmExtractor", "%1　の事前計算を実行中です。<br><br>"
                                                        "この作業は数秒で終了します。<br><br>") +
           red(QCoreApplication::translate("TfrmExtractor", "電源を切らずにお待ちください。"));
}
QString firstStartText() {
    return precalculatingText() +
           QCoreApplication::translate("TfrmExtractor", "<br><br>この作業は初回起動時のみ行われます。");
}

QLabel* textLabel(QWidget* parent, const QString& html, const QRect& place) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setText(html);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(place);
    return label;
}

QPushButton* button(QWidget* parent, const QString& caption, const QRect& place) {
    auto* b = new QPushButton(caption, parent);
    b->setGeometry(place);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

// Both labels sit at nearly the same place and only one is visible at a time; `setMode(1)` starts
// in the all-pairs layout.
TfrmExtractor::TfrmExtractor(TPairStates& states, QWidget* parent) : QDialog(parent), states_(states) {
    setObjectName("frmExtractor");
    setWindowTitle(tr("事前計算"));
    setFixedSize(490, 331);
    setFont(QFont(QStringLiteral("ＭＳ ゴシック"), 10));

    auto* panel = new QFrame(this);
    panel->setGeometry(0, 0, 490, 331);
    panel->setObjectName("panel");
    panel->setStyleSheet("#panel { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FDFDFD, "
                         "stop:1 #E4E9F0); }");

    // This estimate covers all pairs; `setMode` replaces it with one for the pairs still left.
    lblAllPair = textLabel(panel, allPairText(gigabytes(precalculationMebibytes(TPair::count))), {34, 28, 443, 169});
    lblUSDJPYOnly = textLabel(panel, firstStartText().arg(QStringLiteral("USDJPY")), {34, 25, 443, 169});
    lblAllPair->setObjectName("lblAllPair");
    lblUSDJPYOnly->setObjectName("lblUSDJPYOnly");
    lblStatusWord = new QLabel(panel);
    lblStatusWord->setObjectName("lblStatusWord");
    lblStatusWord->setGeometry(34, 207, 461, 17);
    pbrProgress = new QProgressBar(panel);
    pbrProgress->setObjectName("pbrProgress");
    pbrProgress->setGeometry(34, 230, 423, 25);
    pbrProgress->setRange(0, 100);
    pbrProgress->setTextVisible(false);
    btnOK = button(panel, tr("事前計算を実行する"), {307, 276, 142, 29});
    btnCancel = button(panel, tr("ｷｬﾝｾﾙ"), {187, 276, 96, 29});
    btnOK->setObjectName("btnOK");
    btnCancel->setObjectName("btnCancel");
    connect(btnOK, &QPushButton::clicked, this, &TfrmExtractor::btnAdd2Click);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmExtractor::btnCancel2Click);
    setMode(1);
}

void TfrmExtractor::setMode(int mode) {
    // 1 is all pairs and 0 is the single-pair layout; any other value changes nothing.
    if (mode != 0 && mode != 1) {
        return;
    }
    const bool allPairs = mode == 1;
    btnOK->setVisible(allPairs);
    btnCancel->setVisible(allPairs);
    lblAllPair->setVisible(allPairs);
    lblUSDJPYOnly->setVisible(!allPairs);
    if (allPairs) {
        states_.refreshChanged(); // what another process may have pre-calculated meanwhile
        // With 3 pairs ready, the estimate covers 13 pairs.
        const int left = TPair::count - static_cast<int>(states_.ready().size());
        lblAllPair->setText(allPairText(gigabytes(precalculationMebibytes(left))));
        setProgress(0);
        setStatus(QString());
        btnCancel->setEnabled(true);
    }
}

void TfrmExtractor::setStatus(const QString& text) {
    lblStatusWord->setText(text);
    // Processing events lets the label repaint while the caller is still busy.
    QCoreApplication::processEvents();
}

void TfrmExtractor::setProgress(double value) {
    // A value outside the bar's range shows as an empty or a full bar.
    pbrProgress->setValue(static_cast<int>(std::lround(std::clamp(value, 0.0, 100.0))));
    QCoreApplication::processEvents();
}

void TfrmExtractor::setRunEnabled(bool enabled) {
    btnOK->setEnabled(enabled);
}

void TfrmExtractor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* screen = this->screen()) {
        // Centres the window on the available area of its screen each time it is shown.
        move(screen->availableGeometry().center() - rect().center());
    }
}

void TfrmExtractor::closeEvent(QCloseEvent* event) {
    if (running_) {
        closeRequested_ = true;
        requestStop(); // a run of several pairs stops after the pair in progress; then the window closes
        // The window stays open; `btnAdd2Click` closes it once the run has ended.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Esc takes the same route as closing the window during a run.
void TfrmExtractor::reject() {
    if (running_) {
        closeRequested_ = true;
        requestStop();
        return;
    }
    QDialog::reject();
}

void TfrmExtractor::btnCancel2Click() {
    close();
}

void TfrmExtractor::requestStop() {
    // Only the first request disables Cancel and sets the stopping text; later ones return at
    // once.
    if (stopRequested_.exchange(true)) {
        return;
    }
    btnCancel->setEnabled(false);
    lblStatusWord->setText(tr("止めています… 計算中のペアを終えてから止まります。"));
}

void TfrmExtractor::requestTerminate() {
    terminateRequested_ = true;
    // Queued, so quit runs from the event loop after the current handler returns.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

// Rethrows to read the size from `PrecalculationNoSpace`; any other failure leaves 0 MB. An empty
// `names` gives the message without pair names.
QString spaceNeededText(const std::exception_ptr& failure, const QString& names) {
    std::int64_t mebibytes = 0;
    try {
        std::rethrow_exception(failure);
    } catch (const PrecalculationNoSpace& e) {
        mebibytes = e.mebibytes;
    } catch (...) {
    }
    const QString size = gigabytes(mebibytes);
    return names.isEmpty()
               ? TfrmExtractor::tr("事前計算の結果を保存しておくには %1 以上の空き容量が必要です。").arg(size)
               : TfrmExtractor::tr("%1の事前計算の結果を保存しておくには %2 以上の空き容量が必要です。")
                     .arg(names, size);
}

// Returns true only when the work ends without any failure. The callbacks are called from the
// engine's thread, so status and progress are posted to the dialog rather than set directly; the
// stop callback just reads the atomic flag. The engine is built inside the work and lives only
// while it runs.
bool TfrmExtractor::runEngine(const std::function<void(TPrecalculation&)>& work, const QString& names) {
    running_ = true;
    lackedSpace_ = false;
    closeRequested_ = false;
    stopRequested_ = false;
    // The flags are reset at the start of every run so an earlier stop or close request does not
    // carry over.
    TPrecalculationProgress callbacks{[this](const std::string& text) {
                                          QMetaObject::invokeMethod(
                                              this, [this, text] { setStatus(QString::fromStdString(text)); },
                                              Qt::QueuedConnection);
                                      },
                                      [this](double value) {
                                          QMetaObject::invokeMethod(
                                              this, [this, value] { setProgress(value); }, Qt::QueuedConnection);
                                      },
                                      [this] { return stopRequested_.load(); },
                                      {}};
    const std::exception_ptr failure = runWhilePainting(
        [&] {
            TPrecalculation engine(callbacks);
            work(engine);
        },
        this);
    running_ = false;
    // Refreshed after every outcome, so pairs finished before a stop or failure are counted.
    states_.refreshChanged(); // the pairs it finished, whatever stopped it
    if (failureIs<PrecalculationCancelled>(failure)) {
        lblStatusWord->setText(tr("止めました。計算を終えたペアはテストできます。"));
        return false;
    }
    if (failureIs<PrecalculationNoSpace>(failure)) {
        // Only this run cannot be done: the window says so, and the program goes on.
        lackedSpace_ = true;
        // When pair names are given, the message also names the OHLC folder where space must be
        // made.
        Dialogs::message(MessageKind::Error,
                         names.isEmpty() ? spaceNeededText(failure)
                                         : spaceNeededText(failure, names) + "\n" +
                                               tr("%1 のあるディスクに空きを作ってから、メイン画面の [+] で事前計算して"
                                                  "ください。Quorvane はこのまま開いています。")
                                                   .arg(QString::fromStdString(getOhlcFolder())),
                         QString(), this);
        return false;
    }
    if (failure) {
        Dialogs::message(MessageKind::Error, failureText(failure), QString(), this);
        return false;
    }
    return true;
}

void TfrmExtractor::btnAdd2Click() {
    setRunEnabled(false);
    if (!runEngine([](TPrecalculation& engine) { engine.runAllPairs(); })) {
        // A lack of space lets the run be tried again: the run button is re-enabled and the window
        // closes.
        if (lackedSpace_) { // nothing was started: the run can be asked again once space is free
            setRunEnabled(true);
            close();
            return;
        }
        // The run button stays disabled; the window can still be closed, and closes now if that was asked.
        if (closeRequested_) {
            // `running_` is false by now, so this `close()` passes through `closeEvent`.
            closeRequested_ = false;
            close();
        }
        // `requestStop` disabled Cancel; it is enabled again so the window can be dismissed.
        btnCancel->setEnabled(true);
        return;
    }
    setRunEnabled(true);
    setProgress(100);
    Dialogs::message(MessageKind::Information, tr("すべての計算が正常に終了しました"), QString(), this);
    close();
}

void TfrmExtractor::runFirstStart(TPair pair) {
    const QString name = QString::fromStdString(pair.getToString());
    lblUSDJPYOnly->setText(firstStartText().arg(name));
    // Application-modal while the first-start run goes; processing events paints the window before
    // the blocking run starts.
    setWindowModality(Qt::ApplicationModal);
    show();
    QCoreApplication::processEvents();
    const bool completed = runEngine([pair](TPrecalculation& engine) { engine.runFirstStart(pair); }, name);
    if (completed) {
        setProgress(100);
        QCoreApplication::processEvents();
        Dialogs::message(MessageKind::Information, tr("%1の事前計算が正常に終了しました").arg(name), QString(), this);
    }
    close();
    // Modality is restored after closing, so a later all-pairs use of the dialog is not
    // application-modal.
    setWindowModality(Qt::NonModal);
}
