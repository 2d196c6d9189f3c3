#pragma once

// Sorting the suffixes of a text by induced sorting: the suffix array that a
// SuffixIndex is made of.

#include <cstdint>
#include <span>
#include <string_view>

namespace Engine {

// The suffix array of `text` into `order` (order.size() == text.size()): the
// start of every suffix in lexicographic order, a suffix that is a prefix of
// another first, units compared as unsigned 16-bit numbers. Induced sorting,
// O(n) time; beside `order` it needs 2 bytes per unit (4 when units above
// 0x7fff are used) and two counts per unit value up to the highest used, and
// at each level of the recursion 4 bytes per symbol of a text at most half as
// long. Throws only std::bad_alloc, leaving `order` unspecified.
void SortSuffixes(std::u16string_view text, std::span<std::uint32_t> order);

// The same over any 32-bit symbols, such as the ids of a text's codes.
// Symbols far apart are first numbered densely, in the same order, which
// takes O(n log n) and 8 bytes per symbol more.
void SortSuffixes(std::span<const std::uint32_t> symbols, std::span<std::uint32_t> order);

}  // namespace Engine
