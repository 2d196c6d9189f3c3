#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Engine {

// The suffix array of `text`, whose symbols lie in 0..upper, into `order`
// (order.size() == text.size()): the start of every suffix in lexicographic
// order, a suffix that is a prefix of another first. Induced sorting, O(n)
// time; beside `order` it needs a byte per symbol and two counts per symbol
// value, and half as much again at each level of the recursion. Throws only
// std::bad_alloc, leaving `order` unspecified.
void SortSuffixes(std::span<const std::uint32_t> text, std::uint32_t upper, std::span<std::uint32_t> order);

// The same over UTF-16 code units, compared as unsigned 16-bit numbers.
void SortSuffixes(std::u16string_view text, std::span<std::uint32_t> order);

// The same, returning a new array.
std::vector<std::uint32_t> SortSuffixes(const std::vector<std::uint32_t>& text, std::uint32_t upper);

}  // namespace Engine
