#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace Command {

// The offset of the first byte that does not belong to well-formed UTF-8, or
// nothing when all of `bytes` is UTF-8. Strict: overlong forms, encoded
// surrogates (U+D800 to U+DFFF), code points above U+10FFFF and sequences cut
// short by the end all count as invalid. Never throws.
std::optional<std::size_t> FirstInvalidUtf8(std::string_view bytes);

// The length of the longest start of `bytes` that does not end inside a
// sequence begun by a lead byte: `bytes` without the at most three last bytes
// of a sequence that its next bytes may complete. Whether what it keeps is
// valid is FirstInvalidUtf8's to say. Lets a reader check UTF-8 piece by
// piece. Never throws.
std::size_t WholeSequences(std::string_view bytes);

// The UTF-16 units that the UTF-8 sequence led by `byte` decodes to (2 from a
// four-byte lead, 1 from any other lead or ASCII byte), and 0 for a
// continuation byte; counted on bytes, so that input need not be decoded to
// be counted. Never throws.
constexpr std::size_t Utf16Units(unsigned char byte)
{
    return byte >= 0xF0 ? 2 : (byte < 0x80 || byte >= 0xC0) ? 1 : 0;
}

}  // namespace Command
