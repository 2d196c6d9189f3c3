// The built program as a shell meets it: each route to the data, help and
// version, every refusal and warning with its one line and exit status, input
// that passes the bounds, and a reader that closes the pipe early.

#include "Program.h"

#include "engine/Engine.h"

#include "datainput/Input.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>

namespace {

const QByteArray Data = "ab ab ba ba ba";
const QByteArray Results =
    "Repeating patterns:\nba\nab\nbaba\n\n"
    "Usefull patterns:\nba\n\n"
    "Exceptions:\na**b******!\n\n"
    "Return keys:\nba\n\n"
    "Correct keyword list -->\nba\n";

// What a run that cuts no code prints: no lists, the exceptions as the data
// without its spaces, with its end mark.
QByteArray NothingCut(const QByteArray& exceptions)
{
    return "Repeating patterns:\n\n"
           "Usefull patterns:\n\n"
           "Exceptions:\n" +
           exceptions +
           "\n\n"
           "Return keys:\n\n\n"
           "Correct keyword list -->\n";
}

QString Grouped(std::uint64_t value)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(static_cast<qulonglong>(value));
}

// An engine refusal, a sentence, as a line of the command.
QString AsLine(QString sentence)
{
    if (sentence.endsWith(u'.'))
        sentence.chop(1);
    sentence[0] = sentence[0].toLower();
    return QStringLiteral("quorrel: ") + sentence;
}

const QByteArray ZeroCutsNothing =
    "quorrel: warning: the key length '0' is 0.5 or less, so it cuts no code and the lists stay empty\n";

}  // namespace

class CommandProcessTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void routesToTheData_data();
    void routesToTheData();
    void helpAndVersion_data();
    void helpAndVersion();
    void helpSaysTheLimits();
    void refusals_data();
    void refusals();
    void warnings_data();
    void warnings();
    void endlessInputIsRefused_data();
    void endlessInputIsRefused();
    void charactersAtTheBound();
    void outOfMemory();
    void closedPipeEndsQuietly();

private:
    // A file in the test's folder holding `bytes`; its path.
    QString File(const QString& name, const QByteArray& bytes);
    QTemporaryDir folder_;
};

void CommandProcessTest::initTestCase()
{
    QVERIFY(folder_.isValid());
}

QString CommandProcessTest::File(const QString& name, const QByteArray& bytes)
{
    const QString path = folder_.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void CommandProcessTest::routesToTheData_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    const QString plain = File(QStringLiteral("plain.txt"), Data);
    QTest::newRow("standard input, no file") << QStringList{"-k", "2"} << Data;
    QTest::newRow("standard input as -") << QStringList{"-k", "2", "-"} << Data;
    QTest::newRow("file") << QStringList{"-k", "2", plain} << QByteArray();
    QTest::newRow("file first") << QStringList{plain, "--key-length", "2"} << QByteArray();
    QTest::newRow("file beats standard input") << QStringList{"-k", "2", plain} << QByteArray("xx yy");
    QTest::newRow("byte order mark")
        << QStringList{"-k", "2", File(QStringLiteral("bom.txt"), "\xEF\xBB\xBF" + Data)} << QByteArray();
    QTest::newRow("Windows line ends")
        << QStringList{"-k", "2", File(QStringLiteral("crlf.txt"), "ab ab\r\nba ba\r\nba\r\n")} << QByteArray();
    QTest::newRow("tabs and a last line break") << QStringList{"-k", "2"} << QByteArray("ab\tab\tba ba ba\n");
}

void CommandProcessTest::routesToTheData()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    const Testing::Finished run = Testing::RunQuorrel(arguments, input);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.out, Results);
    QCOMPARE(run.status, 0);
}

