// The buffered writer: every byte in order whatever the buffer's size, quiet
// when the reader has gone, loud when the disk is full.
#include "Capture.h"

#include <Output.h>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// One buffer capacity to run the writer with; the name shows in failure traces so a broken
// capacity can be told apart.
struct Buffering {
    const char* name;
    std::size_t capacity;
};

// Capacities 1 and 3 make the writer empty its buffer inside almost every Write. 7 is below the
// longest piece of 10 bytes. The default is far above the 1,191 bytes the test writes in all.
const Buffering Capacities[] = {{"one byte", 1}, {"three bytes", 3}, {"smaller than one piece", 7},
                                {"default", std::size_t{1} << 16}};

TEST(Output, EveryByteInOrder)
{
    // Pieces of varied sizes, some longer than the smaller buffers.
    std::string expected;
    for (const Buffering& b : Capacities) {
        SCOPED_TRACE(b.name);
        Testing::Capture capture(b.capacity);
        expected.clear();
        for (int k = 0; k < 200; ++k) {
            // The length k % 11 runs from 0 to 10, so empty pieces are written too. For example, k
            // = 13 gives "nn".
            const std::string piece(static_cast<std::size_t>(k % 11), static_cast<char>('a' + k % 26));
            capture.out.Write(piece);
            capture.out.Put('\n');
            expected += piece + '\n';
        }
        EXPECT_EQ(capture.Bytes(), expected);
        // ReaderGone must stay false when every byte reached its reader.
        EXPECT_FALSE(capture.out.ReaderGone());
    }
}

TEST(Output, ClosedPipeEndsQuietly)
{
    // With SIGPIPE ignored, writing to a pipe whose read end is closed fails with an error and
    // does not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    {
        // A 16-byte buffer cannot hold the 100 bytes, so Write itself must reach the dead pipe.
        Command::Output out(ends[1], 16);
        EXPECT_NO_THROW(out.Write(std::string(100, 'x')));
        EXPECT_TRUE(out.ReaderGone());
        // Once the reader is gone, later writes and Flush neither throw nor clear ReaderGone.
        EXPECT_NO_THROW(out.Write("more"));
        EXPECT_NO_THROW(out.Flush());
        EXPECT_TRUE(out.ReaderGone());
    }
    ::close(ends[1]);
}

TEST(Output, FullDiskIsAFailure)
{
    // Every write to /dev/full fails for lack of space, even though opening it succeeds.
    const int full = ::open("/dev/full", O_WRONLY);
    if (full < 0)
        GTEST_SKIP() << "no /dev/full here";
    Command::Output out(full, 16);
    // The ten bytes fit in the 16-byte buffer, so the failure can only surface at Flush.
    out.Write("0123456789");
    try {
        out.Flush();
        ADD_FAILURE() << "writing to /dev/full succeeded";
    } catch (const Command::WriteFailed& e) {
        EXPECT_STREQ(e.what(), "No space left on device");
    }
    // A full disk is reported by throwing, and it is not mistaken for a reader that left.
    EXPECT_FALSE(out.ReaderGone());
    ::close(full);
}

}  // namespace
