#pragma once

#include <QApplication>

// The application object of the window's program. Qt's event delivery does
// not survive an exception, so a handler that runs out of memory
// (std::bad_alloc) is stopped here: the event counts as not handled, a line
// on standard error says so, and the program goes on. The window's own
// handlers catch what they expect; this is the last line of defence.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // How many events ran out of memory so far.
    int EventsOutOfMemory() const { return eventsOutOfMemory_; }

private:
    int eventsOutOfMemory_ = 0;
};
