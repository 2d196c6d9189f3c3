#pragma once

#include "report/Report.h"

#include <QString>
#include <QStringList>

namespace Command {

using Report::Candidates;
using Report::Format;

enum class Action { Analyze, Help, Version, Refuse };

// What one command line asks for.
struct Invocation {
    Action action = Action::Refuse;
    QString dataPath;   // Analyze: a file, or StandardInput
    QString keyLength;  // Analyze: the option's text, as typed
    Format format = Format::Text;
    Candidates candidates = Candidates::Leave;
    QString refusal;    // Refuse: one line saying what is wrong
};

// Reads a command line (program name first) with QCommandLineParser:
//   [-k|--key-length LENGTH] [--json] [--patterns] [FILE | -]
//   -h|--help, -v|--version
// No file, or "-", means standard input. Help and version win over anything
// else given. A refusal is a missing key length, one given more than once or
// one whose text does not begin with a number as the window reads it (so that
// "abc" and "" are mistakes, while "0" and "-3" are numbers, warned about
// later), an unknown option, an option without its value or more than one
// file; its line names the text as typed ("unknown option '--colour'").
// Never throws but std::bad_alloc.
Invocation ReadArguments(const QStringList& arguments);

// The text --help prints, ending in a line break.
QString HelpText();

// The text --version prints, ending in a line break.
QString VersionText();

}  // namespace Command
