#pragma once

#include "Controls.h"
#include "ResultList.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {

// Runs one analysis on the window's controls. Reads the text of `Data`, then of
// `KWL`. An empty data text only empties `Excep` and `RKeys`; the lists keep
// what they hold and `Data` is not repainted. Otherwise it repaints `Data`,
// lists every run of whole codes in `Patterns` (by start, then length) and each
// one that stands twice in `RpPatterns` (by first position), orders
// `RpPatterns` by length, masks the prepared data with them in that order,
// lists the patterns that still masked something in `Use`, cuts their join into
// codes in `KWDS` ordered by first position in the prepared data, and finally
// writes the masked data to `Excep` and the join to `RKeys`. Every append,
// mark and repaint is the one the step-by-step procedure makes, in the same
// order, except that an ordering reaches its list as one step: its pass marks
// as one range, then one Reorder carrying the procedure's exchange count
// (each exchange two writes and a repaint). A key length of 0.5 or less finds
// no candidate. Before it changes any control it counts what the run would
// list and keep, and throws TooLarge when the candidates exceed MaxCandidates
// or its characters exceed MaxCharacters (both counted from the data's length
// alone, before anything of the data's size is allocated), and TooMuchToKeep
// when the characters, codes and repeating patterns would need more than
// MaxKeptBytes. Whatever else escapes
// (std::bad_alloc) leaves the controls as far as the run had written them.
void Analyze(const Controls& controls);

// Thrown by Analyze, before it changes any control, when the data would give
// more candidate patterns than one run may list. what() says that the data was
// not analysed and names the codes, the candidates and the bound, digits
// grouped ("1,234,567").
class TooLarge : public std::runtime_error {
public:
    TooLarge(std::uint64_t codes, std::uint64_t candidates, std::uint64_t bound);
    std::uint64_t codes;
    std::uint64_t candidates;
    std::uint64_t bound;

protected:
    TooLarge(std::uint64_t codes, std::uint64_t candidates, std::uint64_t bound, const std::string& reason);
};

// Thrown by Analyze, before it changes any control, when the candidates fit
// the lists but the data holds more than MaxCharacters characters once its
// spaces are dropped and its end marked; `bound` is then MaxCharacters and
// `candidates` the count n(n+1)/2 from the codes alone. what() reads like
// TooLarge's.
class TooLong : public TooLarge {
public:
    TooLong(std::uint64_t characters, std::uint64_t codes, std::uint64_t candidates);
    std::uint64_t characters;
};

// Thrown by Analyze, before it changes any control, when the candidates and
// characters fit but what the run keeps while it lasts (the data's characters
// with their search structures, the codes, and the repeating patterns, counted
// by the repeat search) would exceed MaxKeptBytes; `bound` is then
// MaxKeptBytes and `bytes` the estimate. what() reads like TooLarge's.
class TooMuchToKeep : public TooLarge {
public:
    TooMuchToKeep(std::uint64_t characters, std::uint64_t codes, std::uint64_t candidates, std::uint64_t repeats,
                  std::uint64_t bytes, std::uint64_t bound);
    std::uint64_t characters;
    std::uint64_t repeats;
    std::uint64_t bytes;
};

// The most candidate patterns one run lists: a list view's rows are counted
// in `int`. About 65,535 codes at a whole key length.
inline constexpr std::uint64_t MaxCandidates = 2'147'483'647;

// The most characters one run takes, counted as analysed (spaces dropped, the
// end marked). Chosen by time: with few codes of great width the characters
// decide the cost, a second or so per million for their suffix index and for
// laying out the one-line boxes that show the data and the exceptions, so the
// slowest data found within it, four million random letters cut in codes of
// 1000.5, is shown within 10 s on the 2-core development machine.
inline constexpr std::uint64_t MaxCharacters = 4'000'000;

// What one run may keep while it lasts, in bytes, estimated from the number of
// characters, codes and repeating patterns (see KeptBytes). It bounds the
// repeating patterns: a block of 3,500 random codes written twice (some 6
// million of them) is accepted and shown in about 2 s; 40,000 random codes
// of width 6 take 0.15 s in Analyze and keep some 15 MB.
inline constexpr std::uint64_t MaxKeptBytes = 400'000'000;

// The estimate Analyze compares with MaxKeptBytes: each character of the data
// costs its prepared copy, the masking work string, star counts and suffix
// index (with the index's building space); each code its id, ranks and
// search structures in the repeat search; each repeating pattern its entries
// in RpPatterns and Use and what the ordering by length holds. Candidates
// cost nothing: Patterns computes them from the grid. Saturates instead of
// overflowing. Never throws.
std::uint64_t KeptBytes(std::uint64_t characters, std::uint64_t codes, std::uint64_t repeats);

// The key length that `text` begins with: blanks (space, tab, line feed) are
// skipped wherever they stand, one leading sign is read, then digits with at
// most one decimal point; reading stops at the first other character.
// "1 2" is 12, ".5" is 0.5, "6abc" is 6, "-3" is -3; no number, the empty text
// included, is 0. Exponents are not read; digits beyond a double's range give
// infinity.
double ReadKeyLength(std::u16string_view text);

// The data as analysed: "!" appended unless the text as typed already ends in
// it, then every space (character 32) removed. Never empty; always ends in "!".
std::u16string PrepareData(std::u16string_view text);

// Text as the one-line input boxes hold it: every line break (CR LF, a lone
// CR, a lone LF) and every tab becomes one space; nothing else changes. Text
// pasted, dropped or read from a file goes through this before it is
// analysed, so that what a box shows is what is analysed. Never throws but
// std::bad_alloc.
std::u16string OneLine(std::u16string_view text);

}  // namespace Engine
