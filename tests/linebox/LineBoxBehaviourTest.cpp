// What the oracle test cannot compare with a line edit: what assistive
// technology and input methods are told, the shortcuts a read-only box leaves
// to its window, the cursor kept in sight through mixed-direction text,
// the undo history's size as the window reads it, and what focus leaving
// for each reason does to a selection.

#include "linebox/AccessibilityEvents.h"
#include "linebox/LineBox.h"
#include "ScriptRuns.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <vector>

namespace {

std::vector<int>& Carets()
{
    static std::vector<int> carets;
    return carets;
}

void RecordCaret(QAccessibleEvent& event)
{
    if (event.type() == QAccessible::TextCaretMoved)
        Carets().push_back(static_cast<QAccessibleTextCursorEvent&>(event).cursorPosition());
}

struct ShownBox {
    ShownBox()
    {
        box.resize(200, box.sizeHint().height());
        box.show();
        box.activateWindow();
        if (!QTest::qWaitForWindowActive(&box))
            qWarning("the box did not become active");
        box.setFocus(Qt::OtherFocusReason);
    }
    LineBox box;
};

}  // namespace

class LineBoxBehaviourTest : public QObject {
    Q_OBJECT

private slots:
    void caretMoveIsToldWhenASelectionEnds_data();
    void caretMoveIsToldWhenASelectionEnds();
    void inputMethodPositionsCountFromTheStretchShown_data();
    void inputMethodPositionsCountFromTheStretchShown();
    void cursorRectangleFollowsTheComposingCursor();
    void readOnlyBoxLeavesEditingShortcuts_data();
    void readOnlyBoxLeavesEditingShortcuts();
    void inputMethodOnlyWhereTextCanGo();
    void cursorStaysInSightThroughMixedDirections_data();
    void cursorStaysInSightThroughMixedDirections();
    void undoHistorySizeIsKnown();
    void focusLeavingDeselectsAsALineEdit_data();
    void focusLeavingDeselectsAsALineEdit();
};

void LineBoxBehaviourTest::caretMoveIsToldWhenASelectionEnds_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("caret");  // -1: no caret move is told
    QTest::newRow("typed over") << "type" << 3;
    QTest::newRow("Home") << "Home" << 0;
    QTest::newRow("Delete") << "Delete" << 2;
    QTest::newRow("deselect(), the cursor staying") << "deselect" << -1;
    QTest::newRow("still selecting") << "Shift+Left" << -1;
}

// A screen reader hears where the cursor rests whenever a selection ends,
// also when it is typed over or collapses where the cursor was.
void LineBoxBehaviourTest::caretMoveIsToldWhenASelectionEnds()
{
    QFETCH(QString, action);
    QFETCH(int, caret);
    ShownBox shown;
    shown.box.setText(QStringLiteral("alpha beta"));
    shown.box.setSelection(2, 6);
    Carets().clear();
    AccessibilityEvents::SetObserver(RecordCaret);
    if (action == u"type")
        QTest::keyClick(&shown.box, Qt::Key_X);
    else if (action == u"deselect")
        shown.box.deselect();
    else {
        const QKeySequence keys = QKeySequence::fromString(action);
        QTest::keyClick(&shown.box, keys[0].key(), keys[0].keyboardModifiers());
    }
    AccessibilityEvents::SetObserver(nullptr);
    if (caret < 0) {
        QVERIFY(Carets().empty());
    } else {
        QVERIFY(!Carets().empty());
        QCOMPARE(Carets().back(), caret);
        QCOMPARE(shown.box.cursorPosition(), caret);
    }
}

void LineBoxBehaviourTest::inputMethodPositionsCountFromTheStretchShown_data()
{
    QTest::addColumn<qsizetype>("cursor");
    QTest::addColumn<qsizetype>("from");  // where the stretch shown starts
    QTest::newRow("at the start") << qsizetype(0) << qsizetype(0);
    QTest::newRow("just inside the reach") << qsizetype(1000) << qsizetype(0);
    QTest::newRow("just beyond the reach") << qsizetype(1001) << qsizetype(1);
    QTest::newRow("far in") << qsizetype(5000) << qsizetype(4000);
    QTest::newRow("at the end") << qsizetype(10000) << qsizetype(9000);
}

