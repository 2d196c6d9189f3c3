// What a row shows: its entry cut to the row's width without splitting a
// surrogate pair, and its tooltip with the whole entry and, for repeating and
// useful patterns, where the pattern stands in the data.

#include "ViewReading.h"

#include "engine/Engine.h"
#include "engine/PlainControls.h"
#include "resultlists/LongEntryText.h"
#include "resultlists/ResultListView.h"
#include "window/OccurrenceNotes.h"
#include "window/Window.h"

#include <QTest>

#include <new>
#include <string>

namespace {

const QString Smile = QString::fromUtf16(u"\U0001F600");  // two UTF-16 units

bool SplitsAPair(const QString& text)
{
    for (qsizetype k = 0; k < text.size(); ++k) {
        if (text[k].isHighSurrogate() && (k + 1 == text.size() || !text[k + 1].isLowSurrogate()))
            return true;
        if (text[k].isLowSurrogate() && (k == 0 || !text[k - 1].isHighSurrogate()))
            return true;
    }
    return false;
}

QString Ellipsis()
{
    return QString(QChar(0x2026));
}

}  // namespace

class LongEntryTextTest : public QObject {
    Q_OBJECT

private slots:
    void cutForRow_data();
    void cutForRow();
    void toolTipText_data();
    void toolTipText();
    void patternToolTips_data();
    void patternToolTips();
    void notesFollowTheLastRun();
    void notesFollowTheRunsThatList_data();
    void notesFollowTheRunsThatList();
};

void LongEntryTextTest::cutForRow_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("shown");

    QTest::newRow("fits") << "abc" << 3 << "abc";
    QTest::newRow("cut") << "abcdef" << 3 << "abc" + Ellipsis();
    QTest::newRow("zero width keeps one") << "abc" << 0 << "a" + Ellipsis();
    QTest::newRow("pair before the cut") << "ab" + Smile + "cd" << 4 << "ab" + Smile + Ellipsis();
    QTest::newRow("cut inside a pair") << "ab" + Smile + "cd" << 3 << "ab" + Ellipsis();
    QTest::newRow("pairs only, odd width") << Smile + Smile + Smile << 3 << Smile + Ellipsis();
    QTest::newRow("pairs only, exact") << Smile + Smile << 4 << Smile + Smile;
    QTest::newRow("lone high surrogate kept as typed") << QString(QChar(0xD800)) + "bc" << 1
                                                        << QString(QChar(0xD800)) + Ellipsis();
}

void LongEntryTextTest::cutForRow()
{
    QFETCH(QString, entry);
    QFETCH(int, width);
    QFETCH(QString, shown);
    const QString cut = CutForRow(entry, width);
    QCOMPARE(cut, shown);
    if (!SplitsAPair(entry))
        QVERIFY(!SplitsAPair(cut));
}

void LongEntryTextTest::toolTipText_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("perLine");
    QTest::addColumn<int>("most");
    QTest::addColumn<QString>("tip");

    QTest::newRow("short") << "Bold__Link__" << 80 << 4000 << "Bold__Link__";
    QTest::newRow("lines") << "abcdefgh" << 3 << 4000 << "abc\ndef\ngh";
    QTest::newRow("line end inside a pair") << "ab" + Smile + "cd" << 3 << 4000 << "ab\n" + Smile + "c\nd";
    QTest::newRow("past the most") << "abcdefgh" << 80 << 5 << "abcde\n… and 3 more characters";
    QTest::newRow("most inside a pair") << "abcd" + Smile << 80 << 5 << "abcd\n… and 2 more characters";
}

void LongEntryTextTest::toolTipText()
{
    QFETCH(QString, entry);
    QFETCH(int, perLine);
    QFETCH(int, most);
    QFETCH(QString, tip);
    const QString text = ToolTipText(entry, perLine, most);
    QCOMPARE(text, tip);
    QVERIFY(!SplitsAPair(text));
}

void LongEntryTextTest::patternToolTips_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("note");  // empty: the tooltip is the entry alone

    QTest::newRow("repeating, three times") << "RpPatterns" << "Link__" << "Occurs 3 times in the data, first at code 2.";
    QTest::newRow("repeating, twice") << "RpPatterns" << "Bold__" << "Occurs 2 times in the data, first at code 1.";
    QTest::newRow("repeating, longer") << "RpPatterns" << "ItalicLink__Italic"
                                       << "Occurs 2 times in the data, first at code 3.";
    QTest::newRow("useful") << "Use" << "Italic" << "Occurs 3 times in the data, first at code 3.";
    QTest::newRow("candidates have no note") << "Patterns" << "Underl" << "";
    QTest::newRow("keywords have no note") << "KWDS" << "Bold__" << "";
}

