#pragma once

#include "report/Output.h"

#include <cstddef>
#include <cstdint>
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

// The bytes that unit `k` of `text` adds when the whole of `text` is written
// by WriteUtf8 (`json` false) or inside the quotes of WriteJsonString (`json`
// true): a character's bytes or escape; each half of a pair of surrogates
// adds 2 of the pair's 4, a surrogate without its partner the 3 of U+FFFD.
// Precondition: k < text.size(). Never throws.
unsigned UnitBytes(std::u16string_view text, std::size_t k, bool json) noexcept;

// Whether a stretch of `text` that begins at `k` cuts a pair of surrogates
// in two (unit k is the low half of one): the low half is then written as
// U+FFFD, one byte more than UnitBytes counts. The same holds for a stretch
// that ends before `k`, whose last unit is then a high half. Never throws.
bool CutsPair(std::u16string_view text, std::size_t k) noexcept;

// The bytes WriteUtf8 writes for `text`. Never throws.
std::uint64_t Utf8Size(std::u16string_view text) noexcept;

// The bytes WriteJsonString writes for `text`, quotes included. Never throws.
std::uint64_t JsonStringSize(std::u16string_view text) noexcept;

}  // namespace Report
