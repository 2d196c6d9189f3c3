#include "datainput/Input.h"

#include "datainput/Messages.h"
#include "datainput/Utf8.h"

#include "engine/DigitGrouping.h"
#include "engine/Engine.h"

#include <QFile>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <span>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace Command {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The file to read: standard input, or a path opened for reading and closed
// at the end.
class Source {
public:
    explicit Source(const QString& path)
        : name_(DataName(path))
    {
        if (path == StandardInput) {
            fd_ = STDIN_FILENO;
            return;
        }
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0)
            throw InputError("cannot open " + name_ + ": " + std::strerror(errno));
        // A directory opens, and only its reading fails.
        struct stat status {};
        if (::fstat(fd_, &status) == 0 && S_ISDIR(status.st_mode)) {
            ::close(fd_);
            throw Directory();
        }
    }
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;
    ~Source()
    {
        if (fd_ != STDIN_FILENO)
            ::close(fd_);
    }

    // The next bytes into `into`; none at the end.
    std::size_t Read(std::span<char> into)
    {
        for (;;) {
            const ssize_t got = ::read(fd_, into.data(), into.size());
            if (got >= 0)
                return static_cast<std::size_t>(got);
            if (errno == EISDIR)
                throw Directory();
            if (errno != EINTR)
                throw InputError("cannot read " + name_ + ": " + std::strerror(errno));
        }
    }

    const std::string& Name() const { return name_; }

private:
    InputError Directory() const { return InputError(name_ + " is a directory, not a data file"); }

    std::string name_;
    int fd_ = -1;
};

// The bytes read so far, checked and counted as they come.
class Intake {
public:
    explicit Intake(std::string name) : name_(std::move(name)) {}

    // Takes the next bytes read; `end` when there are no more.
    void Take(std::string_view bytes, bool end)
    {
        read_ += bytes.size();
        if (read_ > MaxInputBytes)
            throw InputTooLarge("the data was not analysed: " + name_ + " holds more than " +
                                Engine::GroupDigits(MaxInputBytes) + " bytes, and one run reads at most " +
                                Engine::GroupDigits(MaxInputBytes));
        pending_.append(bytes);
        const std::string_view whole(pending_.data(), end ? pending_.size() : WholeSequences(pending_));
        if (const auto bad = FirstInvalidUtf8(whole))
            throw InputError(name_ + " is not UTF-8: invalid byte at offset " + std::to_string(checked_ + *bad));
        Keep(whole);
        checked_ += whole.size();
        pending_.erase(0, whole.size());

        const bool marked = std::string_view(kept_).starts_with(ByteOrderMark);
        if (units_ - (marked ? 1 : 0) > Engine::MaxCharacters)
            throw InputTooLarge("the data was not analysed: " + name_ + " holds more than " +
                                Engine::GroupDigits(Engine::MaxCharacters) +
                                " characters without its spaces, and one run takes at most " +
                                Engine::GroupDigits(Engine::MaxCharacters));
    }

    // The text kept, its byte order mark dropped.
    std::u16string Text() const
    {
        std::string_view text = kept_;
        if (text.starts_with(ByteOrderMark))
            text.remove_prefix(ByteOrderMark.size());
        const QString decoded = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        return {reinterpret_cast<const char16_t*>(decoded.utf16()), static_cast<std::size_t>(decoded.size())};
    }

private:
    // Appends checked UTF-8, each run of blanks as one space.
    void Keep(std::string_view bytes)
    {
        for (const char c : bytes) {
            if (IsBlank(c)) {
                if (!blank_)
                    kept_.push_back(' ');
                blank_ = true;
            } else {
                kept_.push_back(c);
                units_ += Utf16Units(static_cast<unsigned char>(c));
                blank_ = false;
            }
        }
    }

    std::string name_;
    std::uint64_t read_ = 0;     // bytes read
    std::uint64_t checked_ = 0;  // bytes found to be UTF-8, from the start
    std::uint64_t units_ = 0;    // UTF-16 units kept, blanks not counted
    std::string pending_;        // read, not yet checked: a sequence cut by the read
    std::string kept_;
    bool blank_ = false;
};

}  // namespace

std::string DataName(const QString& path)
{
    return path == StandardInput ? std::string("standard input") : Quoted(path);
}

std::u16string ReadData(const QString& path)
{
    Source source(path);
    Intake intake(source.Name());
    std::array<char, 1 << 16> chunk;
    for (;;) {
        const std::size_t got = source.Read(chunk);
        intake.Take(std::string_view(chunk.data(), got), got == 0);
        if (got == 0)
            return intake.Text();
    }
}

}  // namespace Command
