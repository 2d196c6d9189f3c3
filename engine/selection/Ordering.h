#pragma once

#include "engine/memory/BulkAllocator.h"

#include <cstdint>
#include <vector>

namespace Engine {

// Positions of a whole ordering: millions of them at the bounds, so they take
// bulk blocks and are not zeroed before they are written.
using Positions = std::vector<std::uint32_t, UnsetBulkAllocator<std::uint32_t>>;

// A whole ordering of a list as one step: where each entry ends, and how many
// exchanges the step-by-step procedure makes to get there. Its own header so
// that lists can take an ordering without knowing how it was found.
struct Ordering {
    Positions from;               // position k ends holding the entry that stood at from[k]
    std::uint64_t exchanges = 0;  // how many exchanges the procedure makes
};

}  // namespace Engine
