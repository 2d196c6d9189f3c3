#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

// A whole ordering of a list as one step: where each entry ends, and how many
// exchanges the step-by-step procedure makes to get there. Its own header so
// that lists can take an ordering without knowing how it was found.
struct Ordering {
    std::vector<std::uint32_t> from;  // position k ends holding the entry that stood at from[k]
    std::uint64_t exchanges = 0;      // how many exchanges the procedure makes
};

}  // namespace Engine
