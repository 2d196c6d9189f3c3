#pragma once

#include <QString>

#include <stdexcept>
#include <string>

namespace Command {

// Thrown when the data cannot be read or is not UTF-8. what() is a one-line
// reason that names the file.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The path that stands for standard input.
inline const QString StandardInput = QStringLiteral("-");

// The data text in the file at `path` (StandardInput: standard input, read
// to its end), as the Data box would hold it after a paste: decoded from
// strict UTF-8, one leading byte order mark dropped, then Engine::OneLine.
// Throws InputError when the file cannot be opened or read or is not
// well-formed UTF-8 (the reason gives the offset of the first bad byte), and
// std::bad_alloc.
std::u16string ReadData(const QString& path);

}  // namespace Command
