#pragma once
// Finds a window's control by its object name: tests reach no control through a window's members.
#include <QObject>
#include <stdexcept>
#include <string>

template <class T> T* control(const QObject* window, const char* name) {
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) {
        throw std::runtime_error(std::string("no control named ") + name); // reported as the test's failure
    }
    return found;
}
