#include "Arguments.h"

#include "Input.h"

#include <QCommandLineParser>

namespace Command {

namespace {

const QString KeyLength = QStringLiteral("key-length");
const QString Json = QStringLiteral("json");
const QString Patterns = QStringLiteral("patterns");
const QString Help = QStringLiteral("help");
const QString Version = QStringLiteral("version");

}  // namespace

Invocation ReadArguments(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    parser.addOptions({
        {{QStringLiteral("k"), KeyLength}, QString(), QStringLiteral("length")},
        {Json, QString()},
        {Patterns, QString()},
        {{QStringLiteral("h"), Help}, QString()},
        {{QStringLiteral("v"), Version}, QString()},
    });

    Invocation invocation;
    if (!parser.parse(arguments)) {
        invocation.refusal = parser.errorText();
        return invocation;
    }
    if (parser.isSet(Help)) {
        invocation.action = Action::Help;
        return invocation;
    }
    if (parser.isSet(Version)) {
        invocation.action = Action::Version;
        return invocation;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        invocation.refusal = QStringLiteral("one data file at most, not %1").arg(files.size());
        return invocation;
    }
    if (!parser.isSet(KeyLength)) {
        invocation.refusal = QStringLiteral("no key length: give the width of one code with -k LENGTH");
        return invocation;
    }
    invocation.action = Action::Analyze;
    invocation.dataPath = files.isEmpty() ? StandardInput : files.first();
    // The last one given counts, as when the box is typed over.
    invocation.keyLength = parser.values(KeyLength).constLast();
    invocation.format = parser.isSet(Json) ? Format::Json : Format::Text;
    invocation.candidates = parser.isSet(Patterns) ? Candidates::Write : Candidates::Leave;
    return invocation;
}

QString HelpText()
{
    return QStringLiteral(
        "Usage: quorrel\n"
        "       quorrel -k LENGTH [--json] [--patterns] [FILE | -]\n"
        "       quorrel --help | --version\n"
        "\n"
        "Finds the repeated patterns in a string of fixed-width keyword codes.\n"
        "With no arguments, opens the window. With arguments, runs one analysis\n"
        "of the data in FILE (standard input when FILE is - or missing) and\n"
        "prints what the window would show, without a window.\n"
        "\n"
        "The data is UTF-8 text; line breaks and tabs count as spaces, and\n"
        "spaces are ignored.\n"
        "\n"
        "Options:\n"
        "  -k, --key-length LENGTH  width of one code, read as the window's\n"
        "                           \"Key lenght:\" box reads it\n"
        "      --json               one JSON object instead of text\n"
        "      --patterns           also print every candidate pattern\n"
        "                           (n(n+1)/2 of them for n codes)\n"
        "  -h, --help               print this help and exit\n"
        "  -v, --version            print the version and exit\n"
        "\n"
        "Exit status: 0 when the results were printed (or the reader closed\n"
        "the output early), 1 when the analysis or writing failed (data too\n"
        "large, not enough memory), 2 when the command line or the data file\n"
        "is wrong (no key length, unreadable file, data not UTF-8).\n");
}

QString VersionText()
{
    return QStringLiteral("Quorrel v2.0\n");
}

}  // namespace Command
