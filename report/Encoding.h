#pragma once

#include "report/Output.h"

#include <string_view>

namespace Report {

// Writes `text` as UTF-8. A surrogate without its partner (a cut that fell
// between the two halves of a character) cannot be written in UTF-8 and
// becomes U+FFFD. Throws what Output throws.
void WriteUtf8(Output& out, std::u16string_view text);

// Writes `text` as a JSON string, quotes included, in UTF-8. Quote, backslash
// and control characters are escaped; a surrogate without its partner becomes
// U+FFFD, as in WriteUtf8, so that every strict JSON reader takes the string.
// Throws what Output throws.
void WriteJsonString(Output& out, std::u16string_view text);

}  // namespace Report
