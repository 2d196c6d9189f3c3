// The window has one size: no maximize button in its title bar, whatever
// the platform (its flags and its size limits tell the window manager or the
// compositor), and it runs and closes there. Also run under a Wayland
// compositor by weston/under-weston.sh.

#include "resultlists/ResultListView.h"
#include "window/Look.h"
#include "window/Window.h"

#include <QTest>
#include <QWindow>

class FixedWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ApplyWindowLook(); }
    void noMaximizeButton();
    void runsAndCloses();
};

void FixedWindowTest::noMaximizeButton()
{
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.windowHandle());
    for (const Qt::WindowFlags flags : {window.windowFlags(), window.windowHandle()->flags()}) {
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(flags & Qt::WindowFullscreenButtonHint));
        QVERIFY(flags & Qt::CustomizeWindowHint);
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(flags & Qt::WindowTitleHint);
    }
    // Fixed: the platform window may neither grow nor shrink.
    QCOMPARE(window.windowHandle()->minimumSize(), window.size());
    QCOMPARE(window.windowHandle()->maximumSize(), window.size());
}

void FixedWindowTest::runsAndCloses()
{
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget* data = window.findChild<QWidget*>(QStringLiteral("Data"));
    data->setFocus();
    QTest::keyClick(data, Qt::Key_Return);
    QCOMPARE(window.findChild<ResultListView*>(QStringLiteral("Patterns"))->rowsShown(), 45);
    QVERIFY(window.close());
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(FixedWindowTest)
#include "FixedWindowTest.moc"
