// The editing model when memory runs out, and its undo history's limit in
// bytes.
//
// This program replaces malloc, realloc and calloc: once armed, the Nth
// allocation fails (returns null, so QString and std::vector throw
// std::bad_alloc). Every edit is run with N = 1, 2, ... until it succeeds;
// after each failure the text, the cursor, the selection and the whole undo
// history must be exactly as before. The program runs no threads, and no
// allocation but the edit's is counted. Under AddressSanitizer, which owns
// malloc, the failing half is skipped.

#include "linebox/EditingModel.h"

#include <QTest>

#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORREL_OWNS_NO_MALLOC 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QUORREL_OWNS_NO_MALLOC 1
#endif

namespace {

// The allocation that fails: 0 for none, else the number still to go,
// counting the failing one.
long failAt = 0;

[[maybe_unused]] bool Fails()
{
    return failAt > 0 && --failAt == 0;
}

}  // namespace

#ifndef QUORREL_OWNS_NO_MALLOC
extern "C" {
// The C library's own allocators, which glibc exports under these names.
// NOLINTNEXTLINE(bugprone-reserved-identifier): glibc names them so
void* __libc_malloc(std::size_t size);
// NOLINTNEXTLINE(bugprone-reserved-identifier): glibc names them so
void* __libc_realloc(void* pointer, std::size_t size);
// NOLINTNEXTLINE(bugprone-reserved-identifier): glibc names them so
void* __libc_calloc(std::size_t count, std::size_t size);

void* malloc(std::size_t size)
{
    return Fails() ? nullptr : __libc_malloc(size);
}

void* realloc(void* pointer, std::size_t size)
{
    return Fails() ? nullptr : __libc_realloc(pointer, size);
}

void* calloc(std::size_t count, std::size_t size)
{
    return Fails() ? nullptr : __libc_calloc(count, size);
}
}
#endif

namespace {

using Setup = std::function<void(EditingModel&)>;
using Edit = std::function<void(EditingModel&)>;

// All that can be seen of a model: its text, cursor and anchor, and what
// taking back every step and putting every step back shows on the way.
[[maybe_unused]] QStringList Seen(EditingModel model)
{
    QStringList seen;
    const auto look = [&] {
        seen << QStringLiteral("%1 %2 %3 %4%5")
                    .arg(model.Text())
                    .arg(model.Cursor())
                    .arg(model.Anchor())
                    .arg(model.CanUndo())
                    .arg(model.CanRedo());
    };
    look();
    while (model.CanUndo()) {
        model.Undo();
        look();
    }
    while (model.CanRedo()) {
        model.Redo();
        look();
    }
    return seen;
}

void Type(EditingModel& model, const QString& text)
{
    for (const QChar c : text)
        model.Insert(QString(c), UndoStep::Typing);
}

}  // namespace

class EditingModelTest : public QObject {
    Q_OBJECT

private slots:
    void failedEditChangesNothing_data();
    void failedEditChangesNothing();
    void historyKeepsToItsLimit_data();
    void historyKeepsToItsLimit();
    void newestStepStaysWhateverItsSize();
    void movedTextIsOneStep_data();
    void movedTextIsOneStep();
};

void EditingModelTest::failedEditChangesNothing_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<Edit>("edit");
    const Setup typed = [](EditingModel& m) {
        m.SetText(QStringLiteral("alpha beta"), 10);
        Type(m, QStringLiteral(" ga"));
        m.MoveCursor(2, EditingModel::Mark::Move);
        Type(m, QStringLiteral("xy"));
    };
    const Setup selected = [typed](EditingModel& m) {
        typed(m);
        m.Select(1, 6);
    };
    const Setup undone = [typed](EditingModel& m) {
        typed(m);
        m.Undo();
    };
    QTest::newRow("typing that joins the step") << typed << Edit([](EditingModel& m) { Type(m, QStringLiteral("z")); });
    const Setup moved = [typed](EditingModel& m) {
        typed(m);
        m.MoveCursor(0, EditingModel::Mark::Move);
    };
    const Setup backspaced = [typed](EditingModel& m) {
        typed(m);
        m.Backspace(m.Cursor() - 1);
    };
    QTest::newRow("typing that starts a step") << moved << Edit([](EditingModel& m) { Type(m, QStringLiteral("z")); });
    QTest::newRow("typing over a selection") << selected
                                             << Edit([](EditingModel& m) { Type(m, QStringLiteral("q")); });
    QTest::newRow("a paste") << selected << Edit([](EditingModel& m) {
        m.Insert(QString(5000, u'p'), UndoStep::Own);
    });
    QTest::newRow("Backspace") << typed << Edit([](EditingModel& m) { m.Backspace(m.Cursor() - 1); });
    QTest::newRow("Backspace joining a burst") << backspaced
                                               << Edit([](EditingModel& m) { m.Backspace(m.Cursor() - 1); });
    QTest::newRow("Delete") << typed << Edit([](EditingModel& m) { m.Delete(m.Cursor() + 2); });
    QTest::newRow("a selection deleted") << selected << Edit([](EditingModel& m) { m.Delete(m.Cursor()); });
    QTest::newRow("a replacement") << typed << Edit([](EditingModel& m) {
        m.Replace(3, 7, QStringLiteral("REPL"), UndoStep::Own);
    });
    QTest::newRow("clear") << typed << Edit([](EditingModel& m) { m.Clear(); });
    QTest::newRow("undo") << typed << Edit([](EditingModel& m) { m.Undo(); });
    QTest::newRow("redo") << undone << Edit([](EditingModel& m) { m.Redo(); });
    QTest::newRow("typing after an undo drops the redo") << undone << Edit([](EditingModel& m) {
        Type(m, QStringLiteral("r"));
    });
    QTest::newRow("setText") << typed << Edit([](EditingModel& m) { m.SetText(QString(3000, u's'), 7); });
}

