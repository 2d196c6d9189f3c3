// Which command lines start the window: Qt's own options, with their values,
// and nothing else; everything else is the command's.

#include "window/QtArguments.h"

#include <QTest>

// Checks which command lines are expected to start the window, as a data-driven Qt test.
// classified_data fills a table with one row per argument list and the answer ArgumentsStartWindow
// should give for it. classified then runs once per row, fetching that row's columns and comparing
// the answer. The rows that start the window come first, followed by those that do not.
class QtArgumentsTest : public QObject {
    Q_OBJECT

private slots:
    void classified_data();
    void classified();
};

void QtArgumentsTest::classified_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("window");
    // The arguments are taken by value, so that each braced list of C strings becomes a
    // QStringList. The name labels the row in the test's output.
    const auto row = [](const char* name, QStringList arguments, bool window) {
        QTest::newRow(name) << arguments << window;
    };
    // An empty list starts the window, since no argument is left over for the command.
    row("none", {}, true);
    row("style with its value", {"-style", "fusion"}, true);
    row("style joined", {"-style=fusion"}, true);
    row("style with two dashes", {"--style", "fusion"}, true);
    row("platform", {"-platform", "wayland"}, true);
    row("platform theme", {"-platformtheme", "gtk3"}, true);
    row("platform plugin path", {"-platformpluginpath", "/tmp"}, true);
    row("plugin", {"-plugin", "evdevmouse"}, true);
    row("reverse", {"-reverse"}, true);
    row("reverse with two dashes", {"--reverse"}, true);
    row("window geometry", {"-qwindowgeometry", "300x200+0+0"}, true);
    row("geometry", {"-geometry", "300x200"}, true);
    row("window title", {"-qwindowtitle", "x"}, true);
    row("title", {"-title", "x"}, true);
    row("window icon", {"-qwindowicon", "a.png"}, true);
    row("display", {"-display", ":1"}, true);
    row("name", {"-name", "q"}, true);
    row("visual", {"-visual", "TrueColor"}, true);
    row("session", {"-session", "abc_1"}, true);
    row("widget count", {"-widgetcount"}, true);
    row("style sheet", {"-stylesheet", "a.qss"}, true);
    row("style sheet joined", {"-stylesheet=a.qss"}, true);
    row("graphics system", {"-graphicssystem", "raster"}, true);
    row("testability", {"-testability"}, true);
    row("no grab", {"-nograb"}, true);
    row("do grab", {"-dograb"}, true);
    row("sync", {"-sync"}, true);
    row("qml debugger", {"-qmljsdebugger=port:1234"}, true);
    row("several", {"-platform", "xcb", "-style", "fusion", "-reverse"}, true);
    // A value may look like anything, even like the command's options.
    row("value like an option", {"-qwindowtitle", "--json"}, true);

    row("a file", {"data.txt"}, false);
    row("standard input", {"-"}, false);
    row("two dashes alone", {"--"}, false);
    row("key length", {"-k", "6"}, false);
    row("key length long", {"--key-length", "6", "data.txt"}, false);
    row("json", {"--json"}, false);
    row("help", {"--help"}, false);
    row("short help", {"-h"}, false);
    row("version", {"-v"}, false);
    // A Qt option that needs a value but has none, whether it ends the list or has nothing after
    // "=", is expected to leave the command line to the command. This holds even when an earlier
    // option was valid.
    row("style without its value", {"-style"}, false);
    row("platform without its value", {"-reverse", "-platform"}, false);
    row("style joined but empty", {"-style="}, false);
    row("qml debugger without =", {"-qmljsdebugger"}, false);
    // Matching is expected to be exact: a third dash, upper case, a prefix or a value joined to a
    // flag each make the option unknown.
    row("three dashes", {"---style", "fusion"}, false);
    // One argument that is not Qt's, wherever it stands, gives the whole line to the command.
    row("a Qt option and a file", {"-style", "fusion", "data.txt"}, false);
    row("a file and a Qt option", {"data.txt", "-reverse"}, false);
    row("a Qt option and the command's", {"-reverse", "-k", "6"}, false);
    row("upper case", {"-STYLE", "fusion"}, false);
    row("unknown single dash", {"-colour"}, false);
    row("prefix of a flag", {"-rev"}, false);
    row("flag with a value joined", {"-reverse=1"}, false);
}

void QtArgumentsTest::classified()
{
    // QFETCH reads the current row's columns by the names and types given to addColumn.
    QFETCH(QStringList, arguments);
    QFETCH(bool, window);
    QCOMPARE(ArgumentsStartWindow(arguments), window);
}

// Runs the table under a QCoreApplication, so no window or GUI is needed.
QTEST_GUILESS_MAIN(QtArgumentsTest)
#include "QtArgumentsTest.moc"
