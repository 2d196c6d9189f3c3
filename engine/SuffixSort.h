#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

// The suffix array of `text`, whose symbols lie in 0..upper: the start of
// every suffix in lexicographic order, a suffix that is a prefix of another
// first. Induced sorting, O(n) time and about 10 bytes per symbol beside the
// result. Throws only std::bad_alloc.
std::vector<std::uint32_t> SortSuffixes(const std::vector<std::uint32_t>& text, std::uint32_t upper);

}  // namespace Engine
