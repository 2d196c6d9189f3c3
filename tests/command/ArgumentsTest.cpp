// What each command line asks for.
#include <Arguments.h>
#include <Input.h>

#include <gtest/gtest.h>

#include <QStringList>

#include <initializer_list>

using Command::Action;
using Command::Candidates;
using Command::Format;

namespace {

struct Line {
    const char* name;
    std::initializer_list<const char*> arguments;  // after the program name
    Action action;
    const char* dataPath = "";
    const char* keyLength = "";
    Format format = Format::Text;
    Candidates candidates = Candidates::Leave;
    const char* refusal = "";  // a part of it
};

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
    {"empty key text", {"-k", ""}, Action::Analyze, "-", ""},
    {"last key length counts", {"-k", "2", "-k", "6"}, Action::Analyze, "-", "6"},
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
    {"no key length", {"data.txt"}, Action::Refuse, "", "", Format::Text, Candidates::Leave, "no key length"},
    {"only json", {"--json"}, Action::Refuse, "", "", Format::Text, Candidates::Leave, "no key length"},
    {"key length without value", {"-k"}, Action::Refuse, "", "", Format::Text, Candidates::Leave,
     "Missing value"},
    {"unknown option", {"-k", "6", "--color"}, Action::Refuse, "", "", Format::Text, Candidates::Leave,
     "Unknown option 'color'"},
    {"two files", {"-k", "6", "a", "b"}, Action::Refuse, "", "", Format::Text, Candidates::Leave,
     "one data file at most"},
};

TEST(Arguments, WhatEachLineAsks)
{
    for (const Line& line : Lines) {
        SCOPED_TRACE(line.name);
        QStringList arguments{QStringLiteral("quorrel")};
        for (const char* argument : line.arguments)
            arguments << QString::fromUtf8(argument);
        const Command::Invocation invocation = Command::ReadArguments(arguments);
        EXPECT_EQ(invocation.action, line.action);
        if (line.action == Action::Analyze) {
            EXPECT_EQ(invocation.dataPath.toStdString(), line.dataPath);
            EXPECT_EQ(invocation.keyLength.toStdString(), line.keyLength);
            EXPECT_EQ(invocation.format, line.format);
            EXPECT_EQ(invocation.candidates, line.candidates);
        }
        if (line.action == Action::Refuse)
            EXPECT_TRUE(invocation.refusal.contains(QString::fromUtf8(line.refusal)))
                << invocation.refusal.toStdString();
        else
            EXPECT_TRUE(invocation.refusal.isEmpty()) << invocation.refusal.toStdString();
    }
}

}  // namespace
