#include "SuffixSort.h"

#include <algorithm>
#include <numeric>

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

// One text being sorted: its symbols, their types and the sizes of their
// buckets. A suffix is S-type when it is less than the next one, L-type
// otherwise; the last is L-type (the empty suffix after it is smaller still).
template <typename Symbol>
void SortAny(const Symbol* text, std::size_t n, std::size_t symbols, std::uint32_t* order);

template <typename Symbol>
class InducedSort {
public:
    InducedSort(const Symbol* text, std::size_t n, std::size_t symbols)
        : text_(text), n_(n), smaller_(n), count_(symbols, 0), next_(symbols)
    {
        smaller_[n - 1] = 0;
        for (std::size_t i = n - 1; i-- > 0;)
            smaller_[i] = text[i] < text[i + 1] || (text[i] == text[i + 1] && smaller_[i + 1] != 0);
        for (std::size_t i = 0; i < n; ++i)
            ++count_[text[i]];
    }

    void Sort(std::uint32_t* order)
    {
        // Leftmost S-type suffixes at the ends of their buckets, in any order;
        // the induced passes then order the substrings that start at them.
        std::fill(order, order + n_, Empty);
        Tails();
        std::size_t m = 0;
        for (std::size_t i = 1; i < n_; ++i)
            if (IsLeftmostS(i)) {
                order[--next_[text_[i]]] = static_cast<std::uint32_t>(i);
                ++m;
            }
        Induce(order);
        if (m == 0)
            return;  // every suffix L-type: induced from the last alone

        // The leftmost S-type positions in the order of their substrings.
        std::size_t found = 0;
        for (std::size_t k = 0; k < n_; ++k)
            if (const std::uint32_t v = order[k]; v != Empty && IsLeftmostS(v))
                order[found++] = v;

        const std::size_t names = Name(order, m);
        std::uint32_t* const reduced = order + n_ - m;  // names in text order
        std::uint32_t* const reducedOrder = order;      // its suffix array
        if (names < m) {
            SortAny(reduced, m, names, reducedOrder);
        } else {
            for (std::size_t k = 0; k < m; ++k)
                reducedOrder[reduced[k]] = static_cast<std::uint32_t>(k);
        }

        // The reduced suffixes' order is that of their leftmost S-type positions.
        std::size_t j = m;
        for (std::size_t i = n_ - 1; i >= 1; --i)
            if (IsLeftmostS(i))
                reduced[--j] = static_cast<std::uint32_t>(i);
        for (std::size_t k = 0; k < m; ++k)
            reducedOrder[k] = reduced[reducedOrder[k]];
        std::fill(order + m, order + n_, Empty);
        Tails();
        for (std::size_t k = m; k-- > 0;) {
            const std::uint32_t p = order[k];
            order[k] = Empty;
            order[--next_[text_[p]]] = p;
        }
        Induce(order);
    }

private:
    bool IsLeftmostS(std::size_t i) const { return i > 0 && smaller_[i] != 0 && smaller_[i - 1] == 0; }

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
        order[next_[text_[last]]++] = static_cast<std::uint32_t>(last);
        for (std::size_t k = 0; k < n_; ++k) {
            if (k + Ahead < n_)
                Prefetch(order[k + Ahead] - 1);
            const std::uint32_t j = order[k] - 1;
            if (j < last && smaller_[j] == 0)
                order[next_[text_[j]]++] = j;
        }
        Tails();
        for (std::size_t k = n_; k-- > 0;) {
            if (k >= Ahead)
                Prefetch(order[k - Ahead] - 1);
            const std::uint32_t j = order[k] - 1;
            if (j < last && smaller_[j] != 0)
                order[--next_[text_[j]]] = j;
        }
    }

    // The scans read the symbol and type before each entry at random; asking
    // for those some entries ahead lets the reads overlap. Entries that far
    // ahead are mostly in place already; the others are skipped.
    static constexpr std::size_t Ahead = 24;
    void Prefetch(std::uint32_t j) const
    {
        if (j < n_) {
            __builtin_prefetch(text_ + j);
            __builtin_prefetch(smaller_.data() + j);
        }
    }

    // Names the substrings from each leftmost S-type position to the next
    // (both ends included; the last runs to the end of the text), sorted in
    // order[0, m): equal ones share a name. Leaves the names in text order in
    // order[n - m, n) and returns how many there are. Positions lie two
    // apart at least, so position p keeps its length, then its name, at
    // order[m + p/2].
    std::size_t Name(std::uint32_t* order, std::size_t m)
    {
        std::fill(order + m, order + n_, Empty);
        std::size_t following = n_ + 1;  // the next leftmost S-type position; past the end for the last
        for (std::size_t i = n_ - 1; i >= 1; --i)
            if (IsLeftmostS(i)) {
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
            const bool same = k > 0 && length == previousLength && p + length <= n_ && previous + length <= n_ &&
                              std::equal(text_ + p, text_ + p + length, text_ + previous);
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

    const Symbol* text_;
    std::size_t n_;
    std::vector<std::uint8_t> smaller_;
    std::vector<std::uint32_t> count_;
    std::vector<std::uint32_t> next_;
};

template <typename Symbol>
void SortAny(const Symbol* text, std::size_t n, std::size_t symbols, std::uint32_t* order)
{
    if (n < 16)
        SortByComparison(text, n, order);
    else
        InducedSort<Symbol>(text, n, symbols).Sort(order);
}

}  // namespace

void SortSuffixes(std::span<const std::uint32_t> text, std::uint32_t upper, std::span<std::uint32_t> order)
{
    SortAny(text.data(), text.size(), std::size_t{upper} + 1, order.data());
}

void SortSuffixes(std::u16string_view text, std::span<std::uint32_t> order)
{
    const std::size_t n = text.size();
    if (n == 0)
        return;
    const char16_t* units = text.data();
    const std::size_t top = *std::max_element(units, units + n);
    // Buckets for every unit up to the highest, unless that is far more than
    // the text has units: then number the ones it uses.
    if (top < 2 * n + 256) {
        SortAny(units, n, top + 1, order.data());
        return;
    }
    std::vector<std::uint32_t> number(top + 1, 0);
    for (std::size_t i = 0; i < n; ++i)
        number[units[i]] = 1;
    std::uint32_t next = 0;
    for (auto& slot : number)
        slot = slot != 0 ? next++ : next;
    std::vector<std::uint32_t> dense(n);
    for (std::size_t i = 0; i < n; ++i)
        dense[i] = number[units[i]];
    SortAny(dense.data(), n, next, order.data());
}

std::vector<std::uint32_t> SortSuffixes(const std::vector<std::uint32_t>& text, std::uint32_t upper)
{
    std::vector<std::uint32_t> order(text.size());
    SortSuffixes(text, upper, order);
    return order;
}

}  // namespace Engine
