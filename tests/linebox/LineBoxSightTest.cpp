// The one-line box with text of both directions and with runs of marks:
// the cursor stays in sight wherever it goes, the text's direction follows
// each edit as if the text had been set whole, and a run of marks far
// beyond any real text is stepped through and edited in bounded steps.

#include "linebox/LineBox.h"
#include "linebox/TextSteps.h"
#include "ScriptRuns.h"

#include <QKeyEvent>
#include <QStyle>
#include <QTest>

namespace {

// A box of `width` pixels, shown, with the focus.
struct Shown {
    explicit Shown(int width)
    {
        box.resize(width, box.sizeHint().height());
        box.show();
        box.activateWindow();
        if (!QTest::qWaitForWindowExposed(&box))
            qWarning("the box was not exposed");
        box.setFocus(Qt::OtherFocusReason);
    }
    LineBox box;
};

// Whether the cursor's own column lies inside the box. The rectangle the box
// gives for the cursor reaches 4 pixels beyond the column on either side and
// is cut to the box, so the column is found from a side that was not cut.
bool CursorInSight(const LineBox& box)
{
    const QRect r = box.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    if (r.isEmpty())
        return false;
    const int cursorWidth = box.style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, &box);
    const int x = r.left() > 0 ? r.left() + 4 : r.right() - cursorWidth - 3;
    return x >= 0 && x + cursorWidth <= box.width();
}

void Key(LineBox& box, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &press);
}

}  // namespace

class LineBoxSightTest : public QObject {
    Q_OBJECT

private slots:
    void cursorStaysInSightInMixedText_data();
    void cursorStaysInSightInMixedText();
    void directionFollowsEdits_data();
    void directionFollowsEdits();
    void longRunsOfMarksAreEditedInBoundedSteps();
    void zeroWidthRunsTakeNoRoom_data();
    void zeroWidthRunsTakeNoRoom();
};

void LineBoxSightTest::cursorStaysInSightInMixedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    const QString latin = QStringLiteral("some latin words ");
    QTest::newRow("Latin with a 120-letter Hebrew run")
        << latin + HebrewRun(120) + QStringLiteral(" ") + latin + latin << 200;
    QTest::newRow("Latin with two Hebrew runs")
        << latin + HebrewRun(60) + QStringLiteral(" x ") + HebrewRun(60) + latin << 200;
    QTest::newRow("Hebrew with a run of digits")
        << HebrewRun(20) + QStringLiteral(" ") + QString(150, u'7') + QStringLiteral(" ") + HebrewRun(30) << 200;
    QTest::newRow("Arabic with a Latin run")
        << ArabicRun(30) + QStringLiteral(" ") + QString(100, u'q') + QStringLiteral(" ") + ArabicRun(30) << 200;
    QTest::newRow("a Hebrew run wider than a wide box")
        << latin + HebrewRun(300) + latin << 600;
    QTest::newRow("Latin alone") << latin.repeated(12) << 200;
}

// Right through the whole text, then Left back to its start, then a jump to
// every tenth position: at each, the cursor is drawn inside the box.
void LineBoxSightTest::cursorStaysInSightInMixedText()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    Shown shown(width);
    LineBox& box = shown.box;
    box.setText(text);
    box.setCursorPosition(0);
    const bool rightToLeft = text.front().direction() != QChar::DirL;
    const Qt::Key forward = rightToLeft ? Qt::Key_Left : Qt::Key_Right;
    const Qt::Key backward = rightToLeft ? Qt::Key_Right : Qt::Key_Left;
    int outOfSight = 0;
    QString where;
    const auto check = [&] {
        if (!CursorInSight(box)) {
            ++outOfSight;
            where += QString::number(box.cursorPosition()) + u' ';
        }
    };
    for (qsizetype steps = 0; steps < text.size(); ++steps) {
        Key(box, forward);
        check();
    }
    QCOMPARE(box.cursorPosition(), text.size());
    for (qsizetype steps = 0; steps < text.size(); ++steps) {
        Key(box, backward);
        check();
    }
    QCOMPARE(box.cursorPosition(), 0);
    for (qsizetype p = 0; p <= text.size(); p += 10) {
        box.setCursorPosition(p);
        check();
    }
    QVERIFY2(outOfSight == 0, qPrintable(QStringLiteral("out of sight at: ") + where));
}

void LineBoxSightTest::directionFollowsEdits_data()
{
    // Each edit is "start,end,text" (replace [start, end) with text) or "undo".
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("edits");
    const auto row = [](const char* name, const QString& start, const QStringList& edits) {
        QTest::newRow(name) << start << edits;
    };
    const QString alef = QStringLiteral("\u05d0");
    const QString bet = QStringLiteral("\u05d1");
    row("a letter typed before digits and Hebrew", QStringLiteral("12") + alef, {QStringLiteral("0,0,b")});
    row("the first strong letter deleted, a later one rules", QStringLiteral("12") + alef + QStringLiteral("3b"),
        {QStringLiteral("2,3,")});
    row("digits typed before the strong letter move it", QStringLiteral("12") + alef,
        {QStringLiteral("0,0,33"), QStringLiteral("3,3,b")});
    row("the strong letter replaced by a digit", QStringLiteral("1") + alef + QStringLiteral("2") + bet,
        {QStringLiteral("1,2,9")});
    row("Hebrew typed into digits", QStringLiteral("123"), {QStringLiteral("1,1,") + alef});
    row("the only strong letter deleted", QStringLiteral("1") + alef + QStringLiteral("2"), {QStringLiteral("1,2,")});
    row("Hebrew typed before Latin", QStringLiteral("ab"), {QStringLiteral("0,0,") + alef});
    row("Latin typed after Hebrew", alef + QStringLiteral("b"), {QStringLiteral("2,2,1"), QStringLiteral("3,3,c")});
    row("everything replaced", QStringLiteral("1") + alef + QStringLiteral("2"), {QStringLiteral("0,3,b")});
    row("a digit removed before the strong letter, Latin typed after it", QStringLiteral("12 ") + alef,
        {QStringLiteral("0,1,"), QStringLiteral("3,3,c")});
    row("an edit taken back", QStringLiteral("12") + alef, {QStringLiteral("0,0,b"), QStringLiteral("undo")});
    row("a deletion taken back", QStringLiteral("1") + alef + QStringLiteral("b"),
        {QStringLiteral("1,2,"), QStringLiteral("undo")});
}

