#pragma once
// Opens a file or an address with the desktop's handler (the browser for a page). Tests record the
// request instead.
#include <QUrl>
#include <functional>

class Shell {
public:
    // The request is made and its result ignored, as a shell "open" would be.
    static void open(const QUrl& url);
    // Replaces the desktop by a recorder; an empty function restores it.
    static void setOpener(std::function<void(const QUrl&)> opener);
};