// After a run of the starting texts, each list's row shows its entry and,
// where the window gives one, the note.
void LongEntryTextTest::patternToolTips()
{
    QFETCH(QString, list);
    QFETCH(QString, entry);
    QFETCH(QString, note);
    Window window;
    window.Run();
    auto* view = window.findChild<ResultListView*>(list);
    QVERIFY(view);
    const auto row = static_cast<int>(Entries(*view).indexOf(entry));
    QVERIFY2(row >= 0, qPrintable(entry));
    QCOMPARE(view->rowToolTip(row), note.isEmpty() ? entry : entry + "\n" + note);
}

// The note follows the facts of the last run, which the Patterns list holds:
// the notes keep nothing of their own, so they go with the list's entries.
void LongEntryTextTest::notesFollowTheLastRun()
{
    OccurrenceNotes notes;
    QCOMPARE(notes.Note(u"ab"), QString());
    const auto run = OccurrenceNotes::Following(notes, Engine::Analyze);
    Engine::PlainControls controls(u"ab ab ab cd", u"2");
    run(controls.controls());
    QVERIFY(notes.Follows());
    QCOMPARE(notes.Note(u"ab"), QStringLiteral("Occurs 3 times in the data, first at code 1."));
    controls.Data.SetText(u"cd ab");
    run(controls.controls());
    QVERIFY(notes.Follows());
    QCOMPARE(notes.Note(u"ab"), QStringLiteral("Occurs once in the data, at code 2."));
    QCOMPARE(notes.Note(u"zz"), QStringLiteral("Not among the candidates of the last run."));
    controls.Patterns.Clear();
    QVERIFY(!notes.Follows());
    QCOMPARE(notes.Note(u"ab"), QString());

    // Through the window: a second run with other data changes the notes.
    Window window;
    auto* data = window.findChild<LineBox*>("Data");
    auto* rp = window.findChild<ResultListView*>("RpPatterns");
    QVERIFY(data && rp);
    window.Run();
    QVERIFY(rp->rowToolTip(0).contains("Occurs"));
    data->setText("Link__ Link__ Bold__ Link__");
    window.Run();
    const auto row = static_cast<int>(Entries(*rp).indexOf("Link__"));
    QVERIFY(row >= 0);
    QCOMPARE(rp->rowToolTip(row), QStringLiteral("Link__\nOccurs 3 times in the data, first at code 1."));
    // An empty data text leaves the lists, and so the notes, as they were.
    data->setText(QString());
    window.Run();
    QCOMPARE(rp->rowToolTip(row), QStringLiteral("Link__\nOccurs 3 times in the data, first at code 1."));
}

void LongEntryTextTest::notesFollowTheRunsThatList_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("ending");  // how the second run ends: "", "refused", "out of memory"
    QTest::addColumn<QString>("note");    // of "ab" afterwards

    const QString first = QStringLiteral("Occurs 3 times in the data, first at code 1.");
    const QString second = QStringLiteral("Occurs once in the data, at code 2.");
    QTest::newRow("ends") << "cd ab" << "" << second;
    QTest::newRow("refused") << "cd ab" << "refused" << first;
    QTest::newRow("fails halfway") << "cd ab" << "out of memory" << second;
    QTest::newRow("empty data") << "" << "" << first;
}

// A first run of "ab ab ab cd", then a second one of `data` that ends as
// told: the notes describe the run whose entries the lists hold.
void LongEntryTextTest::notesFollowTheRunsThatList()
{
    QFETCH(QString, data);
    QFETCH(QString, ending);
    QFETCH(QString, note);

    OccurrenceNotes notes;
    const auto run = OccurrenceNotes::Following(notes, [&ending](const Engine::Controls& controls) {
        if (ending == "refused")
            throw Engine::TooLarge(1, 2, 1);
        Engine::Analyze(controls);
        if (ending == "out of memory")
            throw std::bad_alloc();
    });
    Engine::PlainControls controls(u"ab ab ab cd", u"2");
    const std::string before = ending.toStdString();
    ending.clear();
    run(controls.controls());
    ending = QString::fromStdString(before);
    QCOMPARE(notes.Note(u"ab"), QStringLiteral("Occurs 3 times in the data, first at code 1."));

    controls.Data.SetText(data.toStdU16String());
    try {
        run(controls.controls());
        QVERIFY(ending.isEmpty());
    } catch (const Engine::TooLarge&) {
        QCOMPARE(ending, QStringLiteral("refused"));
    } catch (const std::bad_alloc&) {
        QCOMPARE(ending, QStringLiteral("out of memory"));
    }
    QCOMPARE(notes.Note(u"ab"), note);
}

QTEST_MAIN(LongEntryTextTest)
#include "LongEntryTextTest.moc"
