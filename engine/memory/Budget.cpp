#include "engine/memory/Budget.h"

#include "engine/DigitGrouping.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

namespace {

constexpr std::uint64_t Most = std::numeric_limits<std::uint64_t>::max();

std::string Megabytes(std::uint64_t bytes)
{
    return GroupDigits(bytes / 1'000'000 + (bytes % 1'000'000 >= 500'000 ? 1 : 0)) + " MB";
}

// The most codes whose candidates, n(n+1)/2 at a whole key length, stay
// within MaxCandidates.
constexpr std::uint64_t CodesWithinBound()
{
    std::uint64_t n = 0;
    while ((n + 1) * (n + 2) / 2 <= MaxCandidates)
        ++n;
    return n;
}

std::string TooLargeReason(std::uint64_t codes, std::uint64_t candidates, std::uint64_t bound)
{
    const std::uint64_t about = (CodesWithinBound() + 50) / 100 * 100;
    return "The data was not analysed: its " + GroupDigits(codes) + " codes give " + GroupDigits(candidates) +
           " candidate patterns, and one run lists at most " + GroupDigits(bound) + " (about " + GroupDigits(about) +
           " codes).";
}

std::string TooLongReason(std::uint64_t characters)
{
    return "The data was not analysed: it holds " + GroupDigits(characters) +
           " characters without its spaces, and one run takes at most " + GroupDigits(MaxCharacters) + ".";
}

std::string Opening(std::uint64_t codes, std::uint64_t characters)
{
    return "The data was not analysed: its " + GroupDigits(codes) + " codes (" + GroupDigits(characters) + " characters)";
}

std::string Closing(std::uint64_t bytes, std::uint64_t bound)
{
    return ", which need about " + Megabytes(bytes) + " while the run lasts, and one run keeps at most " +
           Megabytes(bound) + ".";
}

// Codes and candidates of a prepared data of `length` characters, from the
// lengths alone: n = floor((L - 1) / K) codes, start i takes n - i lengths,
// n(n+1)/2 in all. Exact for a whole key length; otherwise the real counters'
// rounding may move a start's count by one where (L - 1) / K is close to whole.
struct CandidateCount {
    std::uint64_t codes = 0;
    std::uint64_t candidates = 0;
};

CandidateCount CountFromLength(std::uint64_t length, double K)
{
    const double L = static_cast<double>(length);
    if (!(K > 0.5) || !(K <= L - 1.0))
        return {};  // as MakeCandidateGrid: no candidate
    CandidateCount count;
    count.codes = static_cast<std::uint64_t>(std::floor((L - 1.0) / K));
    const std::uint64_t n = count.codes;
    count.candidates = n < (std::uint64_t{1} << 32) ? n * (n + 1) / 2 : Most;
    return count;
}

// The keyword pieces cut from `returnKeys` characters at key length K: the
// counter runs 1, 1 + K, … up to the length, so floor((size - 1) / K) + 1 of
// them; one more covers the counter's rounding.
std::uint64_t KeywordPieces(std::uint64_t returnKeys, double K)
{
    if (returnKeys == 0 || !(K > 0.5))
        return 0;
    const double steps = std::floor(static_cast<double>(returnKeys - 1) / K);
    return static_cast<std::uint64_t>(std::min(steps, 1e18)) + 2;
}

// The spaces in `text`, in one pass. Each block's count fits 16 bits, so
// the compiler counts 8 or 16 units per instruction in 16-bit lanes instead
// of widening every comparison to 64 bits: a refusal of a hundred megabytes
// costs about what reading them costs.
std::uint64_t CountSpaces(std::u16string_view text)
{
    constexpr std::size_t Block = std::size_t{1} << 15;
    std::uint64_t total = 0;
    for (std::size_t at = 0; at < text.size(); at += Block) {
        const std::size_t end = std::min(text.size(), at + Block);
        std::uint16_t spaces = 0;
        for (std::size_t k = at; k < end; ++k)
            spaces = static_cast<std::uint16_t>(spaces + (text[k] == u' ' ? 1 : 0));
        total += spaces;
    }
    return total;
}

}  // namespace

TooLarge::TooLarge(std::uint64_t codes, std::uint64_t candidates, std::uint64_t bound)
    : TooLarge(codes, candidates, bound, TooLargeReason(codes, candidates, bound))
{
}

TooLarge::TooLarge(std::uint64_t codes, std::uint64_t candidates, std::uint64_t bound, const std::string& reason)
    : std::runtime_error(reason), codes(codes), candidates(candidates), bound(bound)
{
}

TooLong::TooLong(std::uint64_t characters, std::uint64_t codes, std::uint64_t candidates)
    : TooLarge(codes, candidates, MaxCharacters, TooLongReason(characters)), characters(characters)
{
}

TooMuchToKeep::TooMuchToKeep(std::uint64_t characters, std::uint64_t codes, std::uint64_t candidates,
                             std::uint64_t repeats, std::uint64_t bytes, std::uint64_t bound)
    : TooLarge(codes, candidates, bound,
               Opening(codes, characters) + " give " + GroupDigits(repeats) + " repeating patterns" +
                   Closing(bytes, bound)),
      characters(characters), repeats(repeats), bytes(bytes)
{
}

TooMuchToWrite::TooMuchToWrite(std::uint64_t characters, std::uint64_t codes, std::uint64_t candidates,
                               std::uint64_t useful, std::uint64_t returnKeys, std::uint64_t bytes,
                               std::uint64_t bound)
    : TooLarge(codes, candidates, bound,
               Opening(codes, characters) + " give at least " + GroupDigits(useful) +
                   " useful patterns, whose return keys would hold at least " + GroupDigits(returnKeys) +
                   " characters and their keyword list as many entries" + Closing(bytes, bound)),
      characters(characters), useful(useful), returnKeys(returnKeys), bytes(bytes)
{
}

std::uint64_t PeakBytes(const RunSize& size)
{
    // Each term is what one unit costs at most while it is held, in bytes,
    // summed over the run's phases although they do not all overlap (the
    // measured peaks stay below; bench/README.md gives both):
    // - typed character: the run's copy of the data text, 2.
    // - character: the prepared copy 2; the suffix index 12 with 22 more while
    //   it is built (its sort's types, positions and recursion, then the rank
    //   and predecessor pairs, in blocks held whole); masking's work string 2,
    //   star counts 8 and occurrences found 8; the exceptions 2 in the engine
    //   and 2 in their box.
    // - code: the grid's start, count and real length 16; the candidate
    //   list's running counts and their lookup 12; the order of the
    //   starts: code ids, their map and the distinct codes numbered in text
    //   order 84, the suffix index of the ids 26 and the order 8; the repeat
    //   search's range minima 4 per level (64) and search trees 16; the
    //   pattern facts' copy of the order 4.
    // - repeating pattern: while it is ordered, its stretch 8, length 8 and
    //   the ordering's work 28; then its entry in RpPatterns 12, the reordered
    //   copy 12 and the ordering 4 (the stretch and work are gone by then).
    // - useful pattern: its mark and entry in Use 12 (reserved exactly).
    // - return key character: the run's join 2, the box's copy 2, and 2 for
    //   the conversion a window box makes.
    // - keyword: its first position 8 and the ordering's work 28; then its
    //   entry 12, the reordered copy 12 and the ordering 4.
    // - distinct keyword piece: its place in the lookup of first positions 56
    //   and its key's run in the ordering 32.
    // - byte a workspace holds idle: 1, as if the run reused none of it (it
    //   reuses what fits, so the peak is at most the sum).
    const std::uint64_t terms[][2] = {
        {size.typed, 2},   {size.characters, 48}, {size.codes, 250},    {size.repeats, 48},
        {size.useful, 16}, {size.returnKeys, 6},  {size.keywords, 64},  {size.pieces, 88},
        {size.workspace, 1},
    };
    // The program itself and the small structures of a run.
    std::uint64_t total = 1'000'000;
    for (const auto& [count, each] : terms) {
        if (count > (Most - total) / each)
            return Most;
        total += count * each;
    }
    return total;
}

Budget::Budget(std::u16string_view dataText, double keyLength, Workspace* workspace)
    : keyLength_(keyLength), workspace_(workspace)
{
    const std::uint64_t spaces = CountSpaces(dataText);
    // The run appends "!" unless the text as typed already ends in it.
    const bool marked = !dataText.empty() && dataText.back() == u'!';
    userCharacters_ = dataText.size() - spaces;
    size_.typed = dataText.size();
    size_.characters = userCharacters_ + (marked ? 0 : 1);
    size_.workspace = workspace ? workspace->IdleBytes() : 0;

    const CandidateCount count = CountFromLength(size_.characters, keyLength);
    size_.codes = count.codes;
    candidates_ = count.candidates;
    // Away from the bound the count is decided by the formula; near it by
    // the grid's exact count (CountCandidates).
    if (count.candidates > MaxCandidates &&
        (std::floor(keyLength) == keyLength || count.codes > CodesWithinBound() + 2))
        throw TooLarge(count.codes, count.candidates, MaxCandidates);
    if (userCharacters_ > MaxCharacters)
        throw TooLong(userCharacters_, count.codes, count.candidates);
}

std::uint64_t Budget::Check()
{
    std::uint64_t bytes = Bytes();
    if (bytes > MaxKeptBytes && size_.workspace > 0 && workspace_) {
        workspace_->GiveBack();
        size_.workspace = 0;
        bytes = Bytes();
    }
    return bytes;
}

void Budget::CountCandidates(std::uint64_t codes, std::uint64_t candidates)
{
    size_.codes = codes;
    candidates_ = candidates;
    if (candidates > MaxCandidates)
        throw TooLarge(codes, candidates, MaxCandidates);
}

void Budget::CountRepeats(std::uint64_t repeats)
{
    size_.repeats = repeats;
    if (const std::uint64_t bytes = Check(); bytes > MaxKeptBytes)
        throw TooMuchToKeep(userCharacters_, size_.codes, candidates_, repeats, bytes, MaxKeptBytes);
}

void Budget::CountWritten(std::uint64_t useful, std::uint64_t returnKeys)
{
    size_.useful = useful;
    size_.returnKeys = returnKeys;
    size_.keywords = KeywordPieces(returnKeys, keyLength_);
    if (const std::uint64_t bytes = Check(); bytes > MaxKeptBytes)
        throw TooMuchToWrite(userCharacters_, size_.codes, candidates_, useful, returnKeys, bytes, MaxKeptBytes);
}

void Budget::CountPieces(std::uint64_t pieces)
{
    size_.pieces = pieces;
    if (const std::uint64_t bytes = Check(); bytes > MaxKeptBytes)
        throw TooMuchToWrite(userCharacters_, size_.codes, candidates_, size_.useful, size_.returnKeys, bytes,
                             MaxKeptBytes);
}

}  // namespace Engine
