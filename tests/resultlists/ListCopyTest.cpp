// Copying from a list: the current entry (menu or Ctrl+C), all entries up to
// a bound, and a menu that says why when there are too many.

#include "ListInView.h"
#include "ViewReading.h"

#include "resultlists/ListCopy.h"
#include "resultlists/RepaintScheduler.h"
#include "resultlists/ResultListView.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>

#include <chrono>
#include <memory>

namespace {

// Untouched is written to the clipboard before every copy attempt, so finding it there afterwards
// shows that nothing was copied.
const QString Untouched = QStringLiteral("(clipboard before)");

// The entries in a view that copies.
struct CopyableList : ListInView {
    // Attaching copying gives the view the Ctrl+C handling and the context menu that the tests
    // open; without it the key rows and the menu rows find nothing.
    explicit CopyableList(const QStringList& entries) : ListInView(entries) { AttachListCopying(view); }
};

}  // namespace

class ListCopyTest : public QObject {
    Q_OBJECT

private slots:
    void copies_data();
    void copies();
    void menuOpensOnTheList_data();
    void menuOpensOnTheList();
    void tooManyEntriesAreRefused();
    void menuIsKeptAndBroughtUpToDate();
};

void ListCopyTest::copies_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("how");  // "copy", "copyAll" (menu actions) or "keys" (Ctrl+C)
    QTest::addColumn<qulonglong>("boundEntries");
    QTest::addColumn<qulonglong>("boundCharacters");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("clipboard");

    // The entries are 6 and 12 characters long, which the character bounds below are worked from.
    const QStringList two{"Bold__", "Link__Italic"};
    const qulonglong many = 1'000'000;
    QTest::newRow("copy the current") << two << 1 << "copy" << many << many << true << "Link__Italic";
    QTest::newRow("Ctrl+C") << two << 0 << "keys" << many << many << true << "Bold__";
    QTest::newRow("copy with none current") << two << -1 << "copy" << many << many << false << Untouched;
    // The enabled column is read only on the menu path, so for the "keys" rows it goes unchecked;
    // with no current entry, Ctrl+C copies nothing and Untouched stays.
    QTest::newRow("Ctrl+C with none current") << two << -1 << "keys" << many << many << true << Untouched;
    // Every entry, the last one included, is followed by a line feed: "Bold__\n" then
    // "Link__Italic\n".
    QTest::newRow("copy all") << two << -1 << "copyAll" << many << many << true << "Bold__\nLink__Italic\n";
    // The two UTF-16 units of the emoji follow "a"; copying all must keep them together and in
    // order.
    const QString pair = QString::fromUtf16(u"a\U0001F600");
    QTest::newRow("surrogate pairs unchanged") << QStringList{pair, "b"} << 0 << "copyAll" << many << many << true
                                               << pair + "\nb\n";
    QTest::newRow("copy all of nothing") << QStringList{} << -1 << "copyAll" << many << many << false << Untouched;
    // The entry bound is inclusive: two entries under a bound of 2 are still copied.
    QTest::newRow("entries at the bound") << two << -1 << "copyAll" << 2ull << many << true
                                          << "Bold__\nLink__Italic\n";
    QTest::newRow("entries over the bound") << two << -1 << "copyAll" << 1ull << many << false << Untouched;
    // 6 + 1 + 12 + 1 characters with the line feeds.
    QTest::newRow("characters at the bound") << two << -1 << "copyAll" << many << 20ull << true
                                             << "Bold__\nLink__Italic\n";
    // One character under the 20 that the text needs, so the action is disabled and the clipboard
    // keeps Untouched.
    QTest::newRow("characters over the bound") << two << -1 << "copyAll" << many << 19ull << false << Untouched;
}

void ListCopyTest::copies()
{
    QFETCH(QStringList, entries);
    QFETCH(int, current);
    QFETCH(QString, how);
    QFETCH(qulonglong, boundEntries);
    QFETCH(qulonglong, boundCharacters);
    QFETCH(bool, enabled);
    QFETCH(QString, clipboard);

    CopyableList shown(entries);
    // A negative current row leaves the view with no current index.
    if (current >= 0)
        shown.view.setCurrentIndex(shown.view.model()->index(current, 0));
    QGuiApplication::clipboard()->setText(Untouched);

    if (how == "keys") {
        QTest::keySequence(&shown.view, QKeySequence::Copy);
    } else {
        // Here the caller owns the menu and deletes it, and the bounds are passed as {entries,
        // characters}.
        std::unique_ptr<QMenu> menu(NewListMenu(shown.view, {boundEntries, boundCharacters}));
        // Each action is found by its object name, which equals the how column.
        auto* action = menu->findChild<QAction*>(how);
        QVERIFY(action);
        QCOMPARE(action->isEnabled(), enabled);
        if (how == "copyAll")
            QCOMPARE(action->text().contains("at most"), !enabled && !entries.isEmpty());
        // Only an enabled action is triggered, so a disabled one must leave Untouched on the
        // clipboard.
        if (action->isEnabled())
            action->trigger();
    }
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
}

void ListCopyTest::menuOpensOnTheList_data()
{
    QTest::addColumn<bool>("byMouse");
    QTest::newRow("right click") << true;
    QTest::newRow("menu key") << false;
}

