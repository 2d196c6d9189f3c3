// The four lists as a screen reader reads them: their names, rows, selection
// and current row, through the accessibility interfaces Qt hands to AT-SPI.

#include "ListInView.h"
#include "ViewReading.h"

#include "resultlists/ListAccessibility.h"
#include "resultlists/ResultListView.h"
#include "window/Look.h"
#include "window/Window.h"

#include <QAccessible>
#include <QTest>

#include <memory>

namespace {

QAccessibleInterface* Accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QStringList ChildNames(QAccessibleInterface& list)
{
    QStringList names;
    for (int k = 0; k < list.childCount(); ++k)
        names << list.child(k)->text(QAccessible::Name);
    return names;
}

// The window after a run of its starting texts.
struct Ran {
    Ran()
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.Run();
    }
    ResultListView& List(const char* name)
    {
        auto* view = window.findChild<ResultListView*>(QString::fromLatin1(name));
        Q_ASSERT(view);
        return *view;
    }
    Window window;
};

}  // namespace

class ListAccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ApplyWindowLook(); }
    void listsReadAsTheyShow_data();
    void listsReadAsTheyShow();
    void selectingARowSelectsTheEntry();
    void currentRowIsTheFocusChild();
    void rowsAreMadeOnlyWhenAskedFor();
    void rowsFollowAReset();
    void rowObjectsFollowModelChanges();
    void captionsBecomeNames_data();
    void captionsBecomeNames();
    void labelledByItsCaptionOnce_data();
    void labelledByItsCaptionOnce();
};

void ListAccessibilityTest::listsReadAsTheyShow_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("name");
    QTest::newRow("Patterns") << "Patterns" << "Patterns";
    QTest::newRow("RpPatterns") << "RpPatterns" << "Repeating patterns";
    QTest::newRow("Use") << "Use" << "Usefull patterns";
    QTest::newRow("KWDS") << "KWDS" << "Correct keyword list";
}

// Role, name, every row in order, and the marked entry as the selection.
void ListAccessibilityTest::listsReadAsTheyShow()
{
    QFETCH(QString, list);
    QFETCH(QString, name);
    Ran ran;
    ResultListView& view = ran.List(list.toLatin1().constData());
    QAccessibleInterface* accessible = Accessible(&view);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::List);
    QCOMPARE(accessible->text(QAccessible::Name), name);

    const QStringList entries = Entries(view);
    QVERIFY(!entries.isEmpty());
    QAccessibleTableInterface* table = accessible->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), entries.size());
    QCOMPARE(table->columnCount(), 1);
    QCOMPARE(accessible->childCount(), entries.size());
    QCOMPARE(ChildNames(*accessible), entries);
    for (int row = 0; row < entries.size(); ++row) {
        QAccessibleInterface* cell = table->cellAt(row, 0);
        QCOMPARE(cell->role(), QAccessible::ListItem);
        QCOMPARE(cell->parent(), accessible);
        QCOMPARE(accessible->indexOfChild(cell), row);
        QCOMPARE(cell->tableCellInterface()->rowIndex(), row);
        QCOMPARE(cell, accessible->child(row));  // the same object each time
    }

    // As the run left it (Patterns and RpPatterns end with a mark), then
    // with the last entry chosen.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1)
            view.setCurrentIndex(view.model()->index(static_cast<int>(entries.size()) - 1, 0));
        const QList<int> selected = SelectedRows(view);
        QCOMPARE(table->selectedRows(), selected);
        QCOMPARE(table->selectedRowCount(), selected.size());
        QCOMPARE(table->selectedCellCount(), selected.size());
        for (int row = 0; row < entries.size(); ++row) {
            QCOMPARE(table->isRowSelected(row), selected.contains(row));
            QCOMPARE(table->cellAt(row, 0)->state().selected, selected.contains(row));
        }
        if (!selected.isEmpty())
            QCOMPARE(table->selectedCells().value(0), table->cellAt(selected[0], 0));
    }
    QCOMPARE(table->selectedRows(), QList<int>{static_cast<int>(entries.size() - 1)});
    QVERIFY(!table->cellAt(entries.size(), 0));
    QVERIFY(!table->cellAt(0, 1));
}

