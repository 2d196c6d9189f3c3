// Which files are read: the window's reading takes regular files alone and
// refuses anything else at once, before waiting on it; the command reads
// pipes as before. A file changed under the reader is refused, not taken
// half old, half new.
#include "datainput/Input.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Ends the test program (SIGALRM) when a reading waits for half a minute: a
// regression fails instead of hanging the run.
class Watchdog {
public:
    Watchdog() { ::alarm(30); }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
    ~Watchdog() { ::alarm(0); }
};

// The reason ReadData refuses `path` with, or "" when it reads it.
std::string Refusal(const QString& path, const Command::ReadOptions& options)
{
    const Watchdog watchdog;
    try {
        Command::ReadData(path, options);
        return {};
    } catch (const std::exception& e) {
        return e.what();
    }
}

std::string Named(const QString& path)
{
    std::string named(1, '\'');
    named += path.toStdString();
    named += '\'';
    return named;
}

class Sources : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    QString Fifo()
    {
        const QString path = folder_.filePath(QStringLiteral("pipe"));
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
            ADD_FAILURE() << "cannot make a named pipe";
        return path;
    }

    QString File(const std::string& bytes)
    {
        const QString path = folder_.filePath(QStringLiteral("data.txt"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
            ADD_FAILURE() << "cannot write " << path.toStdString();
        return path;
    }

    QTemporaryDir folder_;
};

const Command::ReadOptions RegularOnly{Command::Sources::RegularFilesOnly, {}};

TEST_F(Sources, WhatIsNotARegularFileIsRefusedAtOnce)
{
    const QString pipe = Fifo();
    // Also the pipe's writer, which never closes: a reading would wait for good.
    const int writer = ::open(QFile::encodeName(pipe).constData(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    const struct {
        const char* name;
        QString path;
        std::string says;
    } cases[] = {
        {"named pipe with a writer that never closes", pipe, Named(pipe) + " is not a regular file: it is a named pipe"},
        {"zeros without end", QStringLiteral("/dev/zero"), "'/dev/zero' is not a regular file: it is a character device"},
        {"nothing", QStringLiteral("/dev/null"), "'/dev/null' is not a regular file: it is a character device"},
        {"directory", folder_.path(), Named(folder_.path()) + " is a directory, not a data file"},
        {"standard input", Command::StandardInput, "standard input is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Refusal(c.path, RegularOnly), c.says);
    }
    ::close(writer);
    // Without any writer.
    EXPECT_EQ(Refusal(pipe, RegularOnly), Named(pipe) + " is not a regular file: it is a named pipe");
}

TEST_F(Sources, TheCommandStillReadsPipes)
{
    const QString pipe = Fifo();
    std::thread writer([&] {
        QFile file(pipe);
        if (file.open(QIODevice::WriteOnly))
            file.write("ab\nab ba");
    });
    const Watchdog watchdog;
    const std::u16string data = Command::ReadData(pipe);
    writer.join();
    EXPECT_EQ(data, u"ab ab ba");
}

TEST_F(Sources, AFileChangedUnderTheReaderIsRefused)
{
    // Four reads' worth, so that a change falls between two reads.
    const std::string bytes(std::size_t{4} * 65536, 'a');
    const struct {
        const char* name;
        void (*change)(const QString& path);
        bool refused;
    } cases[] = {
        {"unchanged", [](const QString&) {}, false},
        // Its name goes, its bytes stay until the reader closes it: read whole.
        {"removed", [](const QString& path) { QFile::remove(path); }, false},
        {"cut short", [](const QString& path) { QFile::resize(path, 1000); }, true},
        {"cut to nothing", [](const QString& path) { QFile::resize(path, 0); }, true},
        {"grown",
         [](const QString& path) {
             QFile file(path);
             if (file.open(QIODevice::Append))
                 file.write("bb");
         },
         true},
        {"rewritten, same size",
         [](const QString& path) {
             ::usleep(20'000);  // a later time of change than the first write's
             QFile file(path);
             if (file.open(QIODevice::ReadWrite))
                 file.write("b");
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = File(bytes);
        Command::ReadOptions options = RegularOnly;
        int reads = 0;
        options.afterRead = [&](std::uint64_t) {
            if (++reads == 1)
                c.change(path);
        };
        try {
            const std::u16string data = Command::ReadData(path, options);
            EXPECT_FALSE(c.refused);
            EXPECT_EQ(data, std::u16string(bytes.size(), u'a'));
        } catch (const Command::InputError& e) {
            EXPECT_TRUE(c.refused) << e.what();
            EXPECT_EQ(std::string(e.what()), Named(path) + " changed while it was read; nothing of it was taken");
        }
        EXPECT_GE(reads, 1);
    }
}

}  // namespace
