/*
 * Runs the work on its own thread while a local event loop keeps the windows painting. The
 * worker's queued quit ends the loop, and join makes the caught exception readable afterwards.
 */
#include "platform/WorkerThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <stdexcept>
#include <thread>

std::exception_ptr runWhilePainting(const std::function<void()>& work, QObject* receiver) {
    QEventLoop loop;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Because the quit is queued, it waits in the loop's queue even when the work ends before
        // exec starts.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    if (receiver != nullptr) {
        QCoreApplication::sendPostedEvents(receiver); // the last texts before any message
    }
    return failure;
}

QString failureText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return QString::fromStdString(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}
