#include "ExchangeOrder.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Engine {

Ordering OrderByExchanges(std::span<const std::uint64_t> keys)
{
    // Follows the exchanges one by one, as OrderByKeys does, carrying each
    // entry's first position along with its key.
    std::vector<std::uint64_t> key(keys.begin(), keys.end());
    Ordering ordering;
    ordering.from.resize(key.size());
    for (std::size_t k = 0; k < key.size(); ++k)
        ordering.from[k] = static_cast<std::uint32_t>(k);
    for (std::size_t i = 0; i < key.size(); ++i)
        for (std::size_t j = 0; j < key.size(); ++j)
            if (key[i] < key[j]) {
                std::swap(key[i], key[j]);
                std::swap(ordering.from[i], ordering.from[j]);
                ++ordering.exchanges;
            }
    return ordering;
}

void OrderByKeys(ResultList& list, std::span<const std::uint64_t> keys, Marks marks)
{
    const std::size_t n = keys.size();
    if (n != list.ListCount())
        throw std::invalid_argument("an ordering needs one key per entry");
    if (n == 0)
        return;
    // Found before anything is shown, so that a failure leaves the list alone.
    const Ordering ordering = OrderByExchanges(keys);
    if (marks == Marks::EachPass)
        list.MarkEach(0, n - 1);
    list.Reorder(ordering);
}

}  // namespace Engine
