#include "platform/Shell.h"

#include <QDesktopServices>
#include <QStandardPaths>

namespace {
std::function<bool(const QUrl&)>& opener() {
    static std::function<bool(const QUrl&)> f;
    return f;
}
} // namespace

bool Shell::open(const QUrl& url) {
    if (opener()) {
        return opener()(url);
    }
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Without xdg-open (or a browser named in $BROWSER) the request can report success and show nothing.
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty() &&
        qEnvironmentVariableIsEmpty("BROWSER")) {
        return false;
    }
#endif
    return QDesktopServices::openUrl(url);
}

void Shell::setOpener(std::function<bool(const QUrl&)> f) {
    opener() = std::move(f);
}
