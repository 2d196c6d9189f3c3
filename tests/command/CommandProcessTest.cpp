// The built program as a shell meets it: each route to the data, help and
// version, every refusal with its one line and exit status, and a reader
// that closes the pipe early.

#include "Program.h"

#include <Engine.h>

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

}  // namespace

class CommandProcessTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void routesToTheData_data();
    void routesToTheData();
    void helpAndVersion_data();
    void helpAndVersion();
    void refusals_data();
    void refusals();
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
        << exact("quorrel: " + folder_.filePath(QStringLiteral("latin1.txt")) +
                 " is not UTF-8: invalid byte at offset 3");
    QTest::newRow("encoded surrogate")
        << QStringList{"-k", "1"} << QByteArray("a\xED\xA0\x80") << 2
        << exact("quorrel: standard input is not UTF-8: invalid byte at offset 1");
    QTest::newRow("missing file") << QStringList{"-k", "2", missing} << QByteArray() << 2
                                  << exact("quorrel: cannot open " + missing + ": No such file or directory");
    QTest::newRow("a folder") << QStringList{"-k", "2", folder_.path()} << QByteArray() << 2
                              << exact("quorrel: cannot open " + folder_.path() + ": ") + ".+";
    QTest::newRow("no key length") << QStringList{File(QStringLiteral("data.txt"), Data)} << Data << 2
                                   << exact("quorrel: no key length: give the width of one code with -k LENGTH "
                                            "(see quorrel --help)");
    QTest::newRow("key length without its value") << QStringList{"-k"} << Data << 2
                                                  << exact("quorrel: Missing value after '-k' (see quorrel --help)");
    QTest::newRow("unknown option") << QStringList{"-k", "2", "--colour"} << Data << 2
                                    << exact("quorrel: Unknown option 'colour' (see quorrel --help)");
    QTest::newRow("two files") << QStringList{"-k", "2", "a", "b"} << Data << 2
                               << exact("quorrel: one data file at most, not 2 (see quorrel --help)");
    QTest::newRow("too large") << QStringList{"-k", "1", "--patterns"} << tooMany << 1
                               << exact("quorrel: " + tooLarge);
    QTest::newRow("too large, JSON") << QStringList{"-k", "1", "--json"} << tooMany << 1
                                     << exact("quorrel: " + tooLarge);
}

// One line on standard error, nothing on standard output.
void CommandProcessTest::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QString, message);
    const Testing::Finished run = Testing::RunQuorrel(arguments, input);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.endsWith('\n') && run.err.count('\n') == 1, run.err.constData());
    const QString line = QString::fromUtf8(run.err.chopped(1));
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(message)).match(line).hasMatch(),
             qPrintable(line));
}

// 3.9 million characters of codes 1000.5 long are within the bounds (3,897
// codes, some 160 MB kept while the run lasts: the characters' suffix index
// above all); with 160 MB of address space the run fails for want of memory.
// Codes that long never repeat in letters drawn at random, so a run that did
// finish would print little beyond the data itself.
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
