#include "app/StartUp.h"

#include "chart/CandleChartForm.h"
#include "chart/HintForm.h"
#include "data/DemoHistory.h"
#include "data/ExtractorForm.h"
#include "data/HistoricalData.h"
#include "data/Precalculation.h"
#include "domain/Folders.h"
#include "platform/Dialogs.h"
#include "platform/WorkerThread.h"
#include "scoring/ProgramData.h"
#include "scoring/TestController.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

bool TStartUp::prepareHistory() {
    // First start without any market history: the demo history is offered, or the user's own imported.
    TPairStates& states = needs_.data->pairStates();
    if (!states.anyReady() && !getHasAnyHistory() && !offerHistory()) {
        return false;
    }
    states.refreshChanged(); // the demo (or an import) may have been written just now
    // First start: one pair (USDJPY, or the first that has history) is pre-calculated before anything else.
    if (frmExtractor != nullptr && !states.anyReady()) {
        frmExtractor->setMode(0);
        frmExtractor->runFirstStart(firstStartPair());
        states.refresh(firstStartPair());
        if (frmExtractor->getTerminateRequested()) {
            return false;
        }
        // Its message closed, the focus comes back to the window: Enter starts the first test.
        QWidget* window = needs_.window;
        QTimer::singleShot(0, window, [window] {
            window->raise();
            window->activateWindow();
        });
    }
    return true;
}

void TStartUp::resumeOrStart(const std::function<void()>& showStart) {
    if (!test->getHasTestToResume()) {
        showStart();
        return;
    }
    frmCandleChart->show();
    frmHint->show();
    try {
        test->resumeTest();
    } catch (const std::exception& e) {
        Dialogs::message(MessageKind::Error, QString::fromStdString(e.what()), QString(), needs_.window);
    }
}

void TStartUp::requestQuit() {
    if (demoCancel_ != nullptr) {
        // The demo's writer stops at its next day and removes its partial files; then the start ends.
        *demoCancel_ = true;
        quitAfterDemo_ = true;
    }
}

namespace {
// Thrown from the demo's progress report when the making is cancelled; unwinding removes its partial files.
struct DemoCancelled {};
} // namespace

bool TStartUp::offerHistory() {
    const QString folder = QString::fromStdString(getDataFolder());
    for (;;) {
        const int choice = Dialogs::choose(
            QCoreApplication::translate(
                "TStartUp",
                "市場の履歴データがまだありません。\n"
                "練習用のデモ履歴 (16 ペア、2007〜2010 年の 1 分足、約 520 MB。実際の相場ではありません) を\n%1 に"
                "作るか、お持ちの 1 分足の履歴 (CSV、TXT、ZIP) を読み込んでください。\n"
                "デモ履歴は数秒から数十秒でできます。最初の事前計算とあわせて、データフォルダーは約 560 MB "
                "になります。")
                .arg(folder),
            {QCoreApplication::translate("TStartUp", "デモ履歴を作る"),
             QCoreApplication::translate("TStartUp", "自分の履歴を読み込む"),
             QCoreApplication::translate("TStartUp", "終了する")},
            QString(), needs_.window);
        if (choice == 0) {
            return makeDemoHistory();
        }
        if (choice == 1) {
            needs_.openImport();
            if (getHasAnyHistory()) {
                return true;
            }
            continue; // nothing was imported: the choice again
        }
        Dialogs::message(MessageKind::Information,
                         QCoreApplication::translate(
                             "TStartUp", "履歴データがないため、テストできません。次に起動したときにデモ履歴を作るか、"
                                         "履歴を読み込んでください (quorvane-data demo、quorvane-data import でも"
                                         "できます)。"),
                         QString(), needs_.window);
        return false;
    }
}

bool TStartUp::makeDemoHistory() {
    std::atomic<bool> cancel{false};
    QProgressDialog progress(QCoreApplication::translate("TStartUp", "デモ履歴を作っています…"),
                             QCoreApplication::translate("TStartUp", "取り消す"), 0, 1000, needs_.window);
    progress.setWindowTitle(QCoreApplication::translate("TStartUp", "デモ履歴"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&cancel] { cancel = true; });
    progress.adjustSize();
    Dialogs::placeOver(&progress, needs_.window);
    if (needs_.shareQuit) {
        needs_.shareQuit(&progress); // Ctrl+Q there ends the program, as a logout does, not the demo alone
    }
    progress.show();
    // Until the writer has ended nothing else runs, even once the progress window is gone: a quit asks the
    // writer to stop and waits (requestQuit).
    needs_.enableControls(false);
    demoCancel_ = &cancel;
    const auto pointSizes = pointSizesOf(needs_.data->pairs());
    const std::exception_ptr failure = runWhilePainting(
        [&] {
            writeDemoData(getDataHistoricalDataFolder(), getWritableConversionRateFileName(), pointSizes,
                          [&progress, &cancel](double done) {
                              if (cancel && done < 1.0) {
                                  throw DemoCancelled();
                              }
                              QMetaObject::invokeMethod(
                                  &progress, [&progress, done] { progress.setValue(static_cast<int>(done * 1000)); },
                                  Qt::QueuedConnection);
                          });
        },
        &progress);
    demoCancel_ = nullptr;
    needs_.enableControls(true);
    progress.close();
    if (quitAfterDemo_) {
        return false; // the program ends now, as it was asked while the writer ran
    }
    if (failureIs<DemoCancelled>(failure)) {
        Dialogs::message(MessageKind::Information,
                         QCoreApplication::translate(
                             "TStartUp", "デモ履歴の作成を取り消しました。作りかけのファイルは残していません。\n"
                                         "次に起動したときに、もう一度作ることができます。"),
                         QString(), needs_.window);
        return false;
    }
    if (failure) {
        Dialogs::message(MessageKind::Error,
                         QCoreApplication::translate("TStartUp", "デモ履歴を作れませんでした。\n") +
                             failureText(failure),
                         QString(), needs_.window);
        return false;
    }
    // The rates just made replace the empty table the start found.
    try {
        needs_.data->reloadRates();
    } catch (const std::exception& e) {
        Dialogs::message(MessageKind::Warning, QString::fromStdString(e.what()), QString(), needs_.window);
    }
    return true;
}
