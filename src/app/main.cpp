#include "app/Config.h"
#include "app/Language.h"
#include "app/MainForm.h"
#include "app/Program.h"
#include "domain/Folders.h"
#include "domain/Messages.h"
#include "platform/Bitmap32.h"
#include "platform/Dialogs.h"
#include "platform/FileIo.h"
#include "platform/QuitSignals.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QLocale>
#include <memory>

namespace {
// On Wayland a client cannot place its own windows, and the program lays out three of them side by side:
// where X11 is at hand too and the user chose no platform, X11 (through XWayland) is used.
void preferX11OnWayland() {
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") && qEnvironmentVariableIsSet("DISPLAY") &&
        !qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
}
// Japanese or English: `--lang ja|en`, else [form] language= of config.txt, else the desktop's languages.
void speakTheUsersLanguage(const QStringList& arguments) {
    QString choice;
    const qsizetype at = arguments.indexOf(QStringLiteral("--lang"));
    if (at >= 0 && at + 1 < arguments.size()) {
        choice = arguments.at(at + 1);
    } else {
        choice = QString::fromStdString(TConfig::readLanguage());
    }
    const QString language = Language::choose(choice, QLocale::system().uiLanguages());
    const QString folder = QString::fromStdString(getProgramFolder()) + QStringLiteral("translations");
    if (!Language::install(language, folder)) {
        Dialogs::message(MessageKind::Warning,
                         QStringLiteral("The English texts (%1/quorvane_en.qm) could not be read: Quorvane speaks "
                                        "Japanese.")
                             .arg(folder));
    }
}

} // namespace

int main(int argc, char* argv[]) {
    // A logout or kill in the first moments (before any window) ends the program as its quit does too.
    QuitSignals::catchEarly();
    preferX11OnWayland();
    QApplication app(argc, argv);
    QuitSignals quitSignals;
    bool quitEarly = false;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, &app, [&quitEarly] {
        quitEarly = true;
        if (QWidget* box = QApplication::activeModalWidget()) {
            box->close(); // the message that another copy runs, say
        }
    });
    app.setApplicationName(QStringLiteral("quorvane"));
    app.setApplicationVersion(QStringLiteral(QUORVANE_VERSION));
    app.setDesktopFileName(QStringLiteral("com.dellmoor.Quorvane"));
    speakTheUsersLanguage(app.arguments());

    // One program per data folder: two would each write score.txt, and the last to close would win.
    SingleInstance instance(QStringLiteral("quorvane"), QString::fromStdString(getUserFolder()));
    if (!instance.tryAcquire()) {
        // The running program comes forward first, so that this message lies above its windows.
        instance.requestActivation();
        Dialogs::message(MessageKind::Information, QCoreApplication::translate("main", "すでに起動されています。"),
                         QCoreApplication::translate("main", "二重起動のテスト"));
        return 0;
    }
    // Temporary files of saves that were killed (the program's or its tool's), and the value lists of an
    // earlier version, derived data the charts no longer read.
    removeLeftoverTemporaryFiles();
    removeValueListFolder();

    installFontSubstitutions();
    QIcon icon;
    for (const char* size : {"48", "128", "256"}) {
        icon.addFile(QString::fromStdString(getImageFolder()) + "app_icon_" + size + ".png");
    }
    app.setWindowIcon(icon);
    // The pure code's reports become message boxes.
    setMessageSink(
        [](MessageKind kind, const std::string& text) { Dialogs::message(kind, QString::fromStdString(text)); });

    // The user's data and its windows: the data opened as the main window is first shown, closed as it closes.
    TProgram program;
    TfrmMain* main = &program.mainWindow();
    QObject::connect(&instance, &SingleInstance::activationRequested, main, &TfrmMain::bringToFront);

    QCoreApplication::processEvents(); // a signal that came before the windows is heard now
    if (quitEarly) {
        return 0;
    }
    // A logout, kill, Ctrl+C or the session manager ends the program as its quit command does.
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, main, &TfrmMain::requestQuit);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, main, &TfrmMain::requestQuit);

    program.show();
    if (main->closed()) {
        return 0; // quit while a warning of the opening was open, before the event loop ran
    }
    app.exec();
    return 0;
}
