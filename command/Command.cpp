#include "Command.h"

#include "Arguments.h"
#include "Input.h"
#include "PlainControls.h"

#include <Engine.h>

#include <csignal>
#include <exception>
#include <new>
#include <string>
#include <unistd.h>

namespace Command {

namespace {

// One line on standard error, in one write so that it is not interleaved.
void Complain(const std::string& reason)
{
    const std::string line = "quorrel: " + reason + "\n";
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t written = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
        if (written <= 0)
            return;  // nowhere left to say it
        done += static_cast<std::size_t>(written);
    }
}

void WriteAll(const QString& text, Output& out)
{
    out.Write(text.toStdString());
    out.Flush();
}

}  // namespace

void Run(std::u16string_view data, std::u16string_view keyLength, Format format, Candidates candidates,
         Output& out)
{
    PlainControls controls{std::u16string(data), std::u16string(keyLength)};
    Engine::Analyze(controls.controls());
    WriteResults(controls, format, candidates, out);
}

int Main(const QStringList& arguments)
{
    std::signal(SIGPIPE, SIG_IGN);
    try {
        Output out(STDOUT_FILENO);
        const Invocation invocation = ReadArguments(arguments);
        switch (invocation.action) {
        case Action::Refuse: {
            QString reason = invocation.refusal;
            if (reason.endsWith(u'.'))
                reason.chop(1);
            Complain(reason.toStdString() + " (see quorrel --help)");
            return Misused;
        }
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
        Run(data, invocation.keyLength.toStdU16String(), invocation.format, invocation.candidates, out);
        out.Flush();
        return Done;
    } catch (const InputError& e) {
        Complain(e.what());
        return Misused;
    } catch (const WriteFailed& e) {
        Complain(std::string("cannot write the results: ") + e.what());
        return Failed;
    } catch (const Engine::TooLarge& e) {
        Complain(e.what());
        return Failed;
    } catch (const std::bad_alloc&) {
        Complain("there was not enough memory to finish the analysis");
        return Failed;
    } catch (const std::exception& e) {
        Complain(e.what());
        return Failed;
    } catch (...) {
        Complain("the analysis failed for an unknown reason");
        return Failed;
    }
}

}  // namespace Command
