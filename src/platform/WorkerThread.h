#pragma once
// Long work off the window's thread: the work runs on a thread of its own while the event loop keeps the
// windows painting and delivers what the work posts to them (progress, status texts).
#include <QObject>
#include <QString>
#include <exception>
#include <functional>

// Returns once `work` has ended and the events it posted to `receiver` (if given) have been delivered;
// what it threw comes back, null when nothing.
std::exception_ptr runWhilePainting(const std::function<void()>& work, QObject* receiver = nullptr);

// The text of a failure returned by runWhilePainting.
QString failureText(const std::exception_ptr& failure);

// The failure is an exception of type E (the work was cancelled, say).
template <class E> bool failureIs(const std::exception_ptr& failure) {
    if (!failure) {
        return false;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const E&) {
        return true;
    } catch (...) {
        return false;
    }
}
