#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace Command {

// Thrown when the data cannot be read or is not UTF-8. what() is a one-line
// reason that names the file as typed.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Thrown when the data passes a bound of the reading: more characters than
// one run takes, or more bytes than are read. Reading stopped there, so
// what() says "more than" the bound, digits grouped.
class InputTooLarge : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The path that stands for standard input.
inline const QString StandardInput = QStringLiteral("-");

// How messages name the data at `path`: "standard input", or the path as
// typed in single quotes. Throws only std::bad_alloc.
std::string DataName(const QString& path);

// The most bytes read from one data file or standard input: 64 MB. The
// characters are bounded by Engine::MaxCharacters, but spaces and line breaks
// are not counted, so input of blank lines alone would otherwise be read
// forever. Four million characters take at most 12 MB of UTF-8, which leaves
// room for a space or a line break between any two of them.
inline constexpr std::uint64_t MaxInputBytes = 64'000'000;

// Which files ReadData takes. The command reads whatever it is given: a
// pipe, a terminal, a process's output is what a command is for. The window
// takes regular files alone, since anything else may never end or never
// answer (a named pipe without a writer, a terminal, /dev/zero) and the
// window's one thread would wait for it for good.
enum class Sources { Any, RegularFilesOnly };

// What ReadData is told besides the path.
struct ReadOptions {
    Sources sources = Sources::Any;
    // Called after each read of at most 64 KiB, with the bytes read so far;
    // may throw to stop the reading. For tests that change a file under the
    // reader.
    std::function<void(std::uint64_t bytesRead)> afterRead;
};

// The data text in the file at `path` (StandardInput: standard input, read
// to its end), as the Data box would hold it after a paste, except that each
// run of blanks is one space: decoded from strict UTF-8, one leading byte
// order mark dropped, line breaks and tabs made spaces (Engine::OneLine). A
// run of blanks is kept as one space because an analysis drops spaces and
// looks only at whether the text as typed ends in "!": the results are the
// same, and blank input costs no memory. Reading stops as soon as the
// characters other than blanks, counted in UTF-16 units as the engine counts
// them, pass Engine::MaxCharacters, or the bytes pass MaxInputBytes: exactly
// MaxCharacters are accepted. Throws InputTooLarge for those, InputError when
// the file cannot be opened or read, is a directory, or is not well-formed
// UTF-8 (the reason gives the offset of the first bad byte), and
// std::bad_alloc.
//
// With Sources::RegularFilesOnly the file is opened without waiting (a named
// pipe without a writer opens at once) and anything but a regular file is
// refused at once, before a byte is read, with InputError "'x' is not a
// regular file: it is a named pipe" (a directory keeps its own reason), and
// a file whose size or time of change moved while it was read (written or
// cut short under the reader) is refused with InputError rather than taken
// half old, half new. Standard input is refused there as well.
std::u16string ReadData(const QString& path, const ReadOptions& options = {});

}  // namespace Command
