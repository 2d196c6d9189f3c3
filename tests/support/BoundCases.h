#pragma once

// The data just inside each bound of one run and just beyond it, with the
// sizes such a run has, for the tests and benchmarks that try the bounds.

#include "engine/Engine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Testing {

// Which bound a case tries, and so which refusal passing it gives.
enum class Bound { Candidates, Characters, Repeats, Written };

struct BoundCase {
    std::string name;
    Bound bound;
    std::u16string data, keyLength;
    Engine::RunSize size;  // of the run that accepts it
    std::uint64_t candidates = 0;
};

// For each bound, the largest data of one shape that the run accepts:
// - candidates: 65,535 equal codes at key length 1;
// - characters: 4,000,000 letters in codes of 1000;
// - repeats: distinct codes written twice, each run within the first copy
//   a repeating pattern;
// - written: stars at key length 1, each run of stars a useful pattern,
//   their join as long as the squared count over two.
// The repeats and written cases are sized by Engine::PeakBytes.
std::vector<BoundCase> JustInside();

// The same shapes one unit larger, each refused by its own bound: one code,
// character or star more, and for the repeats the fewest doubled codes that
// the repeat search refuses.
std::vector<BoundCase> JustBeyond();

}  // namespace Testing
