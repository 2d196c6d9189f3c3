/*
 * Runs the program without a window. Main reads the command line with ReadArguments and answers
 * help, version or a refusal at once; otherwise it reads the data, warns about runs that will give
 * empty lists, then analyses and prints. Run fills plain boxes and lists through Engine::Analyze
 * and hands them to Report::WriteResults. Main catches every failure and turns it into one line on
 * standard error and an exit status: Misused for command-line and input errors, Failed for the
 * rest.
 */
#include "command/Command.h"

#include "command/Arguments.h"
#include "datainput/Input.h"
#include "datainput/Messages.h"
#include "engine/PlainControls.h"

#include "engine/Engine.h"

#include <csignal>
#include <exception>
#include <new>
#include <string>
#include <unistd.h>

namespace Command {

namespace {

// One line on standard error, in one write so that it is not interleaved.
void Say(const std::string& what)
{
    const std::string line = "quorrel: " + what + "\n";
    std::size_t done = 0;
    while (done < line.size()) {
        // A partial write is continued from where it stopped. An error or a zero-byte write gives
        // up, since standard error is the only place left to report it.
        const ssize_t written = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
        if (written <= 0)
            return;  // nowhere left to say it
        done += static_cast<std::size_t>(written);
    }
}

void Warn(const std::string& what)
{
    Say("warning: " + what);
}

void WriteAll(const QString& text, Output& out)
{
    // toStdString yields UTF-8, and the flush puts help and version out before Main returns.
    out.Write(text.toStdString());
    out.Flush();
}

// What a run of this data and key length would leave unexplained: data with
// nothing to cut, a key length that cuts nothing. The window shows the same
// then: no lists, and the exceptions as the prepared data.
void WarnOfEmptyResults(const Invocation& invocation, std::u16string_view data)
{
    // Empty data and data of spaces only both count as no data. Both warnings can fire for one
    // run, and the run still goes ahead.
    if (data.find_first_not_of(u' ') == std::u16string_view::npos)
        Warn(DataName(invocation.dataPath) + " holds no data, so the lists stay empty");
    if (Engine::ReadKeyLength(invocation.keyLength.toStdU16String()) <= 0.5)
        Warn("the key length " + Quoted(invocation.keyLength) +
             " is 0.5 or less, so it cuts no code and the lists stay empty");
}

}  // namespace

void Run(std::u16string_view data, std::u16string_view keyLength, Format format, Candidates candidates,
         Output& out)
{
    Engine::PlainControls controls{std::u16string(data), std::u16string(keyLength)};
    Engine::Analyze(controls.controls());
    // The two boxes' texts are copied into locals that stay alive until WriteResults returns,
    // since Results is built from them.
    const std::u16string excep = controls.Excep.Text();
    const std::u16string rkeys = controls.RKeys.Text();
    const Report::Results results{controls.Patterns, controls.RpPatterns, controls.Use, controls.KWDS, excep, rkeys};
    Report::WriteResults(results, format, candidates, out);
}

int Main(const QStringList& arguments)
{
    // Ignoring SIGPIPE makes a write to a closed pipe fail with an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        Output out(STDOUT_FILENO);
        const Invocation invocation = ReadArguments(arguments);
        switch (invocation.action) {
        case Action::Refuse:
            Say(invocation.refusal.toStdString() + " (see quorrel --help)");
            return Misused;
        case Action::Help:
            WriteAll(HelpText(), out);
            return Done;
        case Action::Version:
            WriteAll(VersionText(), out);
            return Done;
        case Action::Analyze:
            break;
        }
        const std::u16string data = ReadData(invocation.dataPath);
        WarnOfEmptyResults(invocation, data);
        Run(data, invocation.keyLength.toStdU16String(), invocation.format, invocation.candidates, out);
        // Flushed inside the try, so an exception from the last write still reaches the handlers
        // below.
        out.Flush();
        return Done;
    } catch (const InputError& e) {
        Say(e.what());
        return Misused;
    } catch (const InputTooLarge& e) {
        Say(e.what());
        return Failed;
    } catch (const Report::WriteFailed& e) {
        Say(std::string("cannot write the results: ") + e.what());
        return Failed;
    } catch (const Engine::TooLarge& e) {
        Say(Clause(e.what()));
        return Failed;
    } catch (const std::bad_alloc&) {
        Say("there was not enough memory to finish the analysis");
        return Failed;
    } catch (const std::exception& e) {
        Say(Clause(e.what()));
        return Failed;
    } catch (...) {
        Say("the analysis failed for an unknown reason");
        return Failed;
    }
}

}  // namespace Command
