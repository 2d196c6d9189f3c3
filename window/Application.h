#pragma once

#include <QApplication>
#include <QPointer>

class QMessageBox;

// The application object of the window's program. Qt's event delivery does
// not survive an exception, so whatever a handler throws is stopped here:
// the event counts as not handled, a line on standard error says so, and the
// program goes on. Running out of memory (std::bad_alloc) is told on
// standard error alone, without allocating; any other exception also in a
// message box over the active window, named "eventFailure", shown once the
// event loop is back (one at a time). The window's own handlers catch what
// they expect; this is the last line of defence.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    // QApplication::notify, never throwing.
    bool notify(QObject* receiver, QEvent* event) override;

    // How many events ran out of memory so far.
    int EventsOutOfMemory() const { return eventsOutOfMemory_; }
    // How many events failed for any other exception so far.
    int EventsFailed() const { return eventsFailed_; }

private:
    // Reports an event that threw `reason` (nullptr: not a std::exception).
    // Never throws.
    void ReportFailure(const char* reason) noexcept;

    int eventsOutOfMemory_ = 0;
    int eventsFailed_ = 0;
    QPointer<QMessageBox> failureBox_;
};
