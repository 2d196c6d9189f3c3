// The buffered writer: every byte in order whatever the buffer's size and
// however little the sink takes at a time, quiet when the reader has gone,
// loud when the disk is full or the sink takes nothing.
#include "Capture.h"

#include "report/Output.h"
#include "report/Sink.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryFile>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

struct Buffering {
    const char* name;
    std::size_t capacity;
};

const Buffering Capacities[] = {{"one byte", 1}, {"three bytes", 3}, {"smaller than one piece", 7},
                                {"default", Report::Output::DefaultCapacity}};

// Pieces of varied sizes, some longer than the smaller buffers, written to
// `out`; what they add up to.
std::string WritePieces(Report::Output& out)
{
    std::string written;
    for (int k = 0; k < 200; ++k) {
        const std::string piece(static_cast<std::size_t>(k % 11), static_cast<char>('a' + k % 26));
        out.Write(piece);
        out.Put('\n');
        written += piece + '\n';
    }
    return written;
}

TEST(Output, EveryByteInOrder)
{
    for (const Buffering& b : Capacities) {
        SCOPED_TRACE(b.name);
        Testing::Capture capture(b.capacity);
        const std::string expected = WritePieces(capture.out);
        EXPECT_EQ(capture.Bytes(), expected);
        EXPECT_FALSE(capture.out.ReaderGone());
    }
}

// A sink that takes at most `most` bytes a time (0: none), and counts its calls.
class StingySink : public Report::Sink {
public:
    explicit StingySink(std::size_t most) : most_(most) {}
    std::optional<std::size_t> Take(std::string_view bytes) override
    {
        // A writer that keeps asking a sink that takes nothing never ends;
        // stop it here so that the fault fails the test instead.
        if (++calls > 100'000)
            throw std::logic_error("the writer keeps asking");
        const std::size_t part = std::min(most_, bytes.size());
        taken.append(bytes.substr(0, part));
        return part;
    }
    std::string taken;
    int calls = 0;

private:
    std::size_t most_;
};

TEST(Output, PartialWritesKeepEveryByte)
{
    for (const std::size_t most : {std::size_t{1}, std::size_t{5}}) {
        SCOPED_TRACE(most);
        StingySink sink(most);
        std::string expected;
        {
            Report::Output out(sink, 16);
            expected = WritePieces(out);
            out.Flush();
        }
        EXPECT_EQ(sink.taken, expected);
    }
}

TEST(Output, ClosedPipeEndsQuietly)
{
    std::signal(SIGPIPE, SIG_IGN);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    {
        Report::Output out(ends[1], 16);
        EXPECT_NO_THROW(out.Write(std::string(100, 'x')));
        EXPECT_TRUE(out.ReaderGone());
        EXPECT_NO_THROW(out.Write("more"));
        EXPECT_NO_THROW(out.Flush());
        EXPECT_TRUE(out.ReaderGone());
    }
    ::close(ends[1]);
}

// Writes a few bytes to `sink` and flushes them: what the failure says, or
// "" when there is none. A failure is no reader that went.
std::string FailureOf(Report::Sink& sink)
{
    Report::Output out(sink, 16);
    out.Write("0123456789");
    try {
        out.Flush();
    } catch (const Report::WriteFailed& e) {
        EXPECT_FALSE(out.ReaderGone());
        return e.what();
    }
    return {};
}

TEST(Output, FullDiskIsAFailure)
{
    const int full = ::open("/dev/full", O_WRONLY);
    if (full < 0)
        GTEST_SKIP() << "no /dev/full here";
    Report::DescriptorSink sink(full);
    EXPECT_EQ(FailureOf(sink), "No space left on device");
    ::close(full);
}

// write() may return 0 without an error; asking again would never end.
TEST(Output, SinkThatTakesNothingIsAFailure)
{
    StingySink sink(0);
    EXPECT_EQ(FailureOf(sink), "the output took no bytes");
    EXPECT_EQ(sink.calls, 1);
}

// A file, through Qt: what the window saves to.
TEST(Output, DeviceSinkWritesAFile)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    Report::DeviceSink sink(file);
    std::string expected;
    {
        Report::Output out(sink, 7);
        expected = WritePieces(out);
        out.Flush();
    }
    file.close();
    ASSERT_TRUE(file.open());
    EXPECT_EQ(file.readAll().toStdString(), expected);
}

TEST(Output, DeviceThatRefusesIsAFailure)
{
    QBuffer readOnly;
    ASSERT_TRUE(readOnly.open(QIODevice::ReadOnly));
    Report::DeviceSink sink(readOnly);
    EXPECT_NE(FailureOf(sink), "");
}

// A sink that fails with whatever it is given to throw.
template <typename Thrown>
class ThrowingSink : public Report::Sink {
public:
    explicit ThrowingSink(Thrown thrown) : thrown_(std::move(thrown)) {}
    std::optional<std::size_t> Take(std::string_view) override
    {
        ++calls;
        throw thrown_;
    }
    int calls = 0;

private:
    Thrown thrown_;
};

// Bytes left in the buffer, a sink that throws when they are written out:
// the explicit Flush() reports the failure as thrown, and destroying the
// Output with bytes still buffered (which would end the program through
// std::terminate, were the exception to leave the destructor) drops it.
template <typename Thrown>
void ThrowsFromFlushNotFromTheDestructor(Thrown thrown)
{
    ThrowingSink<Thrown> sink(std::move(thrown));
    {
        Report::Output out(sink, 16);
        out.Write("buffered");
        EXPECT_THROW(out.Flush(), Thrown);
        EXPECT_EQ(sink.calls, 1);
        out.Write("buffered again");
    }
    EXPECT_EQ(sink.calls, 2);
}

TEST(Output, DestructorNeverThrows)
{
    {
        SCOPED_TRACE("a failed write");
        ThrowsFromFlushNotFromTheDestructor(Report::WriteFailed("No space left on device"));
    }
    {
        SCOPED_TRACE("no memory");
        ThrowsFromFlushNotFromTheDestructor(std::bad_alloc());
    }
    {
        SCOPED_TRACE("any standard exception");
        ThrowsFromFlushNotFromTheDestructor(std::logic_error("a sink's own fault"));
    }
    {
        SCOPED_TRACE("not even a standard exception");
        ThrowsFromFlushNotFromTheDestructor(42);
    }
}

}  // namespace