void CommandProcessTest::helpAndVersion_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("--help") << QStringList{"--help"} << "Usage: quorrel";
    QTest::newRow("-h, with other arguments") << QStringList{"-k", "2", "-h", "a", "b"} << "Usage: quorrel";
    QTest::newRow("--version") << QStringList{"--version"} << "Quorrel v2.0";
    QTest::newRow("-v") << QStringList{"-v"} << "Quorrel v2.0";
}

void CommandProcessTest::helpAndVersion()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, firstLine);
    const Testing::Finished run = Testing::RunQuorrel(arguments);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    QVERIFY(run.out.endsWith('\n'));
    QCOMPARE(QString::fromUtf8(run.out).section(u'\n', 0, 0), firstLine);
}

void CommandProcessTest::helpSaysTheLimits()
{
    const Testing::Finished run = Testing::RunQuorrel({QStringLiteral("--help")});
    const QString help = QString::fromUtf8(run.out);
    const QString figures[] = {Grouped(Engine::MaxCharacters), Grouped(Engine::MaxCandidates),
                               Grouped(Engine::MaxKeptBytes), Grouped(Command::MaxInputBytes)};
    for (const QString& figure : figures)
        QVERIFY2(help.contains(figure), qPrintable(figure));
    const char* parts[] = {"UTF-16 units", "end mark !", "Patterns:", "Repeating patterns:", "Usefull patterns:",
                           "Exceptions:", "Return keys:", "Correct keyword list -->", "0.5 or less",
                           "Alt+D", "Alt+K", "Ctrl+O", "Ctrl+S", "Shift+F10",
                           "Examples:\n  echo 'ab ab ba ba ba' | quorrel -k 2\n  quorrel --key-length 6 --json"};
    for (const char* part : parts)
        QVERIFY2(help.contains(QString::fromUtf8(part)), part);
    // Help reads on an 80-column terminal.
    for (const QString& line : help.split(u'\n'))
        QVERIFY2(line.size() <= 79, qPrintable(line));
}

void CommandProcessTest::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");  // the whole line, a pattern

    const auto exact = [](const QString& line) { return QRegularExpression::escape(line); };
    const QString missing = folder_.filePath(QStringLiteral("missing.txt"));
    // The fewest codes of one letter that give more candidates than a run lists.
    std::uint64_t codes = 1;
    while (codes * (codes + 1) / 2 <= Engine::MaxCandidates)
        ++codes;
    const QByteArray tooMany(static_cast<qsizetype>(codes), 'a');
    const QString tooLarge =
        QString::fromUtf8(Engine::TooLarge(codes, codes * (codes + 1) / 2, Engine::MaxCandidates).what());

    QTest::newRow("invalid UTF-8 on standard input")
        << QStringList{"-k", "2"} << QByteArray("ab \xFF ba") << 2
        << exact("quorrel: standard input is not UTF-8: invalid byte at offset 3");
    QTest::newRow("Latin-1 file")
        << QStringList{"-k", "2", File(QStringLiteral("latin1.txt"), "caf\xE9 caf\xE9")} << QByteArray() << 2
        << exact("quorrel: '" + folder_.filePath(QStringLiteral("latin1.txt")) +
                 "' is not UTF-8: invalid byte at offset 3");
    QTest::newRow("encoded surrogate")
        << QStringList{"-k", "1"} << QByteArray("a\xED\xA0\x80") << 2
        << exact("quorrel: standard input is not UTF-8: invalid byte at offset 1");
    QTest::newRow("missing file") << QStringList{"-k", "2", missing} << QByteArray() << 2
                                  << exact("quorrel: cannot open '" + missing + "': No such file or directory");
    QTest::newRow("a folder") << QStringList{"-k", "2", folder_.path()} << QByteArray() << 2
                              << exact("quorrel: '" + folder_.path() + "' is a directory, not a data file");
    QTest::newRow("a folder on standard input")
        << QStringList{"/bin/bash", "-c", R"(exec "$0" -k 2 < "$1")", QUORREL_PROGRAM, folder_.path()} << QByteArray()
        << 2 << exact("quorrel: standard input is a directory, not a data file");
    QTest::newRow("no key length") << QStringList{File(QStringLiteral("data.txt"), Data)} << Data << 2
                                   << exact("quorrel: no key length: give the width of one code with -k LENGTH "
                                            "(see quorrel --help)");
    QTest::newRow("key length without its value") << QStringList{"-k"} << Data << 2
                                                  << exact("quorrel: missing value after '-k' (see quorrel --help)");
    QTest::newRow("unknown option") << QStringList{"-k", "2", "--colour"} << Data << 2
                                    << exact("quorrel: unknown option '--colour' (see quorrel --help)");
    QTest::newRow("unknown option, first of two")
        << QStringList{"--frobnicate", "-k", "2", "--colour"} << Data << 2
        << exact("quorrel: unknown option '--frobnicate' (see quorrel --help)");
    QTest::newRow("two files") << QStringList{"-k", "2", "a", "b"} << Data << 2
                               << exact("quorrel: one data file at most, not 2: 'a', 'b' (see quorrel --help)");
    QTest::newRow("key length of letters") << QStringList{"-k", "abc"} << Data << 2
                                           << exact("quorrel: the key length 'abc' does not begin with a number "
                                                    "(see quorrel --help)");
    QTest::newRow("empty key length") << QStringList{"-k", ""} << Data << 2
                                      << exact("quorrel: the key length '' does not begin with a number "
                                               "(see quorrel --help)");
    QTest::newRow("key length twice") << QStringList{"-k", "2", "-k", "3"} << Data << 2
                                      << exact("quorrel: the key length is given more than once: '2', '3' "
                                               "(see quorrel --help)");
    QTest::newRow("too large") << QStringList{"-k", "1", "--patterns"} << tooMany << 1 << exact(AsLine(tooLarge));
    QTest::newRow("too large, JSON") << QStringList{"-k", "1", "--json"} << tooMany << 1 << exact(AsLine(tooLarge));
}