// Each allocation of an edit fails in turn; after every failure the model is
// exactly as before, history included.
void EditingModelTest::failedEditChangesNothing()
{
#ifdef QUORREL_OWNS_NO_MALLOC
    QSKIP("the sanitizer owns malloc");
#else
    QFETCH(Setup, setup);
    QFETCH(Edit, edit);
    int failures = 0;
    for (long n = 1;; ++n) {
        EditingModel model;
        setup(model);
        const QStringList before = Seen(model);
        bool failed = false;
        failAt = n;
        try {
            edit(model);
        } catch (const std::bad_alloc&) {
            failed = true;
        }
        failAt = 0;
        if (!failed)
            break;
        ++failures;
        QCOMPARE(Seen(model), before);
        QVERIFY2(n < 10000, "the edit never succeeds");
    }
    // The edit allocates at all, so that the loop above tested something.
    QVERIFY(failures > 0);
#endif
}

void EditingModelTest::historyKeepsToItsLimit_data()
{
    QTest::addColumn<int>("slack");  // bytes of limit beyond what three pastes take
    QTest::addColumn<int>("steps");  // undo steps kept
    QTest::newRow("limit just fits three") << 0 << 3;
    QTest::newRow("limit a byte short of three") << -1 << 2;
    QTest::newRow("limit well beyond") << 1000 << 3;
}

// The oldest steps go once the history passes its limit; what it holds is
// known, and never more than the limit while more than one step is kept.
void EditingModelTest::historyKeepsToItsLimit()
{
    QFETCH(int, slack);
    QFETCH(int, steps);
    const auto pasteThree = [](EditingModel& model) {
        model.SetText(QStringLiteral("start"), 5);
        for (const char16_t c : {u'a', u'b', u'c'})
            model.Insert(QString(100, QChar(c)), UndoStep::Own);
    };
    EditingModel measure;
    pasteThree(measure);
    const std::size_t three = measure.HistoryBytes();
    QVERIFY(three >= std::size_t(3 * 100) * sizeof(QChar));

    EditingModel model;
    model.SetHistoryByteLimit(std::size_t(qsizetype(three) + slack));
    pasteThree(model);
    QVERIFY(model.HistoryBytes() <= model.HistoryByteLimit());
    int undone = 0;
    while (model.CanUndo()) {
        model.Undo();
        ++undone;
    }
    QCOMPARE(undone, steps);
    // What could not be undone is the oldest: the text keeps the first
    // pastes that were dropped.
    QString kept = QStringLiteral("start");
    for (int k = 0; k < 3 - steps; ++k)
        kept += QString(100, QChar(u'a' + k));
    QCOMPARE(model.Text(), kept);
}

// A step larger than the limit on its own stays, so that the edit just made
// can be taken back; the next one takes its place.
void EditingModelTest::newestStepStaysWhateverItsSize()
{
    EditingModel model;
    model.SetHistoryByteLimit(64);
    model.SetText(QStringLiteral("x"), 1);
    model.Insert(QString(1000, u'a'), UndoStep::Own);
    QVERIFY(model.HistoryBytes() > model.HistoryByteLimit());
    QVERIFY(model.CanUndo());
    model.Insert(QString(1000, u'b'), UndoStep::Own);
    model.Undo();
    QCOMPARE(model.Text(), QStringLiteral("x") + QString(1000, u'a'));
    QVERIFY(!model.CanUndo());
    QVERIFY(model.CanRedo());
}

void EditingModelTest::movedTextIsOneStep_data()
{
    QTest::addColumn<qsizetype>("to");  // where the text goes, after it left
    QTest::newRow("later") << qsizetype(7);
    QTest::newRow("earlier") << qsizetype(0);
    QTest::newRow("where it was") << qsizetype(2);
}

// Dragging a selection elsewhere in the box: it leaves and arrives in one
// undo step, which brings back the text and the selection.
void EditingModelTest::movedTextIsOneStep()
{
    QFETCH(qsizetype, to);
    EditingModel model;
    model.SetText(QStringLiteral("alpha beta gamma"), 0);
    model.MoveCursor(2, EditingModel::Mark::Move);
    model.MoveCursor(5, EditingModel::Mark::Select);
    model.Delete(model.Cursor());
    model.Select(to, to);
    model.Insert(QStringLiteral("pha"), UndoStep::Typing);
    QCOMPARE(model.Text(), QStringLiteral("al beta gamma").insert(to, QStringLiteral("pha")));
    model.Undo();
    QCOMPARE(model.Text(), QStringLiteral("alpha beta gamma"));
    QCOMPARE(model.SelectionStart(), qsizetype(2));
    QCOMPARE(model.SelectionEnd(), qsizetype(5));
    QVERIFY(!model.CanUndo());
}

QTEST_APPLESS_MAIN(EditingModelTest)
#include "EditingModelTest.moc"
