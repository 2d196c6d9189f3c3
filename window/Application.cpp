/*
 * Stops an exception from a handler inside event delivery and turns it into a count and a report.
 * notify forwards to QApplication::notify and, on any exception, returns false. A bad_alloc only
 * raises its counter and writes a fixed line. Every other exception goes through ReportFailure,
 * which counts it, writes to standard error and schedules a message box to be built once the
 * current delivery has returned.
 */
#include "window/Application.h"

#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <exception>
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
    } catch (const std::exception& e) {
        ReportFailure(e.what());
    } catch (...) {
        ReportFailure(nullptr);
    }
    // Reached only after one of the catches: the event is reported as not handled.
    return false;
}

void Application::ReportFailure(const char* reason) noexcept
{
    ++eventsFailed_;
    std::fprintf(stderr, "quorrel: an event failed and was dropped: %s\n", reason ? reason : "unknown failure");
    // Building the QString or scheduling the timer may itself throw; this try keeps ReportFailure
    // within its noexcept promise.
    try {
        const QString why = reason ? QString::fromUtf8(reason) : tr("a failure of an unknown kind");
        // Shown once delivery is over, not in the middle of it.
        QTimer::singleShot(0, this, [this, why] {
            // failureBox_ is a QPointer, so it turns null once the box closes and deletes itself
            // (WA_DeleteOnClose); while a box is open, further failures are only counted and
            // written to standard error.
            if (failureBox_)
                return;
            QWidget* over = activeWindow();
            auto* box = new QMessageBox(QMessageBox::Warning, over ? over->windowTitle() : applicationName(),
                                        tr("Something the window was doing failed and was stopped: %1.\n\n"
                                           "The window goes on; what it shows is as that left it.")
                                            .arg(why),
                                        QMessageBox::Ok, over);
            box->setObjectName(QStringLiteral("eventFailure"));
            box->setAttribute(Qt::WA_DeleteOnClose);
            failureBox_ = box;
            // open() shows the box window-modal and returns at once, so the timer's call does not
            // run a nested event loop.
            box->open();
        });
    } catch (...) {
        // The line on standard error has said it.
    }
}
