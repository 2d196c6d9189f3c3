#include <Application.h>
#include <Command.h>
#include <Look.h>
#include <Window.h>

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
    window.show();
    // Without a window manager nobody else gives the window the keyboard.
    window.activateWindow();
    window.raise();
    return QApplication::exec();
}
