// What each command line asks for.
#include "command/Arguments.h"
#include "datainput/Input.h"

#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <initializer_list>

using Command::Action;
using Command::Candidates;
using Command::Format;

namespace {

// One case of the table: a name for the trace, the arguments, and the action expected. The
// defaults let rows such as help or version leave out the fields that are never compared for their
// action.
struct Line {
    const char* name;
    std::initializer_list<const char*> arguments;  // after the program name
    Action action;
    // "-" marks standard input, as the rows with no file or a dash expect. The path is compared
    // only when the action is Analyze.
    const char* dataPath = "";
    // The key length is kept as typed, so " 6abc", "-3" and "0" pass through unchanged. How it
    // reads as a number is left to the second test.
    const char* keyLength = "";
    Format format = Format::Text;
    // Write is expected only where --patterns appears. It is independent of the format, so
    // --patterns with --json gives Json plus Write.
    Candidates candidates = Candidates::Leave;
    // The exact message expected on Refuse. For every other action the invocation's refusal must
    // be empty instead.
    const char* refusal = "";
};

// The rows pin down several rules. Option and file may come in any order, and a missing file means
// "-". After "--" an argument is a file even if it looks like an option. Help wins over a key
// length and two files. A second key length is refused even when both values are equal, as "-k2"
// and "--key-length=2" show.
const Line Lines[] = {
    {"file", {"--key-length", "6", "data.txt"}, Action::Analyze, "data.txt", "6"},
    {"short option", {"-k", "6", "data.txt"}, Action::Analyze, "data.txt", "6"},
    {"value joined to the short option", {"-k6", "data.txt"}, Action::Analyze, "data.txt", "6"},
    {"value joined with =", {"--key-length=2.5", "data.txt"}, Action::Analyze, "data.txt", "2.5"},
    {"no file: standard input", {"-k", "6"}, Action::Analyze, "-", "6"},
    {"dash: standard input", {"-k", "6", "-"}, Action::Analyze, "-", "6"},
    {"file before the option", {"data.txt", "-k", "6"}, Action::Analyze, "data.txt", "6"},
    {"key text as typed", {"-k", " 6abc"}, Action::Analyze, "-", " 6abc"},
    {"negative key text", {"-k", "-3"}, Action::Analyze, "-", "-3"},
    {"zero key text", {"-k", "0"}, Action::Analyze, "-", "0"},
    {"point and digit", {"-k", " .5"}, Action::Analyze, "-", " .5"},
    {"sign after blanks", {"-k", " + 7"}, Action::Analyze, "-", " + 7"},
    {"json", {"-k", "6", "--json", "d"}, Action::Analyze, "d", "6", Format::Json},
    {"patterns", {"-k", "6", "--patterns", "d"}, Action::Analyze, "d", "6", Format::Text, Candidates::Write},
    {"json and patterns", {"--patterns", "--json", "-k", "1"}, Action::Analyze, "-", "1", Format::Json,
     Candidates::Write},
    {"file named like an option after --", {"-k", "1", "--", "--json"}, Action::Analyze, "--json", "1"},
    {"help", {"--help"}, Action::Help},
    {"short help", {"-h"}, Action::Help},
    {"help wins", {"-k", "6", "--help", "a", "b"}, Action::Help},
    {"version", {"--version"}, Action::Version},
    {"short version", {"-v"}, Action::Version},
    {"no key length", {"data.txt"}, Action::Refuse, "", "", Format::Text, Candidates::Leave,
     "no key length: give the width of one code with -k LENGTH"},
    {"only json", {"--json"}, Action::Refuse, "", "", Format::Text, Candidates::Leave,
     "no key length: give the width of one code with -k LENGTH"},
    {"key length without value", {"-k"}, Action::Refuse, "", "", Format::Text, Candidates::Leave,
     "missing value after '-k'"},
    {"long key length without value", {"--key-length"}, Action::Refuse, "", "", Format::Text, Candidates::Leave,
     "missing value after '--key-length'"},
    {"unknown option", {"-k", "6", "--color"}, Action::Refuse, "", "", Format::Text, Candidates::Leave,
     "unknown option '--color'"},
    {"unknown option with a value", {"--frobnicate=1", "-k", "6"}, Action::Refuse, "", "", Format::Text,
     Candidates::Leave, "unknown option '--frobnicate'"},
    {"unknown letter", {"-x", "-k", "6"}, Action::Refuse, "", "", Format::Text, Candidates::Leave,
     "unknown option '-x'"},
    {"unknown letter joined to others", {"-xk6"}, Action::Refuse, "", "", Format::Text, Candidates::Leave,
     "unknown option '-x' in '-xk6'"},
    {"letter in a key length's value is not named", {"-kx", "-x"}, Action::Refuse, "", "", Format::Text,
     Candidates::Leave, "unknown option '-x'"},
    {"two files", {"-k", "6", "a", "b"}, Action::Refuse, "", "", Format::Text, Candidates::Leave,
     "one data file at most, not 2: 'a', 'b'"},
    {"empty key text", {"-k", ""}, Action::Refuse, "", "", Format::Text, Candidates::Leave,
     "the key length '' does not begin with a number"},
    {"letters only", {"-k", "abc"}, Action::Refuse, "", "", Format::Text, Candidates::Leave,
     "the key length 'abc' does not begin with a number"},
    {"letters before digits", {"-k", "x6"}, Action::Refuse, "", "", Format::Text, Candidates::Leave,
     "the key length 'x6' does not begin with a number"},
    {"blanks, sign and point only", {"-k", " -. "}, Action::Refuse, "", "", Format::Text, Candidates::Leave,
     "the key length ' -. ' does not begin with a number"},
    {"two signs", {"-k", "--3"}, Action::Refuse, "", "", Format::Text, Candidates::Leave,
     "the key length '--3' does not begin with a number"},
    {"key length twice", {"-k", "2", "-k", "6"}, Action::Refuse, "", "", Format::Text, Candidates::Leave,
     "the key length is given more than once: '2', '6'"},
    {"key length twice, both forms", {"-k2", "--key-length=2"}, Action::Refuse, "", "", Format::Text,
     Candidates::Leave, "the key length is given more than once: '2', '2'"},
};

TEST(Arguments, WhatEachLineAsks)
{
    for (const Line& line : Lines) {
        SCOPED_TRACE(line.name);
        // ReadArguments takes the whole list with the program name first. The rows leave that name
        // out, so it is put in front here.
        QStringList arguments{QStringLiteral("quorrel")};
        for (const char* argument : line.arguments)
            arguments << QString::fromUtf8(argument);
        const Command::Invocation invocation = Command::ReadArguments(arguments);
        EXPECT_EQ(invocation.action, line.action);
        // Only an Analyze row states a path, key, format and candidates. Rows for the other
        // actions keep the defaults, which say nothing about the invocation.
        if (line.action == Action::Analyze) {
            EXPECT_EQ(invocation.dataPath.toStdString(), line.dataPath);
            EXPECT_EQ(invocation.keyLength.toStdString(), line.keyLength);
            EXPECT_EQ(invocation.format, line.format);
            EXPECT_EQ(invocation.candidates, line.candidates);
        }
        // Refusal is checked both ways: the exact text when refused, and empty otherwise. On
        // failure, the streamed message shows an unexpected refusal.
        if (line.action == Action::Refuse)
            EXPECT_EQ(invocation.refusal.toStdString(), line.refusal);
        else
            EXPECT_TRUE(invocation.refusal.isEmpty()) << invocation.refusal.toStdString();
    }
}

// A key length is refused for want of a number exactly when the window
// reads no number from it: every text that is accepted and reads as 0 holds
// a zero.
TEST(Arguments, RefusedKeyLengthsReadAsZero)
{
    // The texts mix ones the table refuses, such as "abc" and "--3", with ones it accepts, such as
    // "0". Either way, each text tests how the command line and the window's reading agree.
    for (const char* text : {"", "abc", "x6", " -. ", "--3", ".", "+", " \t\n", "e5", "0", "-0", " 0.0", "00"}) {
        SCOPED_TRACE(text);
        const Command::Invocation invocation =
            Command::ReadArguments({QStringLiteral("quorrel"), QStringLiteral("-k"), QString::fromUtf8(text)});
        // The decision comes only from the action, so one text is put through both readers.
        const bool refused = invocation.action == Action::Refuse;
        // The window's reader gets the same text as UTF-16. Its result shows whether a refusal by
        // the command line matches a text that reads as no number.
        const double read = Engine::ReadKeyLength(QString::fromUtf8(text).toStdU16String());
        // A refused text must read as exactly 0.0. An accepted one must contain the digit 0, so if
        // it reads as zero, that zero was typed.
        if (refused)
            EXPECT_EQ(read, 0.0);
        else
            EXPECT_NE(QString::fromUtf8(text).indexOf(u'0'), -1) << "read as " << read;
    }
}

}  // namespace
