#include "QuickReference.h"

#include "ReferenceSteps.h"
#include "engine/Engine.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace Fuzz {

namespace {

using Testing::InStr;
using Testing::MaskEvery;
using Testing::Mid;
using Testing::Val;

// The exchange ordering: for every i, for every j, exchange when key i is
// strictly less than key j. It moves keys and positions, then the entries
// once, since the pieces of a long keyword list number in the thousands.
template <typename Key>
void ExchangeOrder(std::vector<std::u16string>& entries, std::vector<Key> keys)
{
    const std::size_t n = entries.size();
    std::vector<std::size_t> from(n);
    for (std::size_t k = 0; k < n; ++k)
        from[k] = k;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            if (keys[i] < keys[j]) {
                std::swap(keys[i], keys[j]);
                std::swap(from[i], from[j]);
            }
    std::vector<std::u16string> ordered(n);
    for (std::size_t k = 0; k < n; ++k)
        ordered[k] = std::move(entries[from[k]]);
    entries = std::move(ordered);
}

}  // namespace

// The window's two texts in its own order, as Analyze reads them.
Outcome QuickAnalyze(std::u16string_view dataText, std::u16string_view keyText)
{
    Outcome out;
    if (dataText.empty())
        return out;
    // The key length is read apart from the engine; preparing is the engine's
    // own small function, which the literal reference checks in every small case.
    const double K = Val(std::u16string(keyText));
    const std::u16string D = Engine::PrepareData(dataText);
    const double L = static_cast<double>(D.size());

    if (K > 0.5)
        for (double s = 1; s <= L; s += K)
            for (double l = K; l <= L - s; l += K)
                out.Patterns.push_back(Mid(D, s, l));
    if (!out.Patterns.empty())
        out.PatternsSelected = out.Patterns.size() - 1;

    // A string repeats when it stands twice; it is listed at its first position.
    std::unordered_map<std::u16string_view, std::size_t> count;
    for (const auto& p : out.Patterns)
        ++count[p];
    for (const auto& p : out.Patterns) {
        auto at = count.find(p);
        if (at->second >= 2) {
            out.RpPatterns.push_back(p);
            at->second = 0;  // listed: later equal candidates add nothing
        }
    }
    if (out.RpPatterns.size() > 1) {
        std::vector<std::size_t> lengths;
        for (const auto& r : out.RpPatterns)
            lengths.push_back(r.size());
        ExchangeOrder(out.RpPatterns, lengths);
    }
    if (!out.RpPatterns.empty())
        out.RpPatternsSelected = out.RpPatterns.size() - 1;

    std::u16string work = D;
    for (const auto& pattern : out.RpPatterns) {
        if (MaskEvery(work, pattern)) {
            out.Use.push_back(pattern);
            out.RKeys += pattern;
        }
    }
    out.Excep = work;

    for (double s = 1; s <= static_cast<double>(out.RKeys.size()); s += K)
        out.KWDS.push_back(Mid(out.RKeys, s, K));
    std::unordered_map<std::u16string, long> firstOf;
    std::vector<long> firsts;
    for (const auto& piece : out.KWDS) {
        auto [at, added] = firstOf.try_emplace(piece, 0);
        if (added)
            at->second = InStr(D, piece);
        firsts.push_back(at->second);
    }
    ExchangeOrder(out.KWDS, firsts);
    return out;
}

}  // namespace Fuzz
