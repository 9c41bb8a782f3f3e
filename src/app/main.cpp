#include "app/MainForm.h"
#include "chart/HintForm.h"
#include "data/ExtractorForm.h"
#include "domain/Folders.h"
#include "domain/Messages.h"
#include "platform/Bitmap32.h"
#include "platform/Dialogs.h"
#include "platform/SingleInstance.h"
#include "scoring/ScoreForm.h"

#include <QApplication>
#include <memory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("quorvane"));
    app.setApplicationVersion(QStringLiteral(QUORVANE_VERSION));

    // One program per data folder: two would each write score.txt, and the last to close would win.
    SingleInstance instance(QStringLiteral("quorvane"), QString::fromStdString(getUserFolder()));
    if (!instance.tryAcquire()) {
        Dialogs::message(MessageKind::Information, QStringLiteral("すでに起動されています。"),
                         QStringLiteral("二重起動のテスト"));
        instance.requestActivation();
        return 0;
    }

    app.setApplicationDisplayName(QStringLiteral("Quorvane"));
    installFontSubstitutions();
    // The pure code's reports become message boxes.
    setMessageSink([](MessageKind kind, const std::string& text) {
        Dialogs::message(kind, QString::fromStdString(text));
    });

    // The four windows, in the order the rest of the program relies on. The main window creates the
    // chart window and the program's objects; the other three belong to it, so that they get no task-bar
    // entry of their own and close with it.
    auto main = std::make_unique<TfrmMain>();
    frmHint = new TfrmHint(main.get());
    frmScore = new TfrmScore(main.get());
    frmExtractor = new TfrmExtractor(main.get());
    QObject::connect(&instance, &SingleInstance::activationRequested, main.get(), &TfrmMain::bringToFront);

    main->show();
    app.exec();
    main.reset();
    frmHint = nullptr;
    frmScore = nullptr;
    frmExtractor = nullptr;
    return 0;
}
