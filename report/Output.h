#pragma once

#include "report/Sink.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace Report {

// Bytes to a Sink through a buffer, so that millions of short entries cost a
// few large writes. When the reader has gone (the sink says so: a closed
// pipe, as `| head` leaves), the rest is dropped without a word: whoever read
// the output took what they wanted. A sink that takes no byte at all is a
// failure, not a reason to try forever.
class Output {
public:
    static constexpr std::size_t DefaultCapacity = std::size_t{1} << 16;

    // Writes to `sink`, which must outlive the Output.
    explicit Output(Sink& sink, std::size_t capacity = DefaultCapacity);
    // Writes to the file descriptor `fd` (a DescriptorSink), not owned.
    explicit Output(int fd, std::size_t capacity = DefaultCapacity);
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    // Flushes what is left; a failure there, whatever the sink throws, is
    // lost and never leaves the destructor, so call Flush() first when it
    // matters.
    ~Output();

    void Put(char c)
    {
        if (buffer_.size() == capacity_)
            Drain();
        buffer_.push_back(c);
    }
    void Write(std::string_view bytes);
    // Writes characters below 128, one byte each; the caller has checked.
    void WriteAscii(std::u16string_view ascii);

    // Writes out everything buffered. Throws WriteFailed, and whatever the
    // sink throws (std::bad_alloc among them); the buffer is then empty.
    void Flush();

    // Whether the reader has gone; from then on every write is dropped.
    bool ReaderGone() const { return readerGone_; }

private:
    void Drain();

    std::unique_ptr<Sink> owned_;  // the descriptor's sink, when given one
    Sink& sink_;
    std::size_t capacity_;
    std::string buffer_;
    bool readerGone_ = false;
};

}  // namespace Report
