// The window's icon: found by its theme name, in every drawn size, each
// image of at most 16 colours.

#include "window/Look.h"
#include "window/Window.h"

#include <QIcon>
#include <QImage>
#include <QTest>

class WindowIconTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ApplyWindowLook(); }
    void named();
    void everySize_data();
    void everySize();
};

// The desktop matches the window with the installed icon by this name.
void WindowIconTest::named()
{
    Window window;
    QCOMPARE(window.windowIcon().name(), QStringLiteral("quorrel"));
    QVERIFY(!window.windowIcon().isNull());
}

void WindowIconTest::everySize_data()
{
    QTest::addColumn<int>("size");
    for (const int size : {16, 32, 48, 64, 128, 256})
        QTest::addRow("%d px", size) << size;
}

void WindowIconTest::everySize()
{
    QFETCH(int, size);
    const QString file = QStringLiteral(":/icons/hicolor/%1x%1/apps/quorrel.png").arg(size);
    const QImage drawn(file);
    QCOMPARE(drawn.size(), QSize(size, size));
    QCOMPARE(drawn.format(), QImage::Format_Indexed8);
    QVERIFY(drawn.colorCount() <= 16);

    Window window;
    const QIcon icon = window.windowIcon();
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    // The window shows the drawn image at that size, not a scaled neighbour.
    const QImage shown = icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(shown, drawn.convertToFormat(QImage::Format_ARGB32));
}

QTEST_MAIN(WindowIconTest)
#include "WindowIconTest.moc"
