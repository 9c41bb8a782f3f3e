#include "platform/Shell.h"

#include <QDesktopServices>

namespace {
std::function<void(const QUrl&)>& opener() {
    static std::function<void(const QUrl&)> f;
    return f;
}
} // namespace

void Shell::open(const QUrl& url) {
    if (opener()) {
        opener()(url);
        return;
    }
    QDesktopServices::openUrl(url);
}

void Shell::setOpener(std::function<void(const QUrl&)> f) {
    opener() = std::move(f);
}
