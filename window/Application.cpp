#include "window/Application.h"

#include <cstdio>
#include <new>

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        ++eventsOutOfMemory_;
        // Written without allocating: there is no memory to spare.
        std::fputs("quorrel: not enough memory to handle an event; it was dropped\n", stderr);
        return false;
    }
}
