#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Command {

// Thrown when the results cannot be written for a reason other than a reader
// that went away (a full disk, an I/O error). what() is the system's reason.
class WriteFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Bytes to a file descriptor through a buffer, so that millions of short
// entries cost a few large writes. When the reader has gone (EPIPE: the pipe
// was closed, as `| head` does), the rest is dropped without a word: whoever
// read the output took what they wanted. SIGPIPE must be ignored for that
// (Command::Main does it). The descriptor is not owned.
class Output {
public:
    explicit Output(int fd, std::size_t capacity = std::size_t{1} << 16);
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    // Flushes what is left; a failure there is lost, so call Flush() first
    // when it matters.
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

    // Writes out everything buffered. Throws WriteFailed.
    void Flush();

    // Whether the reader has gone; from then on every write is dropped.
    bool ReaderGone() const { return readerGone_; }

private:
    void Drain();

    int fd_;
    std::size_t capacity_;
    std::string buffer_;
    bool readerGone_ = false;
};

}  // namespace Command