void ListAccessibilityTest::selectingARowSelectsTheEntry()
{
    Ran ran;
    ResultListView& view = ran.List("Patterns");
    QAccessibleTableInterface* table = Accessible(&view)->tableInterface();
    QVERIFY(table->selectRow(3));
    QCOMPARE(SelectedRows(view), QList<int>{3});
    QCOMPARE(view.currentIndex().row(), 3);
    QCOMPARE(table->selectedRows(), QList<int>{3});
    QVERIFY(table->unselectRow(3));
    QCOMPARE(SelectedRows(view), QList<int>{});
    QCOMPARE(table->selectedRowCount(), 0);
    QVERIFY(!table->unselectRow(3));
    QVERIFY(!table->selectRow(-1));
    QVERIFY(!table->selectRow(table->rowCount()));
}

void ListAccessibilityTest::currentRowIsTheFocusChild()
{
    Ran ran;
    ran.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&ran.window));
    ResultListView& view = ran.List("RpPatterns");
    view.setFocus();
    QVERIFY(view.hasFocus());
    view.setCurrentIndex(view.model()->index(2, 0));
    QAccessibleInterface* accessible = Accessible(&view);
    QAccessibleInterface* focused = accessible->focusChild();
    QVERIFY(focused);
    QCOMPARE(focused->tableCellInterface()->rowIndex(), 2);
    QVERIFY(focused->state().focused);
    QVERIFY(!accessible->child(1)->state().focused);
    QVERIFY(accessible->state().focused);

    // Without the focus the list has no focus child; its current row still
    // says it is the focused one of its list, as QListView's rows do.
    ran.List("Patterns").setFocus();
    QVERIFY(!accessible->focusChild());
    QVERIFY(!accessible->state().focused);
    QVERIFY(accessible->child(2)->state().focused);
    QVERIFY(!accessible->child(1)->state().focused);
}

// Two million rows cost nothing until a row is asked for; asking for the
// last one makes that one only, and it reads its own entry.
void ListAccessibilityTest::rowsAreMadeOnlyWhenAskedFor()
{
    ListInView shown;
    const auto text = std::make_shared<const std::u16string>(u"abcdefgh");
    constexpr int count = 2'000'000;
    shown.list.Reserve(count);
    for (int k = 0; k < count; ++k)
        shown.list.AddItem(text, static_cast<std::size_t>(k % 4), 4);
    shown.Publish();
    QAccessibleInterface* accessible = Accessible(&shown.view);
    QCOMPARE(accessible->childCount(), count);
    QAccessibleInterface* last = accessible->child(count - 1);
    QCOMPARE(last->text(QAccessible::Name), QStringLiteral("defg"));
    QCOMPARE(accessible->indexOfChild(last), count - 1);
    QVERIFY(!accessible->child(count));
}

// After the list is emptied and filled again, rows read the new entries.
void ListAccessibilityTest::rowsFollowAReset()
{
    ListInView shown({"one", "two", "three"});
    QAccessibleInterface* accessible = Accessible(&shown.view);
    QCOMPARE(accessible->child(2)->text(QAccessible::Name), QStringLiteral("three"));
    shown.list.Clear();
    shown.list.AddItem(u"four");
    shown.Publish();
    QCOMPARE(accessible->childCount(), 1);
    QCOMPARE(ChildNames(*accessible), QStringList{"four"});
    QVERIFY(!accessible->child(2));
}

