#include "actions/WindowActions.h"
#include "command/Command.h"
#include "window/Application.h"
#include "window/Look.h"
#include "window/Window.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    // With arguments the program is a command: no window, so no display
    // server is needed and none is contacted.
    if (argc > 1) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("quorrel"));
        return Command::Main(QCoreApplication::arguments());
    }

    Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quorrel"));
    QGuiApplication::setDesktopFileName(QStringLiteral("quorrel"));
    ApplyWindowLook();

    Window window;
    InstallWindowActions(window);
    window.show();
    // Without a window manager nobody else gives the window the keyboard.
    window.activateWindow();
    window.raise();
    return QApplication::exec();
}
