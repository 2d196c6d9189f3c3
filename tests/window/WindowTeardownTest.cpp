// A window that goes while work for it still waits: a tooltip event and a
// shown tooltip, a screen reader holding a row of a list, a paint and a
// run's last changes not yet painted. The window's members go before its
// child views (the lists before the views that show them), so nothing may
// reach a list except through a handle that knows it has gone; the
// sanitizers' build checks every read.

#include "window/Look.h"
#include "window/Window.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include <memory>

namespace {

enum Pending : unsigned {
    ToolTipEvent = 1,
    ToolTipShown = 2,
    RowHeld = 4,
    Paint = 8,
    Unpublished = 16,
};

}  // namespace

class WindowTeardownTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ApplyWindowLook(); }
    void goesWithWorkPending_data();
    void goesWithWorkPending();
};

void WindowTeardownTest::goesWithWorkPending_data()
{
    QTest::addColumn<unsigned>("pending");
    QTest::newRow("tooltip event") << unsigned{ToolTipEvent};
    QTest::newRow("tooltip shown") << unsigned{ToolTipShown};
    QTest::newRow("row held by a screen reader") << unsigned{RowHeld};
    QTest::newRow("paint") << unsigned{Paint};
    QTest::newRow("changes not yet published") << unsigned{Unpublished};
    QTest::newRow("all at once") << unsigned{ToolTipEvent | ToolTipShown | RowHeld | Paint | Unpublished};
}

void WindowTeardownTest::goesWithWorkPending()
{
    QFETCH(unsigned, pending);
    // The window's list that the runs filled, for changes that its models
    // note but nobody publishes.
    Engine::ResultList* rpPatterns = nullptr;
    auto window = std::make_unique<Window>([&rpPatterns](const Engine::Controls& controls) {
        Engine::Analyze(controls);
        rpPatterns = &controls.RpPatterns;
    });
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    window->Run();
    auto* list = window->findChild<QAbstractItemView*>(QStringLiteral("RpPatterns"));
    QVERIFY(list && list->model()->rowCount() > 0);
    QWidget* viewport = list->viewport();
    // The run's last mark is in view.
    QVERIFY(list->currentIndex().isValid());
    const QPoint at = list->visualRect(list->currentIndex()).center();

    if (pending & Unpublished) {
        QVERIFY(rpPatterns);
        rpPatterns->AddItem(u"noted, not shown");
        rpPatterns->Selected(rpPatterns->ListCount() - 1);
        rpPatterns->Refresh();
        QCOMPARE(static_cast<std::size_t>(list->model()->rowCount()) + 1, rpPatterns->ListCount());
    }
    if (pending & ToolTipShown) {
        QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
        QCoreApplication::sendEvent(viewport, &help);
        QVERIFY(QToolTip::isVisible());
    }
    if (pending & ToolTipEvent)
        QCoreApplication::postEvent(viewport, new QHelpEvent(QEvent::ToolTip, at, viewport->mapToGlobal(at)));
    QAccessible::Id row = 0;
    if (pending & RowHeld) {
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(list);
        QVERIFY(view && view->childCount() > 0);
        QAccessibleInterface* first = view->child(0);
        QVERIFY(first && first->isValid());
        QVERIFY(!first->text(QAccessible::Name).isEmpty());
        row = QAccessible::uniqueId(first);
    }
    if (pending & Paint) {
        window->update();
        viewport->update();
    }

    window.reset();

    if (row != 0) {
        // The screen reader asks again about the row it held.
        if (QAccessibleInterface* held = QAccessible::accessibleInterface(row)) {
            QVERIFY(!held->isValid());
            QCOMPARE(held->text(QAccessible::Name), QString());
            QVERIFY(held->rect().isEmpty());
        }
    }
    // What waited for the window is dropped with it.
    QCoreApplication::processEvents();
    QTest::qWait(20);
}

QTEST_MAIN(WindowTeardownTest)
#include "WindowTeardownTest.moc"
