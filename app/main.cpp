#include "actions/WindowActions.h"
#include "command/Command.h"
#include "window/Application.h"
#include "window/Look.h"
#include "window/QtArguments.h"
#include "window/Window.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char* argv[])
{
    // With arguments of its own the program is a command: no window, so no
    // display server is needed and none is contacted. Qt's own options
    // (-style, -platform, -reverse...) alone start the window, as in every
    // Qt program.
    QStringList arguments;
    for (int k = 1; k < argc; ++k)
        arguments << QString::fromLocal8Bit(argv[k]);
    if (!ArgumentsStartWindow(arguments)) {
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
