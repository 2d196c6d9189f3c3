#pragma once

// What one run may take, and the refusals when it would take more. A run
// learns its sizes in steps (the data's length, the candidate grid, the
// repeating patterns, then what masking makes useful); Budget counts each as
// it becomes known and refuses as soon as the run would pass a bound, always
// before the run has changed any control.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/memory/Workspace.h"

namespace Engine {

// The most candidate patterns one run lists: a list view's rows are counted
// in `int`. About 65,535 codes at a whole key length.
inline constexpr std::uint64_t MaxCandidates = 2'147'483'647;

// The most characters one run takes, counted as the user gave them: spaces
// dropped, the end mark that the run adds not counted. Chosen by time: with
// few codes of great width the characters decide the cost, a second or so per
// million for their suffix index and for laying out the one-line boxes that
// show the data and the exceptions.
inline constexpr std::uint64_t MaxCharacters = 4'000'000;

// What one run may hold at its peak, in bytes, as PeakBytes estimates it:
// what it keeps while it works and what it writes into the lists and boxes.
inline constexpr std::uint64_t MaxKeptBytes = 400'000'000;

// Thrown by Analyze, before it changes any control, when the data would give
// more candidate patterns than one run may list. what() says that the data was
// not analysed and names the codes, the candidates and the bound, digits
// grouped ("1,234,567"). Every other refusal derives from it, so one handler
// catches them all.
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
// the lists but the data holds more than MaxCharacters characters as the user
// counts them (spaces dropped, no end mark); `bound` is then MaxCharacters
// and `candidates` the count n(n+1)/2 from the codes alone. what() reads like
// TooLarge's and names `characters`.
class TooLong : public TooLarge {
public:
    TooLong(std::uint64_t characters, std::uint64_t codes, std::uint64_t candidates);
    std::uint64_t characters;
};

// Thrown by Analyze, before it changes any control, when the candidates and
// characters fit but the repeating patterns would make the run need more
// than MaxKeptBytes; `bound` is then MaxKeptBytes and `bytes` the estimate.
// `characters` counts as TooLong's does. what() reads like TooLarge's and
// names the repeating patterns.
class TooMuchToKeep : public TooLarge {
public:
    TooMuchToKeep(std::uint64_t characters, std::uint64_t codes, std::uint64_t candidates, std::uint64_t repeats,
                  std::uint64_t bytes, std::uint64_t bound);
    std::uint64_t characters;
    std::uint64_t repeats;
    std::uint64_t bytes;
};

// Thrown by Analyze, before it changes any control, when the repeating
// patterns fit but what masking makes of them would not: the useful patterns,
// their join (the return keys, `returnKeys` characters) and the keyword list
// cut from it would make the run need more than MaxKeptBytes. Masking stops
// as soon as that is certain, so `useful` and `returnKeys` count what it had
// found by then ("at least"). `bound` is then MaxKeptBytes and `bytes` the
// estimate. what() reads like TooLarge's and names the return keys.
class TooMuchToWrite : public TooLarge {
public:
    TooMuchToWrite(std::uint64_t characters, std::uint64_t codes, std::uint64_t candidates, std::uint64_t useful,
                   std::uint64_t returnKeys, std::uint64_t bytes, std::uint64_t bound);
    std::uint64_t characters;
    std::uint64_t useful;
    std::uint64_t returnKeys;
    std::uint64_t bytes;
};

// The sizes of one run that its memory follows; what is not known yet is 0.
struct RunSize {
    std::uint64_t typed = 0;       // the data text as read, spaces included
    std::uint64_t characters = 0;  // the prepared data: the user's characters and the end mark
    std::uint64_t codes = 0;
    std::uint64_t repeats = 0;     // entries of RpPatterns
    std::uint64_t useful = 0;      // entries of Use
    std::uint64_t returnKeys = 0;  // characters of the return keys
    std::uint64_t keywords = 0;    // entries of KWDS (at most)
    std::uint64_t pieces = 0;      // distinct strings among them
    std::uint64_t workspace = 0;   // bytes a workspace holds idle, lent to no array yet
};

// The most memory a run of `size` holds at once, in bytes: the run's copies
// of the data, the suffix index and its building space, masking's work
// arrays, the repeat search, the orderings, the entries it writes into the
// four lists, and the texts it writes into Excep and RKeys, counted twice
// (the engine's copy and the box's). Candidates cost nothing: Patterns
// computes them from the grid. Measured against the peak resident growth of
// runs at the bounds (bench/EngineBench.cpp, BM_Analyze_AtBound). Saturates
// instead of overflowing. Never throws.
std::uint64_t PeakBytes(const RunSize& size);

// Counts one run's sizes as they become known and refuses the run, before it
// changes any control, as soon as one passes its bound. Every refusal is a
// TooLarge.
class Budget {
public:
    // Counts the data text as typed and its key length (ReadKeyLength). Throws
    // TooLarge when the candidates, counted from the length alone, exceed
    // MaxCandidates (where that count is certain), and TooLong when the
    // user's characters exceed MaxCharacters. Allocates nothing of the
    // data's size.
    // Blocks that `workspace` (if any) holds idle count in full, as if the
    // run could reuse none of them; when they alone would make a count pass
    // MaxKeptBytes, the workspace gives them back and the count is made again.
    Budget(std::u16string_view dataText, double keyLength, Workspace* workspace = nullptr);

    // The exact count from the candidate grid. Throws TooLarge when
    // `candidates` exceeds MaxCandidates.
    void CountCandidates(std::uint64_t codes, std::uint64_t candidates);
    // Throws TooMuchToKeep when the run's peak would pass MaxKeptBytes.
    void CountRepeats(std::uint64_t repeats);
    // What masking has made useful so far, before the return keys and
    // keywords are built: the keyword pieces follow from the return keys'
    // length and the key length. Throws TooMuchToWrite when the peak would
    // pass MaxKeptBytes. Called after each useful pattern, it refuses as
    // soon as the run would pass the bound.
    void CountWritten(std::uint64_t useful, std::uint64_t returnKeys);
    // The distinct keyword pieces found so far, each looked up once and
    // ordered as one key. Throws TooMuchToWrite when the peak would pass
    // MaxKeptBytes.
    void CountPieces(std::uint64_t pieces);

    const RunSize& Size() const { return size_; }
    std::uint64_t Bytes() const { return PeakBytes(size_); }

private:
    // The estimate, after giving back the workspace's idle blocks if they
    // would put it over MaxKeptBytes.
    std::uint64_t Check();

    double keyLength_;
    Workspace* workspace_;
    std::uint64_t userCharacters_ = 0;
    std::uint64_t candidates_ = 0;
    RunSize size_;
};

}  // namespace Engine