// After the edits, every character is drawn where a box given the resulting
// text whole draws it.
void LineBoxSightTest::directionFollowsEdits()
{
    QFETCH(QString, start);
    QFETCH(QStringList, edits);
    Shown edited(400);
    edited.box.setText(start);
    for (const QString& edit : edits) {
        if (edit == QStringLiteral("undo")) {
            edited.box.undo();
            continue;
        }
        const QStringList parts = edit.split(u',');
        QCOMPARE(parts.size(), 3);
        edited.box.replace(parts[0].toInt(), parts[1].toInt(), parts[2]);
    }
    Shown fresh(400);
    fresh.box.setText(edited.box.text());
    fresh.box.setCursorPosition(edited.box.cursorPosition());
    const QString text = edited.box.text();
    for (qsizetype k = 0; k < text.size(); ++k) {
        QVERIFY(!fresh.box.characterRect(k).isEmpty());
        QCOMPARE(edited.box.characterRect(k), fresh.box.characterRect(k));
    }
    QCOMPARE(edited.box.inputMethodQuery(Qt::ImCursorRectangle), fresh.box.inputMethodQuery(Qt::ImCursorRectangle));
}

// A letter with four million marks after it: Right and Left cross them the
// bound's code points at a time, typing and Delete work at either end, and
// the cursor stays in sight.
void LineBoxSightTest::longRunsOfMarksAreEditedInBoundedSteps()
{
    constexpr qsizetype Marks = 4'000'000;
    const qsizetype bound = TextSteps::MaxClusterCodePoints;
    Shown shown(300);
    LineBox& box = shown.box;
    box.setText(QStringLiteral("a") + QString(Marks, QChar(0x0301)) + QStringLiteral("z"));
    box.setCursorPosition(0);
    Key(box, Qt::Key_Right);
    QCOMPARE(box.cursorPosition(), bound);
    Key(box, Qt::Key_Right);
    QCOMPARE(box.cursorPosition(), 2 * bound);
    Key(box, Qt::Key_Left);
    QCOMPARE(box.cursorPosition(), bound);
    QVERIFY(CursorInSight(box));
    Key(box, Qt::Key_Delete);
    QCOMPARE(box.text().size(), 1 + Marks + 1 - bound);
    box.setCursorPosition(box.text().size());
    Key(box, Qt::Key_Left);
    QCOMPARE(box.cursorPosition(), box.text().size() - 1);
    Key(box, Qt::Key_Left);
    QCOMPARE(box.cursorPosition(), box.text().size() - 1 - bound);
    QVERIFY(CursorInSight(box));
    QTest::keyClicks(&box, QStringLiteral("bc"));
    QCOMPARE(box.text().mid(box.cursorPosition() - 2, 2), QStringLiteral("bc"));
    QVERIFY(CursorInSight(box));
}

void LineBoxSightTest::zeroWidthRunsTakeNoRoom_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<int>("count");
    const std::pair<const char*, QString> characters[] = {
        {"acute", QStringLiteral("\u0301")},
        {"zero-width space", QStringLiteral("\u200b")},
        {"zero-width joiner", QStringLiteral("\u200d")},
        {"stem mark", QString::fromUcs4(U"\U0001D167")},
    };
    for (const auto& [name, character] : characters)
        for (const int count : {29, 30, 31, 300}) {
            const QByteArray row = QByteArray(name) + " x " + QByteArray::number(count);
            QTest::newRow(row.constData()) << character << count;
        }
}

// "a", a run of zero-width characters, "z": however long the run (within
// what a stretch shapes), "z" is drawn right after "a", and the cursor after
// it is in sight.
void LineBoxSightTest::zeroWidthRunsTakeNoRoom()
{
    QFETCH(QString, character);
    QFETCH(int, count);
    Shown shown(300);
    LineBox& box = shown.box;
    const QString text = QStringLiteral("a") + character.repeated(count) + QStringLiteral("z");
    box.setText(text);
    const QRect a = box.characterRect(0);
    const QRect z = box.characterRect(text.size() - 1);
    QVERIFY(!a.isEmpty() && !z.isEmpty());
    QVERIFY2(std::abs(z.left() - a.right()) <= 1, qPrintable(QStringLiteral("a ends at %1, z starts at %2")
                                                                 .arg(a.right())
                                                                 .arg(z.left())));
    QVERIFY(CursorInSight(box));
}

QTEST_MAIN(LineBoxSightTest)
#include "LineBoxSightTest.moc"
