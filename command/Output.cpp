/*
 * Collects bytes in buffer_, never more than capacity_, and hands them to write() when it is full
 * or on Flush; Put, Write and WriteAscii all fill it the same way. Once a write meets EPIPE, every
 * later Drain empties the buffer without writing.
 */
#include "Output.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace Command {

// A capacity of 0 would leave no room even after a Drain, and Write would loop for good; it
// becomes 1.
Output::Output(int fd, std::size_t capacity) : fd_(fd), capacity_(capacity == 0 ? 1 : capacity)
{
    buffer_.reserve(capacity_);
}

Output::~Output()
{
    try {
        Flush();
    } catch (const WriteFailed&) {
    }
}

void Output::Write(std::string_view bytes)
{
    while (!bytes.empty()) {
        if (buffer_.size() == capacity_)
            Drain();
        const std::size_t part = std::min(bytes.size(), capacity_ - buffer_.size());
        buffer_.append(bytes.substr(0, part));
        bytes.remove_prefix(part);
    }
}

void Output::WriteAscii(std::u16string_view ascii)
{
    while (!ascii.empty()) {
        if (buffer_.size() == capacity_)
            Drain();
        const std::size_t part = std::min(ascii.size(), capacity_ - buffer_.size());
        const std::size_t at = buffer_.size();
        buffer_.resize(at + part);
        std::copy_n(ascii.begin(), part, buffer_.begin() + static_cast<std::ptrdiff_t>(at));
        ascii.remove_prefix(part);
    }
}

void Output::Flush()
{
    Drain();
}

void Output::Drain()
{
    std::size_t done = 0;
    while (done < buffer_.size() && !readerGone_) {
        // write() may take fewer bytes than asked; done moves on and the rest is tried again.
        const ssize_t written = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (written >= 0) {
            done += static_cast<std::size_t>(written);
        } else if (errno == EPIPE) {
            readerGone_ = true;
        } else if (errno != EINTR) {
            const int error = errno;
            // The buffer is emptied before the throw, so the destructor's Flush finds nothing left
            // to write.
            buffer_.clear();
            throw WriteFailed(std::strerror(error));
        }
    }
    buffer_.clear();
}

}  // namespace Command
