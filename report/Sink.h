#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string_view>

class QIODevice;

namespace Report {

// Thrown when the results cannot be written for a reason other than a reader
// that went away (a full disk, an I/O error, a device that takes nothing).
// what() is the reason, as the system or the device gives it.
class WriteFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where written bytes go: a file descriptor, a file, anything that takes
// bytes. Output buffers in front of it.
class Sink {
public:
    virtual ~Sink() = default;

    // Writes a first part of `bytes` (which is not empty) and returns how many
    // bytes that part holds: 0 when the sink took none this time. Nothing
    // (std::nullopt) means the reader has gone, as a closed pipe says, and
    // whatever follows may be dropped. Throws WriteFailed for any other
    // failure.
    virtual std::optional<std::size_t> Take(std::string_view bytes) = 0;
};

// A file descriptor, not owned. A write interrupted by a signal is tried
// again; EPIPE means the reader has gone (SIGPIPE must be ignored for that,
// Command::Main does it).
class DescriptorSink : public Sink {
public:
    explicit DescriptorSink(int fd) : fd_(fd) {}
    std::optional<std::size_t> Take(std::string_view bytes) override;

private:
    int fd_;
};

// An open QIODevice, not owned: a QFile, a QSaveFile, a QBuffer. A device
// has no reader that goes; a failed write is WriteFailed with the device's
// errorString().
class DeviceSink : public Sink {
public:
    explicit DeviceSink(QIODevice& device) : device_(device) {}
    std::optional<std::size_t> Take(std::string_view bytes) override;

private:
    QIODevice& device_;
};

}  // namespace Report
