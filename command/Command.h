#pragma once

// The program without its window: one analysis from the command line, its
// results on standard output.

#include "report/Output.h"
#include "report/Report.h"

#include <QStringList>

#include <string_view>

namespace Command {

using Report::Candidates;
using Report::Format;
using Report::Output;

// Exit statuses of Main.
enum ExitStatus : int {
    Done = 0,      // results written, or the reader closed the output early
    Failed = 1,    // the analysis or the writing failed, or the data passed a bound
    Misused = 2,   // the command line or the data file is wrong
};

// Runs Engine::Analyze once on plain controls holding `data` and
// `keyLength` (the texts the Data and KWL boxes would hold) and writes the
// results to `out` with Report::WriteResults; the output is not flushed.
// Throws Engine::TooLarge (or a refusal derived from it) before anything is
// written when the data is beyond the engine's bounds, std::bad_alloc, and
// what Output throws.
void Run(std::u16string_view data, std::u16string_view keyLength, Format format, Candidates candidates,
         Output& out);

// The whole command: reads `arguments` (program name first, see
// ReadArguments), then the data, runs it and writes the results to standard
// output, help and version too. Every failure is one line on standard error,
// "quorrel: <reason>", and its exit status; nothing else is written
// anywhere. Data that holds nothing but blanks, and a key length of 0.5 or
// less, are analysed all the same, after one line each on standard error,
// "quorrel: warning: <what>". Ignores SIGPIPE for the rest of the process,
// so that a closed output ends the command quietly with Done. Needs a
// QCoreApplication only for what Qt needs one for (here: nothing); never
// throws.
int Main(const QStringList& arguments);

}  // namespace Command
