#pragma once
// Opens a file or an address with the desktop's handler (the browser for a page). Tests record the
// request instead.
#include <QUrl>
#include <functional>

class Shell {
public:
    // False when the desktop has no handler for it (no browser, say).
    static bool open(const QUrl& url);
    // Replaces the desktop by a recorder that says whether it opened; an empty function restores it.
    static void setOpener(std::function<bool(const QUrl&)> opener);
};
