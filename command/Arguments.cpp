/*
 * Turns a command line into an Invocation and supplies the help and version texts. ReadArguments
 * lets QCommandLineParser split the arguments, then checks them in a fixed order: parse errors,
 * help, version, the number of files, and whether a key length is given, given once and begins
 * with a number. The first check that fails sets the refusal and returns. TypedOption and
 * BeginsWithNumber serve those messages and checks. The key length is kept as typed and read as a
 * number later, by the engine.
 */
#include "command/Arguments.h"

#include "datainput/Input.h"
#include "datainput/Messages.h"

#include "engine/DigitGrouping.h"
#include "engine/Engine.h"

#include <QCommandLineParser>

namespace Command {

namespace {

// ReadArguments uses these constants both to declare the options and to look them up, so a long
// name changed here changes in both places.
const QString KeyLength = QStringLiteral("key-length");
const QString Json = QStringLiteral("json");
const QString Patterns = QStringLiteral("patterns");
const QString Help = QStringLiteral("help");
const QString Version = QStringLiteral("version");

// The option the parser calls `name` as the user typed it: "--name" for a
// long one, "-n" for a letter, with the word it stood in when letters were
// joined ("'-x' in '-xk2'").
QString TypedOption(const QStringList& arguments, const QString& name)
{
    const QString longForm = QStringLiteral("--") + name;
    const QString shortForm = QStringLiteral("-") + name;
    // The program name is skipped, and a lone "--" ends the search because every word after it is
    // positional.
    for (const QString& argument : arguments.mid(1)) {
        if (argument == QStringLiteral("--"))
            break;
        if (argument == longForm || argument.startsWith(longForm + u'='))
            return longForm;
        if (argument == shortForm)
            return shortForm;
        // Only a one-letter name can hide inside joined letters such as "-xk2"; long names and
        // plain words are passed over.
        if (name.size() != 1 || !argument.startsWith(u'-') || argument.startsWith(QStringLiteral("--")))
            continue;
        // Joined letters end with the key length's: its value follows.
        const qsizetype key = argument.indexOf(u'k', 1);
        // For "-xk2" the first k stands at index 2, so mid(1, 2) gives "xk", which contains x, and
        // "-x' in '-xk2" comes back; the caller's "unknown option '%1'" supplies the outer quotes.
        if (QStringView(argument).mid(1, key < 0 ? -1 : key).contains(name))
            return QStringLiteral("%1' in '%2").arg(shortForm, argument);
    }
    // Falls back to the long form when no argument matched.
    return longForm;
}

// Whether the key length's text begins with a number as Engine::ReadKeyLength
// reads it (blanks skipped wherever they stand, one sign, then digits with at
// most one decimal point): a digit comes before the first character that
// ends the reading.
bool BeginsWithNumber(const QString& text)
{
    // Examples: "-3", " 0" and ". 5" begin with a number; "", "abc", "+-3" and "-." do not, the
    // last because the text ends before any digit.
    bool signSeen = false, pointSeen = false;
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n')
            continue;
        // Only ASCII digits count, because QChar::isDigit alone also accepts the digits of other
        // scripts.
        if (c.isDigit() && c.unicode() < 128)
            return true;
        // A sign is taken once and only before the point, so "+.5" passes and ".+5" does not.
        if ((c == u'+' || c == u'-') && !signSeen && !pointSeen)
            signSeen = true;
        else if (c == u'.' && !pointSeen)
            pointSeen = true;
        else
            return false;
    }
    return false;
}

// Wraps a UTF-8 message as the refusal text.
QString Refusal(const std::string& reason)
{
    return QString::fromStdString(reason);
}

}  // namespace

Invocation ReadArguments(const QStringList& arguments)
{
    QCommandLineParser parser;
    // A single-dash word is read as joined short options, not as one long option, which is why
    // TypedOption must look for a letter inside such a word.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    // Only -k takes a value ("length" is its name in the parser's messages). The descriptions stay
    // empty because HelpText writes the help.
    parser.addOptions({
        {{QStringLiteral("k"), KeyLength}, QString(), QStringLiteral("length")},
        {Json, QString()},
        {Patterns, QString()},
        {{QStringLiteral("h"), Help}, QString()},
        {{QStringLiteral("v"), Version}, QString()},
    });

    Invocation invocation;
    // A parse error is checked before anything else, so an unknown option is refused even next to
    // --help. When Qt names unknown options, the first is reported as typed; any other error uses
    // the parser's own text.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        invocation.refusal = unknown.isEmpty()
                                 ? Refusal(Clause(parser.errorText().toStdString()))
                                 : QStringLiteral("unknown option '%1'").arg(TypedOption(arguments, unknown.first()));
        return invocation;
    }
    // Help is checked before version, and both before the files and the key length, so "quorrel
    // --help a b" prints help instead of refusing two files.
    if (parser.isSet(Help)) {
        invocation.action = Action::Help;
        return invocation;
    }
    if (parser.isSet(Version)) {
        invocation.action = Action::Version;
        return invocation;
    }
    // Two or more files are refused with all of them listed, e.g. "one data file at most, not 2:
    // 'a', 'b'".
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        invocation.refusal = QStringLiteral("one data file at most, not %1: '%2'")
                                 .arg(files.size())
                                 .arg(files.join(QStringLiteral("', '")));
        return invocation;
    }
    // values() holds one entry for each -k given, so "-k 2 -k 2" is refused even though the two
    // agree.
    const QStringList keyLengths = parser.values(KeyLength);
    if (keyLengths.isEmpty()) {
        invocation.refusal = QStringLiteral("no key length: give the width of one code with -k LENGTH");
        return invocation;
    }
    if (keyLengths.size() > 1) {
        invocation.refusal = Refusal("the key length is given more than once: " +
                                     Quoted(keyLengths.join(QStringLiteral("', '"))));
        return invocation;
    }
    // Only the start is checked: "0", "-3" and "6abc" all pass. A key length of 0.5 or less is
    // warned about later by Command, not refused here.
    if (!BeginsWithNumber(keyLengths.first())) {
        invocation.refusal = Refusal("the key length " + Quoted(keyLengths.first()) + " does not begin with a number");
        return invocation;
    }
    invocation.action = Action::Analyze;
    // With no file listed, the data comes from standard input; otherwise the one file's text is
    // passed on as typed.
    invocation.dataPath = files.isEmpty() ? StandardInput : files.first();
    // Kept as text, because Engine::ReadKeyLength reads it during the run.
    invocation.keyLength = keyLengths.first();
    invocation.format = parser.isSet(Json) ? Format::Json : Format::Text;
    invocation.candidates = parser.isSet(Patterns) ? Candidates::Write : Candidates::Leave;
    return invocation;
}

