#pragma once

#include "Output.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace Command {

// The offset of the first byte that does not belong to well-formed UTF-8, or
// nothing when all of `bytes` is UTF-8. Strict: overlong forms, encoded
// surrogates (U+D800 to U+DFFF), code points above U+10FFFF and sequences cut
// short by the end all count as invalid. Never throws.
std::optional<std::size_t> FirstInvalidUtf8(std::string_view bytes);

// Writes `text` as UTF-8. A surrogate without its partner (a cut that fell
// between the two halves of a character) cannot be written in UTF-8 and
// becomes U+FFFD. Throws what Output throws.
void WriteUtf8(Output& out, std::u16string_view text);

// Writes `text` as a JSON string, quotes included, in UTF-8. Quote, backslash
// and control characters are escaped; a surrogate without its partner is
// written as its \uXXXX escape, so the string holds exactly the 16-bit units
// of `text` (JSON allows this; a reader that wants UTF-16 gets them back).
// Throws what Output throws.
void WriteJsonString(Output& out, std::u16string_view text);

}  // namespace Command
