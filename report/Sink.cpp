/*
 * Implements Take for both sinks. DescriptorSink calls write(2) and turns EPIPE into a gone
 * reader, while DeviceSink hands the bytes to a QIODevice and reports any failure as WriteFailed.
 */
#include "report/Sink.h"

#include <QIODevice>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace Report {

std::optional<std::size_t> DescriptorSink::Take(std::string_view bytes)
{
    for (;;) {
        // A partial or zero count is returned as it is; EINTR goes round the loop again.
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written >= 0)
            return static_cast<std::size_t>(written);
        if (errno == EPIPE)
            return std::nullopt;
        if (errno != EINTR)
            throw WriteFailed(std::strerror(errno));
    }
}

std::optional<std::size_t> DeviceSink::Take(std::string_view bytes)
{
    const qint64 written = device_.write(bytes.data(), static_cast<qint64>(bytes.size()));
    if (written < 0)
        throw WriteFailed(device_.errorString().toStdString());
    return static_cast<std::size_t>(written);
}

}  // namespace Report