QString HelpText()
{
    // Each limit is printed through Engine::GroupDigits, and the four values fill %1 to %4 in a
    // single arg call, so the help shows the current constants.
    const auto grouped = [](std::uint64_t value) { return QString::fromStdString(Engine::GroupDigits(value)); };
    return QStringLiteral(
               "Usage: quorrel\n"
               "       quorrel -k LENGTH [--json] [--patterns] [FILE | -]\n"
               "       quorrel --help | --version\n"
               "\n"
               "Finds the repeated patterns in a string of fixed-width keyword codes.\n"
               "With no arguments, opens the window. With arguments, runs one analysis\n"
               "of the data in FILE (standard input when FILE is - or missing) and\n"
               "prints what the window would show, without a window. FILE may be any\n"
               "file that can be read to its end: a regular file, a named pipe, a\n"
               "device, a process's output; the command waits for it as long as it\n"
               "takes. The window opens regular files only (Ctrl+O or a drop onto\n"
               "Data) and refuses anything else at once.\n"
               "\n"
               "The data is UTF-8 text; line breaks and tabs count as spaces, and\n"
               "spaces are ignored. The analysis appends the end mark ! to data that\n"
               "does not already end in one. The end mark belongs to no code, but a\n"
               "pattern may mask it like any other character.\n"
               "\n"
               "Options:\n"
               "  -k, --key-length LENGTH  width of one code, read as the window's\n"
               "                           \"Key lenght:\" box reads it; 0.5 or less\n"
               "                           cuts no code (a warning, and no lists)\n"
               "      --json               one JSON object instead of text\n"
               "      --patterns           also print every candidate pattern\n"
               "                           (n(n+1)/2 of them for n codes)\n"
               "  -h, --help               print this help and exit\n"
               "  -v, --version            print the version and exit\n"
               "\n"
               "Sections, in this order (JSON keys in brackets):\n"
               "  Patterns:                 with --patterns: every run of whole codes\n"
               "                            (patterns)\n"
               "  Repeating patterns:       the runs that occur more than once, shortest\n"
               "                            first (repeatingPatterns)\n"
               "  Usefull patterns:         those that still mask something when the\n"
               "                            data is masked with them in that order\n"
               "                            (usefulPatterns)\n"
               "  Exceptions:               the data without its spaces, what the useful\n"
               "                            patterns cover masked by * (exceptions)\n"
               "  Return keys:              the useful patterns joined (returnKeys)\n"
               "  Correct keyword list -->  the return keys cut into codes, in the order\n"
               "                            of their first occurrence (keywordList)\n"
               "\n"
               "Limits: one run takes at most %1 characters without spaces,\n"
               "counted in UTF-16 units (a character beyond U+FFFF counts 2); lists at\n"
               "most %2 candidate patterns; and holds at most %3 bytes at\n"
               "its peak, estimated before it starts from what it keeps while it works\n"
               "(the characters, codes and repeating patterns) and what it writes (the\n"
               "useful patterns, return keys, keyword list and exceptions). At most %4\n"
               "bytes of input are read.\n"
               "\n"
               "Examples:\n"
               "  echo 'ab ab ba ba ba' | quorrel -k 2\n"
               "  quorrel --key-length 6 --json data.txt > results.json\n"
               "\n"
               "Without arguments quorrel opens its window. Its keys: Enter in Data\n"
               "or Key lenght runs; Alt+D and Alt+K move there; Ctrl+O opens a data\n"
               "file into Data; Ctrl+S saves the results as this command prints\n"
               "them; Menu or Shift+F10 opens the menu of a list or box; Ctrl+C\n"
               "copies; Ctrl+Q or Ctrl+W closes.\n"
               "\n"
               "Exit status: 0 when the results were printed (or the reader closed\n"
               "the output early), 1 when the analysis or writing failed (data beyond\n"
               "the limits, not enough memory), 2 when the command line or the data\n"
               "file is wrong (no key length or one without a number, an unknown\n"
               "option, an unreadable file, data not UTF-8). Warnings (a key length\n"
               "of 0.5 or less, no data) go to standard error with status 0.\n")
        .arg(grouped(Engine::MaxCharacters), grouped(Engine::MaxCandidates), grouped(Engine::MaxKeptBytes),
             grouped(MaxInputBytes));
}

QString VersionText()
{
    return QStringLiteral("Quorrel v2.0\n");
}

}  // namespace Command
