// Character and word steps found from the text around the position alone:
// on short texts they land where a line edit's layout of the whole text
// lands, at every position; a cluster longer than the bound is crossed in
// bounded steps; and on a text of four million characters the steps land
// where the text's structure says.

#include "linebox/TextSteps.h"

#include <QTest>
#include <QTextLayout>

namespace {

// The whole text laid out on one line, as a line edit lays it out; or, for
// word steps alone, which need no shaping, only read.
class WholeLayout {
public:
    enum class Shaping { Shaped, Unshaped };
    explicit WholeLayout(const QString& text, Shaping shaping = Shaping::Shaped) : layout_(text)
    {
        if (shaping == Shaping::Unshaped)
            return;
        layout_.beginLayout();
        layout_.createLine();
        layout_.endLayout();
    }
    qsizetype Next(qsizetype p, QTextLayout::CursorMode mode) const
    {
        return layout_.nextCursorPosition(static_cast<int>(p), mode);
    }
    qsizetype Previous(qsizetype p, QTextLayout::CursorMode mode) const
    {
        return layout_.previousCursorPosition(static_cast<int>(p), mode);
    }

private:
    QTextLayout layout_;
};

QString Repeat(const QString& unit, qsizetype times)
{
    return unit.repeated(times);
}

const QString Acute = QStringLiteral("\u0301");
// A combining mark outside the Basic Multilingual Plane: two code units.
const QString StemMark = QString::fromUcs4(U"\U0001D167");

void AddTexts()
{
    QTest::addColumn<QString>("text");
    const auto row = [](const char* name, const QString& text) { QTest::newRow(name) << text; };
    row("empty", QString());
    row("codes with spaces", QStringLiteral("AbcDef  GhiJkl Mno"));
    row("words with punctuation", QStringLiteral("a.b, c?!d @#$x: y; -z- <p>[q](r){s}=t/u+v%w&x^y*z'a\"b`c~d|e\\f_g"));
    row("spaces of every kind", QStringLiteral("a\tb\u00a0c\u2003d\u3000e\u2028f\u202fg \u1680h"));
    row("leading and trailing spaces", QStringLiteral("   ab  cd   "));
    row("only punctuation", QStringLiteral("..,,!!"));
    row("surrogate pairs", QString::fromUcs4(U"a\U0001F600b \U0001F600\U0001F600 c\U00010400d"));
    row("combining marks", QStringLiteral("e") + Repeat(Acute, 5) + QStringLiteral("x a") + Acute + QStringLiteral(" ."));
    row("marks outside the plane", QStringLiteral("a") + Repeat(StemMark, 20) + QStringLiteral("b c"));
    row("a mark after a space", QStringLiteral("a ") + Acute + QStringLiteral("b"));
    row("emoji sequences", QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467 \U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7 \U0001F44D\U0001F3FD"));
    row("Hangul jamo", QStringLiteral("\u1100\u1161\u11a8 \uac00\u11a8 \u1100\u1100"));
    row("Devanagari", QStringLiteral("\u0915\u094d\u0937\u093f \u0928\u092e\u0938\u094d\u0924\u0947"));
    row("Hebrew", QStringLiteral("\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd."));
    row("Arabic", QStringLiteral("\u0645\u0631\u062d\u0628\u0627 \u0628\u0643\u0645\u060c \u0639\u0627\u0644\u0645"));
    row("Latin with a Hebrew run", QStringLiteral("one \u05e9\u05dc\u05d5\u05dd two, three"));
    row("Hebrew with digits", QStringLiteral("\u05d0\u05d1 123-456 \u05d2"));
    row("a cluster across the window's edge",
        QString(230, u'x') + QStringLiteral(" a") + Repeat(StemMark, 25) + QString(40, u'y'));
}

}  // namespace

class TextStepsTest : public QObject {
    Q_OBJECT

private slots:
    void wordStepsLandWhereALineEditsDo_data() { AddTexts(); }
    void wordStepsLandWhereALineEditsDo();
    void everyCodeUnitSplitsWordsAsALineEditsDo();
    void wordAtIsTheStepBackThenOn_data() { AddTexts(); }
    void wordAtIsTheStepBackThenOn();
    void characterStepsLandWhereALineEditsDo_data() { AddTexts(); }
    void characterStepsLandWhereALineEditsDo();
    void longClustersAreCrossedInBoundedSteps_data();
    void longClustersAreCrossedInBoundedSteps();
    void stepsOnFourMillionCharacters_data();
    void stepsOnFourMillionCharacters();
};

void TextStepsTest::wordStepsLandWhereALineEditsDo()
{
    QFETCH(QString, text);
    const WholeLayout layout(text);
    for (qsizetype p = 0; p <= text.size(); ++p) {
        QCOMPARE(TextSteps::NextWord(text, p), layout.Next(p, QTextLayout::SkipWords));
        QCOMPARE(TextSteps::PreviousWord(text, p), layout.Previous(p, QTextLayout::SkipWords));
    }
}

// Each code unit of the Basic Multilingual Plane between two words: word
// steps from every position treat it as a line edit does (part of a word,
// punctuation between words, or space).
void TextStepsTest::everyCodeUnitSplitsWordsAsALineEditsDo()
{
    int differences = 0;
    QString first;
    for (char32_t c = 1; c < 0x10000; ++c) {
        if (QChar::isSurrogate(c))
            continue;
        const QString text = QStringLiteral("ab") + QChar(c) + QStringLiteral("cd");
        const WholeLayout layout(text, WholeLayout::Shaping::Unshaped);
        for (qsizetype p = 0; p <= text.size(); ++p) {
            if (TextSteps::NextWord(text, p) != layout.Next(p, QTextLayout::SkipWords) ||
                TextSteps::PreviousWord(text, p) != layout.Previous(p, QTextLayout::SkipWords)) {
                if (differences++ == 0)
                    first = QString::number(c, 16);
                break;
            }
        }
    }
    QVERIFY2(differences == 0, qPrintable(QStringLiteral("%1 differ, the first U+%2").arg(differences).arg(first)));
}

// The word a double click selects, at every position: the word step back
// from after the position, then the step on from there.
void TextStepsTest::wordAtIsTheStepBackThenOn()
{
    QFETCH(QString, text);
    const WholeLayout layout(text, WholeLayout::Shaping::Unshaped);
    for (qsizetype p = 0; p <= text.size(); ++p) {
        const qsizetype start = layout.Previous(std::min(p + 1, text.size()), QTextLayout::SkipWords);
        const TextSteps::Span word = TextSteps::WordAt(text, p);
        QCOMPARE(word.start, start);
        QCOMPARE(word.end, layout.Next(start, QTextLayout::SkipWords));
    }
}

void TextStepsTest::characterStepsLandWhereALineEditsDo()
{
    QFETCH(QString, text);
    const WholeLayout layout(text);
    for (qsizetype p = 0; p <= text.size(); ++p) {
        QCOMPARE(TextSteps::NextCharacter(text, p), layout.Next(p, QTextLayout::SkipCharacters));
        QCOMPARE(TextSteps::PreviousCharacter(text, p), layout.Previous(p, QTextLayout::SkipCharacters));
    }
}

void TextStepsTest::longClustersAreCrossedInBoundedSteps_data()
{
    QTest::addColumn<QString>("mark");
    QTest::addColumn<int>("marks");
    const qsizetype bound = TextSteps::MaxClusterCodePoints;
    for (const auto& [name, mark] : {std::pair{"acute", Acute}, std::pair{"stem", StemMark}}) {
        for (const qsizetype marks : {bound - 2, bound - 1, bound, bound + 1, 10 * bound, qsizetype(4000)}) {
            const QByteArray row = QByteArray(name) + " x " + QByteArray::number(marks);
            QTest::newRow(row.constData()) << mark << static_cast<int>(marks);
        }
    }
}

// A letter with `marks` marks after it, then " b": the cluster is crossed
// whole while it holds at most the bound's code points, else that many at a
// time, forward and back alike.
void TextStepsTest::longClustersAreCrossedInBoundedSteps()
{
    QFETCH(QString, mark);
    QFETCH(int, marks);
    const QString text = QStringLiteral("a") + mark.repeated(marks) + QStringLiteral(" b");
    const qsizetype clusterEnd = 1 + marks * mark.size();
    const qsizetype bound = TextSteps::MaxClusterCodePoints;
    const qsizetype stride = mark.size();
    // Forward from the start: the letter, then marks.
    qsizetype expected = std::min(clusterEnd, 1 + (bound - 1) * stride);
    QCOMPARE(TextSteps::NextCharacter(text, 0), expected);
    // Forward from inside the cluster, at a mark: `bound` marks, or to its end.
    const qsizetype inside = 1 + stride * (marks / 2);
    expected = std::min(clusterEnd, inside + bound * stride);
    QCOMPARE(TextSteps::NextCharacter(text, inside), expected);
    // Back from the cluster's end: the whole cluster when it is within the
    // bound, else `bound` marks.
    expected = 1 + marks <= bound ? 0 : clusterEnd - bound * stride;
    QCOMPARE(TextSteps::PreviousCharacter(text, clusterEnd), expected);
    // A step forward and a step back return to the cluster's start or its end.
    QCOMPARE(TextSteps::PreviousCharacter(text, TextSteps::NextCharacter(text, 0)), 0);
    QCOMPARE(TextSteps::NextCharacter(text, TextSteps::PreviousCharacter(text, clusterEnd)), clusterEnd);
    // The characters after the cluster step as usual.
    QCOMPARE(TextSteps::NextCharacter(text, clusterEnd), clusterEnd + 1);
}

void TextStepsTest::stepsOnFourMillionCharacters_data()
{
    constexpr qsizetype Large = 4'000'000;
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("nextWord");
    QTest::addColumn<int>("previousWord");
    QTest::addColumn<int>("nextCharacter");
    QTest::addColumn<int>("previousCharacter");
    const QString word(Large, u'q');
    const int large = static_cast<int>(Large);
    QTest::newRow("one word, at its start") << word << 0 << large << 0 << 1 << 0;
    QTest::newRow("one word, in its middle") << word << large / 2 << large << 0 << large / 2 + 1 << large / 2 - 1;
    QTest::newRow("one word, at its end") << word << large << large << 0 << large << large - 1;
    const QString twoWords = word + QStringLiteral("  ") + word;
    QTest::newRow("two words, at the first's end") << twoWords << large << large + 2 << 0 << large + 1 << large - 1;
    QTest::newRow("two words, at the second's start")
        << twoWords << large + 2 << 2 * large + 2 << 0 << large + 3 << large + 1;
    const int bound = static_cast<int>(TextSteps::MaxClusterCodePoints);
    const QString marks = QStringLiteral("a") + Acute.repeated(Large);
    QTest::newRow("a letter and marks, at the start") << marks << 0 << large + 1 << 0 << bound << 0;
    QTest::newRow("a letter and marks, in the middle")
        << marks << large / 2 << large + 1 << 0 << large / 2 + bound << large / 2 - bound;
    QTest::newRow("a letter and marks, at the end") << marks << large + 1 << large + 1 << 0 << large + 1
                                                    << large + 1 - bound;
    const QString zeroWidth(Large, QChar(0x200b));
    QTest::newRow("zero-width spaces, in the middle")
        << zeroWidth << large / 2 << large << 0 << large / 2 + 1 << large / 2 - 1;
}

void TextStepsTest::stepsOnFourMillionCharacters()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(int, nextWord);
    QFETCH(int, previousWord);
    QFETCH(int, nextCharacter);
    QFETCH(int, previousCharacter);
    QCOMPARE(TextSteps::NextWord(text, position), nextWord);
    QCOMPARE(TextSteps::PreviousWord(text, position), previousWord);
    QCOMPARE(TextSteps::NextCharacter(text, position), nextCharacter);
    QCOMPARE(TextSteps::PreviousCharacter(text, position), previousCharacter);
    // A double click's word is the step back from after the position, then on.
    const TextSteps::Span word = TextSteps::WordAt(text, position);
    const qsizetype start = TextSteps::PreviousWord(text, std::min<qsizetype>(position + 1, text.size()));
    QCOMPARE(word.start, start);
    QCOMPARE(word.end, TextSteps::NextWord(text, start));
}

QTEST_MAIN(TextStepsTest)
#include "TextStepsTest.moc"
