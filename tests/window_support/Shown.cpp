/*
 * Reads what a window shows into one Shown value and compares two such values. ShownIn finds the
 * four lists and two boxes by object name and collects each list's displayed entries and selected
 * rows. A missing control stops the test at once through qFatal. CompareShown checks field by
 * field with QCOMPARE, which returns from the function at the first mismatch, so the failure names
 * the field it concerns.
 */
#include "Shown.h"

#include "ViewReading.h"

#include "linebox/LineBox.h"

#include <QTest>

namespace {

const QAbstractItemView& List(const QWidget& window, const char* name)
{
    const auto* view = window.findChild<const QAbstractItemView*>(QString::fromLatin1(name));
    if (!view)
        qFatal("the window has no list %s", name);
    return *view;
}

QString BoxText(const QWidget& window, const char* name)
{
    const auto* box = window.findChild<const LineBox*>(QString::fromLatin1(name));
    if (!box)
        qFatal("the window has no box %s", name);
    return box->text();
}

}  // namespace

Shown ShownIn(const QWidget& window)
{
    const QAbstractItemView& patterns = List(window, "Patterns");
    const QAbstractItemView& rpPatterns = List(window, "RpPatterns");
    const QAbstractItemView& use = List(window, "Use");
    const QAbstractItemView& kwds = List(window, "KWDS");
    // The braces fill Shown in its declaration order: the four entry lists, then the four marks,
    // then excep and rkeys, so reordering the struct's fields changes what lands where.
    return {Entries(patterns),         Entries(rpPatterns),          Entries(use),
            Entries(kwds),             SelectedRows(patterns),       SelectedRows(rpPatterns),
            SelectedRows(use),         SelectedRows(kwds),           BoxText(window, "Excep"),
            BoxText(window, "RKeys")};
}

void CompareShown(const Shown& actual, const Shown& expected, Marks marks)
{
    QCOMPARE(actual.patterns, expected.patterns);
    QCOMPARE(actual.rpPatterns, expected.rpPatterns);
    QCOMPARE(actual.use, expected.use);
    QCOMPARE(actual.kwds, expected.kwds);
    // With Marks::Ignored the four mark fields are skipped, while the boxes after them are still
    // compared.
    if (marks == Marks::Compared) {
        QCOMPARE(actual.patternsMark, expected.patternsMark);
        QCOMPARE(actual.rpPatternsMark, expected.rpPatternsMark);
        QCOMPARE(actual.useMark, expected.useMark);
        QCOMPARE(actual.kwdsMark, expected.kwdsMark);
    }
    QCOMPARE(actual.excep, expected.excep);
    QCOMPARE(actual.rkeys, expected.rkeys);
}