// However far into the text the cursor is, the input method gets the cursor's
// absolute place, positions within the stretch it is shown, and the
// selection it sends back lands where it meant.
void LineBoxBehaviourTest::inputMethodPositionsCountFromTheStretchShown()
{
    QFETCH(qsizetype, cursor);
    QFETCH(qsizetype, from);
    ShownBox shown;
    LineBox& box = shown.box;
    QString text;
    for (int k = 0; k < 10000; ++k)
        text += QChar(u'a' + k % 26);
    box.setText(text);
    box.setCursorPosition(cursor);
    QCOMPARE(box.inputMethodQuery(Qt::ImAbsolutePosition).toLongLong(), cursor);
    const qsizetype shownCursor = box.inputMethodQuery(Qt::ImCursorPosition).toLongLong();
    QCOMPARE(shownCursor, cursor - from);
    const QString surrounding = box.inputMethodQuery(Qt::ImSurroundingText).toString();
    QCOMPARE(surrounding, text.mid(from, surrounding.size()));

    // The input method selects the two characters before the cursor, as it
    // saw them.
    const int start = static_cast<int>(std::max<qsizetype>(shownCursor - 2, 0));
    QInputMethodEvent select(QString(), {{QInputMethodEvent::Selection, start, 2, {}}});
    QApplication::sendEvent(&box, &select);
    QCOMPARE(box.selectionStart(), from + start);
    QCOMPARE(box.selectedText(), text.mid(from + start, 2));

    // Everything selected: the input method still sees only the stretch.
    box.selectAll();
    QVERIFY(box.inputMethodQuery(Qt::ImSurroundingText).toString().size() <= 1000);
    QVERIFY(box.inputMethodQuery(Qt::ImCurrentSelection).toString().size() <= 1000);
}

// The candidate window goes where the cursor is inside the composed text.
void LineBoxBehaviourTest::cursorRectangleFollowsTheComposingCursor()
{
    ShownBox shown;
    LineBox& box = shown.box;
    box.setText(QStringLiteral("ab"));
    box.setCursorPosition(1);
    const int before = box.inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    int last = before;
    for (int inside = 1; inside <= 4; ++inside) {
        QInputMethodEvent composing(QStringLiteral("wxyz"), {{QInputMethodEvent::Cursor, inside, 1, {}}});
        QApplication::sendEvent(&box, &composing);
        const int x = box.inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
        QVERIFY2(x > last, qPrintable(QStringLiteral("at %1: %2 after %3").arg(inside).arg(x).arg(last)));
        last = x;
    }
    QInputMethodEvent atStart(QStringLiteral("wxyz"), {{QInputMethodEvent::Cursor, 0, 1, {}}});
    QApplication::sendEvent(&box, &atStart);
    QCOMPARE(box.inputMethodQuery(Qt::ImCursorRectangle).toRect().x(), before);
}

void LineBoxBehaviourTest::readOnlyBoxLeavesEditingShortcuts_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<bool>("takenWhenReadOnly");
    QTest::newRow("paste") << QKeySequence(QKeySequence::Paste) << false;
    QTest::newRow("cut") << QKeySequence(QKeySequence::Cut) << false;
    QTest::newRow("undo") << QKeySequence(QKeySequence::Undo) << false;
    QTest::newRow("Delete") << QKeySequence(Qt::Key_Delete) << false;
    QTest::newRow("Backspace") << QKeySequence(Qt::Key_Backspace) << false;
    QTest::newRow("a letter") << QKeySequence(Qt::Key_A) << false;
    QTest::newRow("copy") << QKeySequence(QKeySequence::Copy) << true;
    QTest::newRow("select all") << QKeySequence(QKeySequence::SelectAll) << true;
    QTest::newRow("Home") << QKeySequence(Qt::Key_Home) << true;
}

// An editable box takes its editing keys before the window's shortcuts; a
// read-only one leaves them to the window, and shows an arrow.
void LineBoxBehaviourTest::readOnlyBoxLeavesEditingShortcuts()
{
    QFETCH(QKeySequence, keys);
    QFETCH(bool, takenWhenReadOnly);
    LineBox box(QStringLiteral("text"), nullptr);
    const auto taken = [&box, &keys] {
        const QKeyCombination key = keys[0];
        QKeyEvent override(QEvent::ShortcutOverride, key.key(), key.keyboardModifiers(),
                           key.key() == Qt::Key_A ? QStringLiteral("a") : QString());
        override.ignore();
        QApplication::sendEvent(&box, &override);
        return override.isAccepted();
    };
    QVERIFY(taken());
    QCOMPARE(box.cursor().shape(), Qt::IBeamCursor);
    box.setReadOnly(true);
    QCOMPARE(taken(), takenWhenReadOnly);
    QCOMPARE(box.cursor().shape(), Qt::ArrowCursor);
    box.setReadOnly(false);
    QVERIFY(taken());
}

