// The command prints what the window shows: the same data and key length,
// typed into the window (offscreen) and given to the built program, leave
// the same lists and texts, list by list, in text and in JSON.

#include "Program.h"

#include "Examples.h"

#include "Shown.h"
#include "ViewReading.h"
#include "engine/Engine.h"
#include "window/Look.h"
#include "window/Window.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

namespace {

// UTF-8 cannot carry half a character; text and JSON show U+FFFD instead.
QString WithWholeCharacters(const QString& text)
{
    QString whole;
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c = text[k];
        if (c.isHighSurrogate() && k + 1 < text.size() && text[k + 1].isLowSurrogate()) {
            whole += c;
            whole += text[++k];
        } else {
            whole += c.isSurrogate() ? QChar(QChar::ReplacementCharacter) : c;
        }
    }
    return whole;
}

Shown WithWholeCharacters(Shown shown)
{
    for (QStringList* list : {&shown.patterns, &shown.rpPatterns, &shown.use, &shown.kwds})
        for (QString& entry : *list)
            entry = WithWholeCharacters(entry);
    shown.excep = WithWholeCharacters(shown.excep);
    shown.rkeys = WithWholeCharacters(shown.rkeys);
    return shown;
}

// What the window shows after one run, its Data box holding `data` as a
// paste leaves it.
Shown WindowShows(const QString& data, const QString& keyLength)
{
    Window window;
    window.show();
    const auto box = [&window](const char* name) { return window.findChild<LineBox*>(QString::fromLatin1(name)); };
    box("Data")->setText(ToQString(Engine::OneLine(data.toStdU16String())));
    box("KWL")->setText(keyLength);
    window.Run();
    return ShownIn(window);
}

// The sections of the text output, in their order; a list ends at an empty
// line (no entry is empty), a text is the one line after its caption. What
// does not read so is described in `problem`.
Shown ReadText(const QByteArray& out, QString& problem)
{
    QStringList lines = QString::fromUtf8(out).split(u'\n');
    if (lines.isEmpty() || !lines.last().isEmpty())
        problem = QStringLiteral("the text output does not end in a line break");
    else
        lines.removeLast();
    qsizetype at = 0;
    const auto caption = [&](const char* expected) {
        if (at > 0) {
            if (at >= lines.size() || !lines[at].isEmpty())
                problem = QStringLiteral("no empty line before \"%1\"").arg(QLatin1String(expected));
            ++at;
        }
        if (at >= lines.size() || lines[at] != QLatin1String(expected))
            problem = QStringLiteral("\"%1\" expected at line %2").arg(QLatin1String(expected)).arg(at + 1);
        ++at;
    };
    const auto list = [&] {
        QStringList entries;
        while (at < lines.size() && !lines[at].isEmpty())
            entries << lines[at++];
        return entries;
    };
    const auto text = [&] {
        if (at >= lines.size()) {
            problem = QStringLiteral("a text is missing at the end");
            return QString();
        }
        return lines[at++];
    };
    Shown shown;
    caption("Patterns:");
    shown.patterns = list();
    caption("Repeating patterns:");
    shown.rpPatterns = list();
    caption("Usefull patterns:");
    shown.use = list();
    caption("Exceptions:");
    shown.excep = text();
    caption("Return keys:");
    shown.rkeys = text();
    caption("Correct keyword list -->");
    shown.kwds = list();
    if (at < lines.size())
        problem = QStringLiteral("%1 lines after the last list").arg(lines.size() - at);
    return shown;
}

Shown ReadJson(const QByteArray& out, QString& problem)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(out, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        problem = QStringLiteral("not a JSON object: ") + error.errorString();
    const QJsonObject object = document.object();
    const QStringList keys{"exceptions", "keywordList", "patterns", "repeatingPatterns", "returnKeys", "usefulPatterns"};
    if (object.keys() != keys)
        problem = QStringLiteral("the object's members are ") + object.keys().join(u',');
    const auto list = [&](const char* key) {
        QStringList entries;
        for (const QJsonValue& value : object.value(QLatin1String(key)).toArray())
            entries << value.toString();
        return entries;
    };
    Shown shown;
    shown.patterns = list("patterns");
    shown.rpPatterns = list("repeatingPatterns");
    shown.use = list("usefulPatterns");
    shown.kwds = list("keywordList");
    shown.excep = object.value(QLatin1String("exceptions")).toString();
    shown.rkeys = object.value(QLatin1String("returnKeys")).toString();
    return shown;
}

}  // namespace

class CommandWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ApplyWindowLook(); }
    void sameAsTheWindow_data();
    void sameAsTheWindow();
};

void CommandWindowTest::sameAsTheWindow_data()
{
    QTest::addColumn<QByteArray>("input");  // the data file's bytes, UTF-8
    QTest::addColumn<QString>("keyLength");
    QTest::addColumn<QByteArray>("warnings");  // on standard error

    const auto row = [](const char* name, const QByteArray& input, const QString& keyLength,
                        const QByteArray& warnings = {}) { QTest::newRow(name) << input << keyLength << warnings; };
    const QByteArray noData = "quorrel: warning: standard input holds no data, so the lists stay empty\n";
    const auto cutsNoCode = [](const QString& keyLength) {
        return "quorrel: warning: the key length '" + keyLength.toUtf8() +
               "' is 0.5 or less, so it cuts no code and the lists stay empty\n";
    };

    // The example runs every suite shares, as a data file and a -k. Left out:
    // key texts with no number, which the command refuses, and data holding
    // halves of characters, which no UTF-8 file can.
    const QSet<QString> refusedKeys = {QStringLiteral("key-empty"), QStringLiteral("key-abc")};
    const QSet<QString> noDataNames = {QStringLiteral("empty-data"), QStringLiteral("spaces-only")};
    const QSet<QString> cutsNoCodeNames = {QStringLiteral("key-0.5"), QStringLiteral("key-0"),
                                          QStringLiteral("key-negative"), QStringLiteral("key-negative-half")};
    for (const Testing::ExampleInput& example : Testing::AllExampleInputs()) {
        const QString name = QString::fromLatin1(example.name);
        const QString data = ToQString(example.data);
        const QString keyLength = ToQString(example.key);
        if (refusedKeys.contains(name) || QString::fromUtf8(data.toUtf8()) != data)
            continue;
        const QByteArray warnings =
            noDataNames.contains(name) ? noData : cutsNoCodeNames.contains(name) ? cutsNoCode(keyLength) : QByteArray();
        row(example.name, data.toUtf8(), keyLength, warnings);
    }
    // What only the command and the window share: a file's line breaks, and
    // characters beyond one byte.
    row("line breaks and tabs", "ab ab\r\nba\tba\rba\n", QStringLiteral("2"));
    row("key length read as typed", "ab ab ba ba ba", QStringLiteral(" 2abc"));
    row("key length of a half", "ab ab ba ba ba", QStringLiteral("0.5"), cutsNoCode(QStringLiteral("0.5")));
    row("key length of zero", "ab ab ba ba ba", QStringLiteral("0"), cutsNoCode(QStringLiteral("0")));
    row("negative key length", "ab ab ba ba ba", QStringLiteral("-3"), cutsNoCode(QStringLiteral("-3")));
    row("accents and signs", "\xC3\xA9\xE2\x82\xAC \xC3\xA9\xE2\x82\xAC x\xC3\xA9", QStringLiteral("2"));
    row("cut between the halves of a character", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80", QStringLiteral("1"));
    row("quotes, backslashes and controls", "\"\\\x01\"\\\x01", QStringLiteral("3"));
}

void CommandWindowTest::sameAsTheWindow()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, keyLength);
    QFETCH(QByteArray, warnings);
    const Shown window = WindowShows(QString::fromUtf8(input), keyLength);

    const QStringList arguments{QStringLiteral("-k"), keyLength, QStringLiteral("--patterns")};
    const Testing::Finished text = Testing::RunQuorrel(arguments, input);
    QCOMPARE(text.err, warnings);
    QCOMPARE(text.status, 0);
    QString problem;
    const Shown fromText = ReadText(text.out, problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    CompareShown(fromText, WithWholeCharacters(window), Marks::Ignored);

    const Testing::Finished json = Testing::RunQuorrel(arguments + QStringList{QStringLiteral("--json")}, input);
    QCOMPARE(json.err, warnings);
    QCOMPARE(json.status, 0);
    QCOMPARE(Testing::JqComplaint(json.out), QByteArray());
    const Shown fromJson = ReadJson(json.out, problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    CompareShown(fromJson, WithWholeCharacters(window), Marks::Ignored);
}

QTEST_MAIN(CommandWindowTest)
#include "CommandWindowTest.moc"