// A right click chooses the entry under it; the menu key opens the menu
// under the current entry. Either way Copy copies that entry.
void ListCopyTest::menuOpensOnTheList()
{
    QFETCH(bool, byMouse);
    CopyableList shown({"one", "two", "three"});
    shown.Show();
    const QRect second = shown.view.visualRect(shown.view.model()->index(1, 0));
    if (byMouse) {
        // The position is given in viewport coordinates at the centre of row 1, and the event goes
        // to the viewport, where a right click lands.
        QContextMenuEvent event(QContextMenuEvent::Mouse, second.center(),
                                shown.view.viewport()->mapToGlobal(second.center()));
        QCoreApplication::sendEvent(shown.view.viewport(), &event);
    } else {
        // The keyboard path opens the menu under the current entry, so row 1 is made current
        // first.
        shown.view.setCurrentIndex(shown.view.model()->index(1, 0));
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), shown.view.mapToGlobal(QPoint()));
        QCoreApplication::sendEvent(&shown.view, &event);
    }
    // The menu opened by an event is a child of the view, unlike the one NewListMenu hands back in
    // copies().
    auto* menu = shown.view.findChild<QMenu*>();
    QVERIFY(menu);
    // QTRY_VERIFY retries, because the menu may become visible only after further events.
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(shown.view.currentIndex().row(), 1);
    if (!byMouse)
        QCOMPARE(menu->pos(), shown.view.viewport()->mapToGlobal(second.bottomLeft()));
    QGuiApplication::clipboard()->setText(Untouched);
    menu->findChild<QAction*>("copy")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("two"));
    QVERIFY(menu->findChild<QAction*>("copyAll")->isEnabled());
    menu->close();
}

// Two million entries are more than one copy takes: the menu says so instead
// of building the text.
void ListCopyTest::tooManyEntriesAreRefused()
{
    // With an interval of one hour, the scheduler does not fire during the test.
    RepaintScheduler pacer(std::chrono::hours(1));
    Engine::ResultList list;
    // All two million entries share this one text object.
    const auto text = std::make_shared<const std::u16string>(u"abcdef");
    for (int k = 0; k < 2'000'000; ++k)
        list.AddItem(text, 0, 6);
    pacer.Finish();
    ResultListView view(list, pacer);
    // No bounds are passed here, and two million entries are too many for copy all.
    std::unique_ptr<QMenu> menu(NewListMenu(view));
    auto* all = menu->findChild<QAction*>("copyAll");
    QVERIFY(!all->isEnabled());
    QVERIFY(all->text().contains("at most"));
    // The tooltip must read exactly as CopyAllRefusal gives the reason for this list and its
    // count.
    QCOMPARE(all->toolTip(), CopyAllRefusal(list, list.ListCount()));
    QGuiApplication::clipboard()->setText(Untouched);
    // Called directly, CopyAllEntries refuses as well and returns Copied::Nothing without touching
    // the clipboard.
    QCOMPARE(CopyAllEntries(view), Copied::Nothing);
    QCOMPARE(QGuiApplication::clipboard()->text(), Untouched);
}

// The menu outlives its closing (its accessible entries must not vanish under
// a screen reader) and says, each time it opens, what holds now: on an empty
// list why "Copy all" cannot copy, once entries came that it can.
void ListCopyTest::menuIsKeptAndBroughtUpToDate()
{
    CopyableList shown({});
    shown.Show();
    // The lambda sends a keyboard context-menu event and waits up to 2000 ms for the menu to show;
    // it returns nullptr otherwise, so the QVERIFY calls catch a failure to open.
    const auto open = [&shown] {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), shown.view.mapToGlobal(QPoint()));
        QCoreApplication::sendEvent(&shown.view, &event);
        QMenu* menu = shown.view.findChild<QMenu*>();
        if (menu && QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000))
            return menu;
        return static_cast<QMenu*>(nullptr);
    };
    QMenu* first = open();
    QVERIFY(first);
    auto* all = first->findChild<QAction*>("copyAll");
    QVERIFY(!all->isEnabled());
    QCOMPARE(all->text(), QStringLiteral("Copy all (not possible: the list is empty)"));
    QCOMPARE(all->toolTip(), QStringLiteral("the list is empty"));
    // The reason CopyAllUnavailable gives matches the tooltip word for word.
    QCOMPARE(CopyAllUnavailable(shown.view), QStringLiteral("the list is empty"));
    QVERIFY(!first->findChild<QAction*>("copy")->isEnabled());
    first->close();
    // Deferred deletions are flushed first, so the count below shows that closing did not schedule
    // the menu for deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(shown.view.findChildren<QMenu*>().size(), 1);

    shown.list.AddItem(u"one");
    // The new entry becomes visible to the view only after Publish.
    shown.Publish();
    shown.view.setCurrentIndex(shown.Index(0));
    QMenu* second = open();
    QCOMPARE(second, first);
    QCOMPARE(shown.view.findChildren<QMenu*>().size(), 1);
    // The action pointer taken from the first opening is still valid and now reflects the
    // non-empty list.
    QVERIFY(all->isEnabled());
    QCOMPARE(all->text(), QStringLiteral("Copy &all"));
    QVERIFY(CopyAllUnavailable(shown.view).isEmpty());
    QVERIFY(second->findChild<QAction*>("copy")->isEnabled());
    // Bringing the menu up to date replaces nothing and adds nothing: it still holds only copy and
    // copy all.
    QCOMPARE(second->actions().size(), 2);
    second->close();
}

QTEST_MAIN(ListCopyTest)
#include "ListCopyTest.moc"