void LineBoxBehaviourTest::inputMethodOnlyWhereTextCanGo()
{
    LineBox box(QStringLiteral("text"), nullptr);
    QVERIFY(box.inputMethodQuery(Qt::ImEnabled).toBool());
    box.setEnabled(false);
    QVERIFY(!box.inputMethodQuery(Qt::ImEnabled).toBool());
    box.setEnabled(true);
    box.setReadOnly(true);
    QVERIFY(!box.inputMethodQuery(Qt::ImEnabled).toBool());
}

void LineBoxBehaviourTest::cursorStaysInSightThroughMixedDirections_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("Latin with a 120-letter Hebrew run")
        << QStringLiteral("Latin text before ") + HebrewRun(120) + QStringLiteral(" and Latin after the run");
    QString digits = HebrewRun(20) + QStringLiteral(" ");
    for (int k = 0; k < 120; ++k)
        digits += QChar(u'0' + k % 10);
    QTest::newRow("Hebrew with a run of digits") << digits + QStringLiteral(" ") + HebrewRun(20);
}

// Moving the cursor through every position of a text whose directions mix,
// forward and back, the cursor is always in the box.
void LineBoxBehaviourTest::cursorStaysInSightThroughMixedDirections()
{
    QFETCH(QString, text);
    ShownBox shown;
    LineBox& box = shown.box;
    box.setText(text);
    box.setCursorPosition(0);
    QStringList outOfSight;
    // Forward, then back.
    for (qsizetype step = 0; step <= 2 * text.size() + 1; ++step) {
        const qsizetype position = step <= text.size() ? step : 2 * text.size() + 1 - step;
        box.setCursorPosition(position);
        const QRect cursor = box.inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // Clipped to the box: empty when out of sight.
        if (cursor.isEmpty() || !box.rect().contains(cursor.center()))
            outOfSight << QString::number(position);
    }
    QVERIFY2(outOfSight.isEmpty(), qPrintable(QStringLiteral("out of sight at ") + outOfSight.join(u' ')));
}

// The window can read what the undo history holds: the pasted text is in
// it, a new text forgets it.
void LineBoxBehaviourTest::undoHistorySizeIsKnown()
{
    ShownBox shown;
    LineBox& box = shown.box;
    box.setText(QStringLiteral("start"));
    QCOMPARE(box.undoHistoryBytes(), std::size_t(0));
    QGuiApplication::clipboard()->setText(QString(5000, u'p'));
    box.pasteOneLine();
    QVERIFY(box.undoHistoryBytes() >= 5000 * sizeof(QChar));
    QVERIFY(box.undoHistoryBytes() <= box.undoHistoryByteLimit());
    box.setText(QStringLiteral("new"));
    QCOMPARE(box.undoHistoryBytes(), std::size_t(0));
}

QTEST_MAIN(LineBoxBehaviourTest)
void LineBoxBehaviourTest::focusLeavingDeselectsAsALineEdit_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("kept");
    QTest::newRow("Tab to another control") << int(Qt::TabFocusReason) << false;
    QTest::newRow("Shift+Tab") << int(Qt::BacktabFocusReason) << false;
    QTest::newRow("a click elsewhere") << int(Qt::MouseFocusReason) << false;
    QTest::newRow("a shortcut such as Alt+K") << int(Qt::ShortcutFocusReason) << false;
    QTest::newRow("setFocus() on another control") << int(Qt::OtherFocusReason) << false;
    QTest::newRow("the window deactivated") << int(Qt::ActiveWindowFocusReason) << true;
    QTest::newRow("a popup such as the context menu") << int(Qt::PopupFocusReason) << true;
}

// Focus that moves to another control deselects, as in a line edit; focus
// that leaves with the window or for a popup keeps the selection. Both
// widgets get the same focus-out event and must agree.
void LineBoxBehaviourTest::focusLeavingDeselectsAsALineEdit()
{
    QFETCH(int, reason);
    QFETCH(bool, kept);
    ShownBox shown;
    QLineEdit edit;
    shown.box.setText(QStringLiteral("abc def"));
    shown.box.selectAll();
    edit.setText(QStringLiteral("abc def"));
    edit.selectAll();
    for (QWidget* widget : {static_cast<QWidget*>(&shown.box), static_cast<QWidget*>(&edit)}) {
        QFocusEvent out(QEvent::FocusOut, static_cast<Qt::FocusReason>(reason));
        QCoreApplication::sendEvent(widget, &out);
    }
    QCOMPARE(edit.hasSelectedText(), kept);
    QCOMPARE(shown.box.hasSelectedText(), kept);
}

#include "LineBoxBehaviourTest.moc"
