#pragma once

#include "engine/ResultList.h"
#include "engine/selection/Ordering.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

// The exchange procedure: for each position i, for each position j, exchange
// entries i and j when the key of entry i is strictly less than that of entry j.

// The outcome of the exchange procedure on `keys` (keys[k] is the key of the
// entry at position k), without making it: O(n log d) for n keys of d
// distinct values, after ranking them in O(n + span) when they lie within a
// span of 4n + 1024 (lengths and positions do) or O(n log n) otherwise.
// Throws only std::bad_alloc.
Ordering OrderByExchanges(std::span<const std::uint64_t> keys);
// The same for keys that fit 32 bits (lengths, positions), at half the memory.
Ordering OrderByExchanges(std::span<const std::uint32_t> keys);

// Keys that are one 32-bit field of larger records, read where they lie:
// `count` keys, the k-th at byte k * stride of `records` (the field's
// offset included).
struct StridedKeys {
    const unsigned char* records = nullptr;
    std::size_t count = 0;
    std::size_t stride = sizeof(std::uint32_t);
};
// The same for such keys.
Ordering OrderByExchanges(StridedKeys keys);

// Whether an ordering marks entry i as its pass i begins.
enum class Marks { None, EachPass };

// Orders `list` as the exchange procedure does, keys[k] being the key of the
// entry now at position k (keys.size() == list.ListCount()). With
// Marks::EachPass it first marks every entry in turn (one MarkEach over the
// whole list), then applies the whole ordering at once (one Reorder carrying
// the procedure's exchange count, which notifies nothing when nothing moves).
// Throws std::invalid_argument, before any change, when keys.size()
// differs from the list's count; otherwise only std::bad_alloc, which leaves
// the entries as they were (the marks may have been made).
void OrderByKeys(ResultList& list, std::span<const std::uint64_t> keys, Marks marks);

}  // namespace Engine