// One line on standard error, nothing on standard output.
void CommandProcessTest::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QString, message);
    // A row may run the program through a shell: its arguments then start
    // with the shell.
    const Testing::Finished run = arguments.value(0) == QStringLiteral("/bin/bash")
                                      ? Testing::RunProgram(arguments.first(), arguments.mid(1), input)
                                      : Testing::RunQuorrel(arguments, input);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.endsWith('\n') && run.err.count('\n') == 1, run.err.constData());
    const QString line = QString::fromUtf8(run.err.chopped(1));
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(message)).match(line).hasMatch(),
             qPrintable(line));
}

void CommandProcessTest::warnings_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");

    const QByteArray half =
        "quorrel: warning: the key length '0.5' is 0.5 or less, so it cuts no code and the lists stay empty\n";
    const QByteArray noData = "quorrel: warning: standard input holds no data, so the lists stay empty\n";
    QTest::newRow("key length 0") << QStringList{"-k", "0"} << Data << NothingCut("ababbababa!") << ZeroCutsNothing;
    QTest::newRow("key length 0.5") << QStringList{"-k", "0.5"} << Data << NothingCut("ababbababa!") << half;
    QTest::newRow("negative key length")
        << QStringList{"-k", "-3"} << Data << NothingCut("ababbababa!")
        << QByteArray("quorrel: warning: the key length '-3' is 0.5 or less, so it cuts no code and the lists "
                      "stay empty\n");
    QTest::newRow("key length as typed, blanks kept")
        << QStringList{"--key-length= 0.25"} << Data << NothingCut("ababbababa!")
        << QByteArray("quorrel: warning: the key length ' 0.25' is 0.5 or less, so it cuts no code and the lists "
                      "stay empty\n");
    QTest::newRow("empty data") << QStringList{"-k", "2"} << QByteArray() << NothingCut("") << noData;
    QTest::newRow("blank lines") << QStringList{"-k", "2"} << QByteArray("\n \t\r\n") << NothingCut("!") << noData;
    QTest::newRow("empty file")
        << QStringList{"-k", "2", File(QStringLiteral("empty.txt"), QByteArray())} << QByteArray() << NothingCut("")
        << "quorrel: warning: '" + File(QStringLiteral("empty.txt"), QByteArray()).toUtf8() +
               "' holds no data, so the lists stay empty\n";
    QTest::newRow("empty data, key length 0")
        << QStringList{"-k", "0"} << QByteArray() << NothingCut("") << noData + ZeroCutsNothing;
    QTest::newRow("key length 0.51 cuts codes") << QStringList{"-k", "0.51"} << QByteArray("ab") << QByteArray()
                                                << QByteArray();
}

