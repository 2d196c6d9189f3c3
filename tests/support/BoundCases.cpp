#include "BoundCases.h"

namespace Testing {

namespace {

// `codes` distinct one-character codes, written twice, at key length 1.
BoundCase Doubled(std::uint64_t codes)
{
    BoundCase c{"repeats: " + std::to_string(codes) + " distinct codes written twice", Bound::Repeats, {}, u"1", {}};
    for (int copy = 0; copy < 2; ++copy)
        for (std::uint64_t k = 0; k < codes; ++k)
            c.data += static_cast<char16_t>(0x100 + k);
    // Shortest first: each single code masks both its places and is the only use.
    c.size = {2 * codes, 2 * codes + 1, 2 * codes, codes * (codes + 1) / 2, codes, codes, codes, codes};
    c.candidates = 2 * codes * (2 * codes + 1) / 2;
    return c;
}

// `count` stars at key length 1: every length below `count` repeats, and
// each is useful once.
BoundCase Stars(std::uint64_t count)
{
    BoundCase c{std::to_string(count) + " stars", Bound::Written, std::u16string(count, u'*'), u"1", {}};
    const std::uint64_t join = count * (count - 1) / 2;
    c.size = {count, count + 1, count, count - 1, count - 1, join, join, 1};
    c.candidates = count * (count + 1) / 2;
    return c;
}

// What the budget knows after the repeat search, before masking.
Engine::RunSize BeforeMasking(Engine::RunSize size)
{
    size.useful = size.returnKeys = size.keywords = size.pieces = 0;
    return size;
}

Engine::RunSize Whole(const Engine::RunSize& size)
{
    return size;
}

// The largest argument of `make` whose sizes, as `known` leaves them, fit
// MaxKeptBytes.
template <typename Make, typename Known>
std::uint64_t Largest(Make make, Known known)
{
    std::uint64_t n = 1000;
    while (Engine::PeakBytes(known(make(n + 1).size)) <= Engine::MaxKeptBytes)
        ++n;
    return n;
}

BoundCase SameCodes(std::uint64_t codes)
{
    BoundCase c{"candidates: " + std::to_string(codes) + " equal codes", Bound::Candidates,
                std::u16string(codes, u'a'), u"1", {}};
    // Shortest first: the single code masks them all.
    c.size = {codes, codes + 1, codes, codes - 1, 1, 1, 1, 1};
    c.candidates = codes * (codes + 1) / 2;
    return c;
}

BoundCase Letters(std::uint64_t letters)
{
    BoundCase c{"characters: " + std::to_string(letters) + " letters", Bound::Characters,
                std::u16string(letters, u'a'), u"1000", {}};
    const std::uint64_t codes = letters / 1000;
    c.size = {letters, letters + 1, codes, codes - 1, 1, 1000, 1, 1};
    c.candidates = codes * (codes + 1) / 2;
    return c;
}


}  // namespace

std::vector<BoundCase> JustInside()
{
    return {SameCodes(65'535), Letters(Engine::MaxCharacters), Doubled(Largest(Doubled, Whole)),
            Stars(Largest(Stars, Whole))};
}

std::vector<BoundCase> JustBeyond()
{
    // The repeat search alone refuses the doubled codes: a few counts between
    // the two cases pass it and are refused by what they would write.
    return {SameCodes(65'536), Letters(Engine::MaxCharacters + 1), Doubled(Largest(Doubled, BeforeMasking) + 1),
            Stars(Largest(Stars, Whole) + 1)};
}

}  // namespace Testing
