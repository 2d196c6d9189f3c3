#include "engine/suffixes/InducedSort.h"

#include "engine/memory/BulkAllocator.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace Engine {

namespace {

constexpr std::uint32_t Empty = ~std::uint32_t{0};

// Short texts: comparing suffixes costs less than the buckets.
template <typename Symbol>
void SortByComparison(const Symbol* text, std::size_t n, std::uint32_t* order)
{
    std::iota(order, order + n, 0u);
    std::sort(order, order + n, [&](std::uint32_t a, std::uint32_t b) {
        return std::lexicographical_compare(text + a, text + n, text + b, text + n);
    });
}

template <typename Symbol>
void SortAny(const Symbol* text, std::size_t n, std::size_t symbols, std::uint32_t* order);

// One text being sorted, each symbol stored shifted left by one with its type
// in the low bit, so that the scans, which read both at random, miss the
// cache once instead of twice. A suffix is S-type (1) when it is less than
// the next one, L-type (0) otherwise; the last is L-type (the empty suffix
// after it is smaller still). `Stored` must hold twice the highest symbol.
template <typename Stored>
class InducedSort {
    // Written in full before they are read: nothing to zero first.
    using Positions = std::vector<std::uint32_t, UnsetBulkAllocator<std::uint32_t>>;

public:
    template <typename Symbol>
    InducedSort(const Symbol* text, std::size_t n, std::size_t symbols) : n_(n), typed_(n), count_(symbols, 0), next_(symbols)
    {
        bool smaller = false;
        for (std::size_t i = n; i-- > 0;) {
            if (i + 1 < n)
                smaller = text[i] < text[i + 1] || (text[i] == text[i + 1] && smaller);
            typed_[i] = static_cast<Stored>((static_cast<std::uint32_t>(text[i]) << 1) | (smaller ? 1u : 0u));
            ++count_[text[i]];
        }
    }

    void Sort(std::uint32_t* order)
    {
        // Leftmost S-type suffixes at the ends of their buckets, in any order;
        // the induced passes then order the substrings that start at them.
        const Positions lms = LeftmostS();
        const std::size_t m = lms.size();
        std::fill(order, order + n_, Empty);
        Tails();
        for (const std::uint32_t i : lms)
            order[--next_[SymbolAt(i)]] = i;
        Induce(order);
        if (m == 0)
            return;  // every suffix L-type: induced from the last alone

        // The leftmost S-type positions in the order of their substrings
        // (every suffix is in place, so each entry is a position).
        std::size_t found = 0;
        for (std::size_t k = 0; k < n_; ++k) {
            const std::uint32_t v = order[k];
            order[found] = v;
            found += IsLeftmostS(v) ? 1 : 0;
        }

        const std::size_t names = Name(order, lms);
        std::uint32_t* const reduced = order + n_ - m;  // names in text order
        std::uint32_t* const reducedOrder = order;      // its suffix array
        if (names < m) {
            SortAny(reduced, m, names, reducedOrder);
        } else {
            for (std::size_t k = 0; k < m; ++k)
                reducedOrder[reduced[k]] = static_cast<std::uint32_t>(k);
        }

        // The reduced suffixes' order is that of their leftmost S-type positions.
        std::copy(lms.begin(), lms.end(), reduced);
        for (std::size_t k = 0; k < m; ++k)
            reducedOrder[k] = reduced[reducedOrder[k]];
        std::fill(order + m, order + n_, Empty);
        Tails();
        for (std::size_t k = m; k-- > 0;) {
            const std::uint32_t p = order[k];
            order[k] = Empty;
            order[--next_[SymbolAt(p)]] = p;
        }
        Induce(order);
    }

private:
    // The leftmost S-type positions, in text order. Types are random in
    // random text, so the scan appends every position and keeps it or not
    // without a branch.
    Positions LeftmostS() const
    {
        Positions lms(n_ / 2 + 1);
        std::size_t m = 0;
        for (std::size_t i = 1; i < n_; ++i) {
            lms[m] = static_cast<std::uint32_t>(i);
            m += IsLeftmostS(i) ? 1 : 0;
        }
        lms.resize(m);
        return lms;
    }

    std::size_t SymbolAt(std::size_t i) const { return typed_[i] >> 1; }
    bool IsLeftmostS(std::size_t i) const { return i > 0 && ((typed_[i] & ~typed_[i - 1]) & 1u) != 0; }

    void Heads()
    {
        std::uint32_t sum = 0;
        for (std::size_t c = 0; c < count_.size(); ++c) {
            next_[c] = sum;
            sum += count_[c];
        }
    }
    void Tails()
    {
        std::uint32_t sum = 0;
        for (std::size_t c = 0; c < count_.size(); ++c) {
            sum += count_[c];
            next_[c] = sum;
        }
    }