// A run that cuts no code still prints what the window shows, after one line
// on standard error for each reason; status 0, and the JSON parses.
void CommandProcessTest::warnings()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    const Testing::Finished text = Testing::RunQuorrel(arguments, input);
    QCOMPARE(text.err, err);
    QCOMPARE(text.status, 0);
    if (!out.isEmpty())
        QCOMPARE(text.out, out);
    const Testing::Finished json = Testing::RunQuorrel(arguments + QStringList{"--json", "--patterns"}, input);
    QCOMPARE(json.err, err);
    QCOMPARE(json.status, 0);
    QCOMPARE(Testing::JqComplaint(json.out), QByteArray());
}

void CommandProcessTest::endlessInputIsRefused_data()
{
    QTest::addColumn<QString>("line");  // a shell pipeline; "$0" is the program
    QTest::addColumn<QByteArray>("err");
    const QByteArray characters = "quorrel: the data was not analysed: standard input holds more than " +
                                  Grouped(Engine::MaxCharacters).toUtf8() +
                                  " characters without its spaces, and one run takes at most " +
                                  Grouped(Engine::MaxCharacters).toUtf8() + "\n";
    const QByteArray bytes = "quorrel: the data was not analysed: standard input holds more than " +
                             Grouped(Command::MaxInputBytes).toUtf8() + " bytes, and one run reads at most " +
                             Grouped(Command::MaxInputBytes).toUtf8() + "\n";
    QTest::newRow("endless codes") << R"(yes ab | "$0" -k 2)" << characters;
    QTest::newRow("endless blank lines") << R"(yes '' | "$0" -k 2)" << bytes;
    QTest::newRow("endless blank lines into JSON") << R"(yes '' | "$0" -k 2 --json --patterns)" << bytes;
    QTest::newRow("endless zeros from a file") << R"("$0" -k 2 /dev/zero)"
                                                 << QByteArray(characters).replace("standard input", "'/dev/zero'");
}

// Input without end is refused once it passes a bound, long before memory
// runs out; a time limit stops the test should it not be.
void CommandProcessTest::endlessInputIsRefused()
{
    QFETCH(QString, line);
    QFETCH(QByteArray, err);
    const Testing::Finished run = Testing::RunProgram(
        QStringLiteral("timeout"), {"30", "/bin/bash", "-c", line, QStringLiteral(QUORREL_PROGRAM)});
    QCOMPARE(run.err, err);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.status, 1);
}

