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

// What a file that is not a regular one is, for the refusal.
const char* KindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "neither a file nor a directory";
}

// The file to read: standard input, or a path opened for reading and closed
// at the end.
class Source {
public:
    Source(const QString& path, Sources sources)
        : name_(DataName(path)), regularOnly_(sources == Sources::RegularFilesOnly)
    {
        if (path == StandardInput) {
            if (regularOnly_)
                throw InputError(name_ + " is not a regular file");
            fd_ = STDIN_FILENO;
            return;
        }
        // The window's reading never waits in open(), as a named pipe without
        // a writer would make it; the command waits for the writer, as
        // commands do.
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | (regularOnly_ ? O_NONBLOCK : 0));
        if (fd_ < 0)
            throw InputError("cannot open " + name_ + ": " + std::strerror(errno));
        struct stat status {};
        if (::fstat(fd_, &status) != 0) {
            const int error = errno;
            ::close(fd_);
            throw InputError("cannot open " + name_ + ": " + std::strerror(error));
        }
        // A directory opens, and only its reading fails.
        if (S_ISDIR(status.st_mode)) {
            ::close(fd_);
            throw Directory();
        }
        if (regularOnly_ && !S_ISREG(status.st_mode)) {
            ::close(fd_);
            throw InputError(name_ + " is not a regular file: it is " + KindOf(status.st_mode));
        }
        opened_ = status;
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

    // For a regular file only: throws InputError when the file's size is not
    // the `read` bytes, or it changed since it was opened.
    void CheckUnchanged(std::uint64_t read) const
    {
        if (!regularOnly_)
            return;
        struct stat now {};
        const bool same = ::fstat(fd_, &now) == 0 && static_cast<std::uint64_t>(now.st_size) == read &&
                          now.st_size == opened_.st_size && now.st_mtim.tv_sec == opened_.st_mtim.tv_sec &&
                          now.st_mtim.tv_nsec == opened_.st_mtim.tv_nsec;
        if (!same)
            throw InputError(name_ + " changed while it was read; nothing of it was taken");
    }

    const std::string& Name() const { return name_; }

private:
    InputError Directory() const { return InputError(name_ + " is a directory, not a data file"); }

    std::string name_;
    bool regularOnly_;
    int fd_ = -1;
    struct stat opened_ {};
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

std::u16string ReadData(const QString& path, const ReadOptions& options)
{
    Source source(path, options.sources);
    Intake intake(source.Name());
    std::array<char, 1 << 16> chunk;
    std::uint64_t read = 0;
    for (;;) {
        const std::size_t got = source.Read(chunk);
        read += got;
        if (got > 0 && options.afterRead)
            options.afterRead(read);
        if (got == 0)
            source.CheckUnchanged(read);
        intake.Take(std::string_view(chunk.data(), got), got == 0);
        if (got == 0)
            return intake.Text();
    }
}

}  // namespace Command