// What Qt reports to the interface when rows come and go: row objects keep
// their identity and move with their rows; removed and reset ones are gone.
void ListAccessibilityTest::rowObjectsFollowModelChanges()
{
    ListInView shown;
    shown.AddNumbered(8);
    shown.Publish();
    ResultListView& view = shown.view;
    QAccessibleInterface* accessible = Accessible(&view);
    QAccessibleTableInterface* table = accessible->tableInterface();
    QAccessibleInterface* zero = table->cellAt(0, 0);
    QAccessibleInterface* three = table->cellAt(3, 0);
    const QAccessible::Id oneId = QAccessible::uniqueId(table->cellAt(1, 0));
    const QAccessible::Id threeId = QAccessible::uniqueId(three);

    QAccessibleTableModelChangeEvent inserted(&view, QAccessibleTableModelChangeEvent::RowsInserted);
    inserted.setFirstRow(1);
    inserted.setLastRow(2);
    table->modelChange(&inserted);
    QCOMPARE(three->tableCellInterface()->rowIndex(), 5);
    QCOMPARE(table->cellAt(5, 0), three);
    QCOMPARE(QAccessible::uniqueId(table->cellAt(3, 0)), oneId);  // the former row 1
    QCOMPARE(zero->tableCellInterface()->rowIndex(), 0);

    QAccessibleTableModelChangeEvent removed(&view, QAccessibleTableModelChangeEvent::RowsRemoved);
    removed.setFirstRow(1);
    removed.setLastRow(3);  // the former row 1, now at 3, goes
    table->modelChange(&removed);
    QVERIFY(!QAccessible::accessibleInterface(oneId));
    QCOMPARE(three->tableCellInterface()->rowIndex(), 2);
    QCOMPARE(table->cellAt(2, 0), three);
    QCOMPARE(table->cellAt(0, 0), zero);

    QAccessibleTableModelChangeEvent reset(&view, QAccessibleTableModelChangeEvent::ModelReset);
    table->modelChange(&reset);
    QVERIFY(!QAccessible::accessibleInterface(threeId));
    QCOMPARE(table->cellAt(3, 0)->text(QAccessible::Name), QStringLiteral("3"));
}

void ListAccessibilityTest::captionsBecomeNames_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");
    QTest::newRow("colon") << "Patterns:" << "Patterns";
    QTest::newRow("arrow") << "Correct keyword list -->" << "Correct keyword list";
    QTest::newRow("plain") << "Exceptions" << "Exceptions";
    QTest::newRow("colon and blanks") << "Return keys :  " << "Return keys";
    QTest::newRow("mnemonic") << "&Data:" << "Data";
    QTest::newRow("colon inside") << "a:b" << "a:b";
    QTest::newRow("empty") << "" << "";
}

void ListAccessibilityTest::captionsBecomeNames()
{
    QFETCH(QString, caption);
    QFETCH(QString, name);
    QCOMPARE(NameFromCaption(caption), name);
}

void ListAccessibilityTest::labelledByItsCaptionOnce_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Patterns") << "Patterns" << "Patterns:";
    QTest::newRow("RpPatterns") << "RpPatterns" << "Repeating patterns:";
    QTest::newRow("Use") << "Use" << "Usefull patterns:";
    QTest::newRow("KWDS") << "KWDS" << "Correct keyword list -->";
}

// The caption beside it labels a list; the frame around it (a group box with
// a title, which Qt counts as a label too) does not.
void ListAccessibilityTest::labelledByItsCaptionOnce()
{
    QFETCH(QString, list);
    QFETCH(QString, caption);
    Ran ran;
    QAccessibleInterface* accessible = Accessible(&ran.List(qPrintable(list)));
    const auto labels = accessible->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.front().first->text(QAccessible::Name), caption);
    QCOMPARE(labels.front().first->role(), QAccessible::StaticText);
    // Asked for all relations, the same one label.
    int labelsAmongAll = 0;
    for (const auto& relation : accessible->relations())
        labelsAmongAll += (relation.second & QAccessible::Label) ? 1 : 0;
    QCOMPARE(labelsAmongAll, 1);
}

QTEST_MAIN(ListAccessibilityTest)
#include "ListAccessibilityTest.moc"
