#pragma once

// Runs the built program as a user's shell would, with no display: neither
// DISPLAY, WAYLAND_DISPLAY nor QT_QPA_PLATFORM is passed on.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTest>

namespace Testing {

struct Finished {
    int status = -1;
    QByteArray out, err;
};

inline QProcessEnvironment WithoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

// `program` with `arguments`, `input` on its standard input; waits for its end.
inline Finished RunProgram(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.setProcessEnvironment(WithoutDisplay());
    process.start(program, arguments);
    if (!process.waitForStarted())
        qFatal("%s did not start", qPrintable(program));
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60'000))
        qFatal("%s did not end within a minute", qPrintable(program));
    Finished finished;
    finished.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    finished.out = process.readAllStandardOutput();
    finished.err = process.readAllStandardError();
    return finished;
}

// The quorrel program of this build.
inline Finished RunQuorrel(const QStringList& arguments, const QByteArray& input = {})
{
    return RunProgram(QStringLiteral(QUORREL_PROGRAM), arguments, input);
}

// What jq, a strict JSON reader, says against `json`: empty when it reads
// one whole document. jq comes with scripts/install-deps.
inline QByteArray JqComplaint(const QByteArray& json)
{
    const Finished jq = RunProgram(QStringLiteral("jq"), {QStringLiteral("empty")}, json);
    if (jq.status == 0 && jq.err.isEmpty())
        return {};
    return "jq exited with " + QByteArray::number(jq.status) + ": " + jq.err;
}

}  // namespace Testing