    // Every L-type suffix left to right from the placed ones (the last
    // suffix first, induced from the empty one), then every S-type one right
    // to left. v - 1 wraps for both v = 0 and Empty, so one compare skips them.
    void Induce(std::uint32_t* order)
    {
        const std::size_t last = n_ - 1;
        Heads();
        order[next_[SymbolAt(last)]++] = static_cast<std::uint32_t>(last);
        for (std::size_t k = 0; k < n_; ++k) {
            if (k + Ahead < n_)
                Prefetch(order[k + Ahead] - 1);
            const std::uint32_t j = order[k] - 1;
            if (j < last) {
                const Stored typed = typed_[j];
                if ((typed & 1u) == 0)
                    order[next_[typed >> 1]++] = j;
            }
        }
        Tails();
        for (std::size_t k = n_; k-- > 0;) {
            if (k >= Ahead)
                Prefetch(order[k - Ahead] - 1);
            const std::uint32_t j = order[k] - 1;
            if (j < last) {
                const Stored typed = typed_[j];
                if ((typed & 1u) != 0)
                    order[--next_[typed >> 1]] = j;
            }
        }
    }

    // The scans read the entry before each placed one at random; asking for
    // it some entries ahead lets the reads overlap. Entries that far ahead
    // are mostly in place already; the others are skipped.
    static constexpr std::size_t Ahead = 24;
    void Prefetch(std::uint32_t j) const
    {
        if (j < n_)
            __builtin_prefetch(typed_.data() + j);
    }

    // Names the substrings from each leftmost S-type position to the next
    // (both ends included; the last runs to the end of the text), sorted in
    // order[0, m): equal ones share a name. Leaves the names in text order in
    // order[n - m, n) and returns how many there are. Positions lie two
    // apart at least, so position p keeps its length, then its name, at
    // order[m + p/2]. Equal symbols up to the same leftmost S-type end mean
    // equal types too, so comparing the stored values compares the substrings.
    std::size_t Name(std::uint32_t* order, const Positions& lms)
    {
        const std::size_t m = lms.size();
        std::fill(order + m, order + n_, Empty);
        std::size_t following = n_ + 1;  // the next leftmost S-type position, plus one; past the end for the last
        for (std::size_t k = m; k-- > 0;) {
            const std::size_t i = lms[k];
            order[m + i / 2] = static_cast<std::uint32_t>(following - i);
            following = i + 1;
        }
        std::size_t names = 0;
        std::size_t previous = 0, previousLength = 0;
        for (std::size_t k = 0; k < m; ++k) {
            const std::size_t p = order[k];
            const std::size_t length = order[m + p / 2];
            // A substring that reaches past the end holds the empty suffix:
            // it equals no other.
            const Stored* const typed = typed_.data();
            const bool same = k > 0 && length == previousLength && p + length <= n_ && previous + length <= n_ &&
                              std::equal(typed + p, typed + p + length, typed + previous);
            if (!same)
                ++names;
            order[m + p / 2] = static_cast<std::uint32_t>(names - 1);
            previous = p;
            previousLength = length;
        }
        for (std::size_t from = n_, to = n_; from-- > m;)
            if (order[from] != Empty)
                order[--to] = order[from];
        return names;
    }

    std::size_t n_;
    std::vector<Stored, UnsetBulkAllocator<Stored>> typed_;
    std::vector<std::uint32_t> count_;
    std::vector<std::uint32_t> next_;
};

template <typename Symbol>
void SortAny(const Symbol* text, std::size_t n, std::size_t symbols, std::uint32_t* order)
{
    if (n < 16)
        SortByComparison(text, n, order);
    else if (symbols <= 0x8000)
        InducedSort<std::uint16_t>(text, n, symbols).Sort(order);
    else
        InducedSort<std::uint32_t>(text, n, symbols).Sort(order);
}

// Buckets for every value up to the highest, unless that is far more than
// the text has symbols: then the values it uses are numbered densely first.
template <typename Symbol>
void SortNumbered(const Symbol* text, std::size_t n, std::uint32_t* order)
{
    if (n == 0)
        return;
    const std::size_t top = *std::max_element(text, text + n);
    if (top < 2 * n + 256) {
        SortAny(text, n, top + 1, order);
        return;
    }
    std::vector<Symbol> used(text, text + n);
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    std::vector<std::uint32_t> dense(n);
    for (std::size_t i = 0; i < n; ++i)
        dense[i] = static_cast<std::uint32_t>(std::lower_bound(used.begin(), used.end(), text[i]) - used.begin());
    SortAny(dense.data(), n, used.size(), order);
}

}  // namespace

void SortSuffixes(std::u16string_view text, std::span<std::uint32_t> order)
{
    SortNumbered(text.data(), text.size(), order.data());
}

void SortSuffixes(std::span<const std::uint32_t> symbols, std::span<std::uint32_t> order)
{
    SortNumbered(symbols.data(), symbols.size(), order.data());
}

}  // namespace Engine
