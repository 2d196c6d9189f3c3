#pragma once

#include "Report.h"

#include <QString>
#include <QStringList>

namespace Command {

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
// else given. A missing key length, an unknown option, an option without its
// value or more than one file is a refusal. Never throws but std::bad_alloc.
Invocation ReadArguments(const QStringList& arguments);

// The text --help prints, ending in a line break.
QString HelpText();

// The text --version prints, ending in a line break.
QString VersionText();

}  // namespace Command