// Exactly as many characters as one run takes are analysed; one more is
// refused while reading. The data ends in a typed end mark, so it holds
// exactly the bound however the engine counts the mark; a key length of 0
// cuts no code, so the run costs only the reading.
void CommandProcessTest::charactersAtTheBound()
{
    QByteArray data(static_cast<qsizetype>(Engine::MaxCharacters) - 1, 'a');
    data.append('!');
    // Blanks and line breaks among them do not count; the typed end mark must
    // stay last.
    const QByteArray input = "  " + data.left(10) + "\r\n\t" + data.mid(10);
    const Testing::Finished accepted = Testing::RunQuorrel({"-k", "0"}, input);
    QCOMPARE(accepted.err, ZeroCutsNothing);
    QCOMPARE(accepted.status, 0);
    QVERIFY(accepted.out == NothingCut(data));

    const Testing::Finished refused = Testing::RunQuorrel({"-k", "0"}, "a" + input);
    QCOMPARE(refused.out, QByteArray());
    QCOMPARE(refused.status, 1);
    QVERIFY2(refused.err.contains("more than " + Grouped(Engine::MaxCharacters).toUtf8() + " characters"),
             refused.err.constData());

    // Without a typed end mark the run adds one, which the user did not give:
    // the reader and the engine both take exactly the bound's letters.
    const QByteArray letters(static_cast<qsizetype>(Engine::MaxCharacters), 'a');
    const Testing::Finished unmarked = Testing::RunQuorrel({"-k", "0"}, letters);
    QCOMPARE(unmarked.err, ZeroCutsNothing);
    QCOMPARE(unmarked.status, 0);
    QVERIFY(unmarked.out == NothingCut(letters + "!"));
    const Testing::Finished oneMore = Testing::RunQuorrel({"-k", "0"}, letters + "a");
    QCOMPARE(oneMore.status, 1);
    QVERIFY2(oneMore.err.contains("more than " + Grouped(Engine::MaxCharacters).toUtf8() + " characters"),
             oneMore.err.constData());
}

// 3.9 million characters of codes 1000.5 long are within the bounds (3,897
// codes). The same 8,000 letters at every 20th start make those starts too
// alike to order by comparing, so some 160 MB are kept while the run lasts:
// the characters' suffix index above all; with 160 MB of address space the
// run fails for want of memory. Beyond those letters, codes that long never
// repeat in letters drawn at random, so a run that did finish would print
// little beyond the data itself.
void CommandProcessTest::outOfMemory()
{
    // AddressSanitizer reserves terabytes of address space for its shadow
    // memory when the program starts, which no address-space limit lets it do;
    // the plain build runs this test.
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address-space limit leaves AddressSanitizer no room");
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    QSKIP("the address-space limit leaves AddressSanitizer no room");
#endif
#endif
    QByteArray data(3'900'000, 'a');
    std::uint32_t state = 1;
    for (char& letter : data) {
        state = state * 1'103'515'245u + 12'345u;
        letter = static_cast<char>('a' + (state >> 16) % 8);
    }
    const QByteArray phrase = data.left(8'000);
    for (qsizetype at = 20'010; at + phrase.size() <= data.size(); at += 20'010)  // every 20th start of 1000.5
        data.replace(at, phrase.size(), phrase);
    const Testing::Finished run = Testing::RunProgram(
        QStringLiteral("/bin/bash"), {"-c", R"(ulimit -v 160000 && exec "$0" -k 1000.5)", QUORREL_PROGRAM}, data);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, QByteArray("quorrel: there was not enough memory to finish the analysis\n"));
    QCOMPARE(run.status, 1);
}

// 2,000 distinct codes: 2,001,000 candidates, gigabytes of text, of which
// the reader takes one byte and closes the pipe.
void CommandProcessTest::closedPipeEndsQuietly()
{
    QByteArray data;
    for (int a = 0; a < 40; ++a)
        for (int b = 0; b < 50; ++b)
            data.append(char('0' + a)).append(char('0' + b)).append(' ');
    const QString file = File(QStringLiteral("distinct.txt"), data);
    // The second argument repeats --patterns for text, or asks for JSON.
    for (const char* format : {"--patterns", "--json"}) {
        const Testing::Finished run = Testing::RunProgram(
            QStringLiteral("/bin/bash"),
            {"-c", R"(set -o pipefail; "$0" -k 2 --patterns "$1" "$2" | head -c 1 >/dev/null)", QUORREL_PROGRAM,
             file, QString::fromLatin1(format)});
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.status, 0);
    }
}

QTEST_GUILESS_MAIN(CommandProcessTest)
#include "CommandProcessTest.moc"
