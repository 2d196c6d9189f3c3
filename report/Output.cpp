#include "report/Output.h"

#include <algorithm>

namespace Report {

Output::Output(Sink& sink, std::size_t capacity) : sink_(sink), capacity_(capacity == 0 ? 1 : capacity)
{
    buffer_.reserve(capacity_);
}

Output::Output(int fd, std::size_t capacity)
    : owned_(std::make_unique<DescriptorSink>(fd)), sink_(*owned_), capacity_(capacity == 0 ? 1 : capacity)
{
    buffer_.reserve(capacity_);
}

Output::~Output()
{
    // A destructor must not throw: whatever the sink throws here (a failed
    // write, no memory for its message, anything a sink of someone else's
    // throws) is dropped. Flush() reports it to those who ask.
    try {
        Flush();
    } catch (...) {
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
    std::string_view rest = buffer_;
    try {
        while (!rest.empty() && !readerGone_) {
            const std::optional<std::size_t> taken = sink_.Take(rest);
            if (!taken)
                readerGone_ = true;
            else if (*taken == 0)
                throw WriteFailed("the output took no bytes");
            else
                rest.remove_prefix(std::min(*taken, rest.size()));
        }
    } catch (...) {
        buffer_.clear();
        throw;
    }
    buffer_.clear();
}

}  // namespace Report
