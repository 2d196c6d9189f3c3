#include "SuffixSort.h"

#include <algorithm>
#include <numeric>

namespace Engine {

namespace {

constexpr std::uint32_t Empty = ~std::uint32_t{0};

// Short texts: comparing suffixes costs less than the buckets.
std::vector<std::uint32_t> SortByComparison(const std::vector<std::uint32_t>& text)
{
    std::vector<std::uint32_t> order(text.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return std::lexicographical_compare(text.begin() + a, text.end(), text.begin() + b, text.end());
    });
    return order;
}

}  // namespace

std::vector<std::uint32_t> SortSuffixes(const std::vector<std::uint32_t>& text, std::uint32_t upper)
{
    const std::size_t n = text.size();
    if (n < 16)
        return SortByComparison(text);

    // A suffix is S-type when it is less than the next one, L-type otherwise;
    // the last is L-type (the empty suffix after it is smaller still).
    std::vector<bool> smaller(n, false);
    for (std::size_t i = n - 1; i-- > 0;)
        smaller[i] = text[i] == text[i + 1] ? smaller[i + 1] : text[i] < text[i + 1];

    // Per symbol: where its L-type suffixes begin and where its S-type ones do.
    std::vector<std::uint32_t> startL(upper + 2, 0), startS(upper + 2, 0);
    for (std::size_t i = 0; i < n; ++i) {
        if (!smaller[i])
            ++startS[text[i]];
        else
            ++startL[text[i] + 1];
    }
    for (std::size_t c = 0; c <= upper; ++c) {
        startS[c] += startL[c];
        startL[c + 1] += startS[c];
    }

    std::vector<std::uint32_t> order(n, Empty);
    std::vector<std::uint32_t> next(upper + 2);
    // Places the given leftmost S-type suffixes (in their order), then
    // induces every L-type suffix left to right and every S-type one right
    // to left.
    auto induce = [&](const std::vector<std::uint32_t>& seeds) {
        std::fill(order.begin(), order.end(), Empty);
        std::copy(startS.begin(), startS.end(), next.begin());
        for (const std::uint32_t d : seeds)
            order[next[text[d]]++] = d;
        std::copy(startL.begin(), startL.end(), next.begin());
        order[next[text[n - 1]]++] = static_cast<std::uint32_t>(n - 1);
        for (std::size_t k = 0; k < n; ++k) {
            const std::uint32_t v = order[k];
            if (v != Empty && v >= 1 && !smaller[v - 1])
                order[next[text[v - 1]]++] = v - 1;
        }
        std::copy(startL.begin(), startL.end(), next.begin());
        for (std::size_t k = n; k-- > 0;) {
            const std::uint32_t v = order[k];
            if (v != Empty && v >= 1 && smaller[v - 1])
                order[--next[text[v - 1] + 1]] = v - 1;
        }
    };

    // Leftmost S-type positions, numbered by position.
    std::vector<std::uint32_t> lmsNumber(n + 1, Empty);
    std::vector<std::uint32_t> lms;
    for (std::size_t i = 1; i < n; ++i)
        if (!smaller[i - 1] && smaller[i]) {
            lmsNumber[i] = static_cast<std::uint32_t>(lms.size());
            lms.push_back(static_cast<std::uint32_t>(i));
        }
    const std::size_t m = lms.size();
    induce(lms);
    if (m == 0)
        return order;

    // Name the substrings between neighbouring leftmost S-type positions in
    // their induced order; equal ones share a name. Their names form a text
    // a half as long at most, whose suffix order is that of these positions.
    std::vector<std::uint32_t> sortedLms;
    sortedLms.reserve(m);
    for (const std::uint32_t v : order)
        if (v != Empty && lmsNumber[v] != Empty)
            sortedLms.push_back(v);
    std::vector<std::uint32_t> reduced(m);
    std::uint32_t name = 0;
    reduced[lmsNumber[sortedLms[0]]] = 0;
    for (std::size_t k = 1; k < m; ++k) {
        std::size_t l = sortedLms[k - 1], r = sortedLms[k];
        const std::size_t endL = lmsNumber[l] + 1 < m ? lms[lmsNumber[l] + 1] : n;
        const std::size_t endR = lmsNumber[r] + 1 < m ? lms[lmsNumber[r] + 1] : n;
        bool same = endL - l == endR - r;
        if (same) {
            while (l < endL && text[l] == text[r]) {
                ++l;
                ++r;
            }
            same = l < n && r < n && text[l] == text[r];
        }
        if (!same)
            ++name;
        reduced[lmsNumber[sortedLms[k]]] = name;
    }
    lmsNumber = {};
    const std::vector<std::uint32_t> reducedOrder = SortSuffixes(reduced, name);
    for (std::size_t k = 0; k < m; ++k)
        sortedLms[k] = lms[reducedOrder[k]];
    induce(sortedLms);
    return order;
}

}  // namespace Engine
