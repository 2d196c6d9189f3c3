#include "ExchangeOrder.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>

namespace Engine {

namespace {

// Counts over 0..size-1 with prefix sums and "k-th one" lookups.
class Fenwick {
public:
    explicit Fenwick(std::size_t size) : tree_(size + 1, 0) {}

    // Size slots, each holding one, built in linear time; keeps the memory.
    void FillOnes(std::size_t size)
    {
        tree_.resize(size + 1);
        for (std::size_t k = 1; k < tree_.size(); ++k)
            tree_[k] = static_cast<std::uint32_t>(k & (~k + 1));
    }
    // A position and a signed step; the one caller names both.
    void Add(std::size_t slot, std::int32_t delta)
    {
        for (std::size_t k = slot + 1; k < tree_.size(); k += k & (~k + 1))
            tree_[k] = static_cast<std::uint32_t>(static_cast<std::int64_t>(tree_[k]) + delta);
    }
    // The sum over slots 0..slot-1.
    std::uint32_t Before(std::size_t slot) const
    {
        std::uint32_t sum = 0;
        for (std::size_t k = slot; k > 0; k -= k & (~k + 1))
            sum += tree_[k];
        return sum;
    }
    // The slot holding the (rank+1)-th one; the ones must outnumber rank.
    std::size_t Find(std::uint32_t rank) const
    {
        std::size_t pos = 0;
        std::size_t step = 1;
        while (step * 2 < tree_.size())
            step *= 2;
        for (; step > 0; step /= 2)
            if (pos + step < tree_.size() && tree_[pos + step] <= rank) {
                pos += step;
                rank -= tree_[pos];
            }
        return pos;
    }

private:
    std::vector<std::uint32_t> tree_;
};

// The front of a queue of `length` entries (head <= length) after `turns`
// more turns; dividing only when the turns go round more than once.
std::uint32_t Turned(std::uint32_t head, std::uint32_t turns, std::uint32_t length)
{
    if (turns >= length)
        turns %= length;
    const std::uint32_t sum = head + turns;  // < 2 · length
    return sum >= length ? sum - length : sum;
}

}  // namespace

Ordering OrderByExchanges(std::span<const std::uint64_t> keys)
{
    // Pass 0 exchanges entry 0 with each strict running maximum; every later
    // pass i takes the entry then at position i into the sorted prefix, where
    // each run of equal keys behaves as a queue: an arrival with a smaller key
    // moves its front to its back, one with its own key joins the back. So the
    // outcome follows from the arrivals alone, without moving any entry.
    const std::size_t n = keys.size();
    Ordering ordering;
    ordering.from.resize(n);
    if (n == 0)
        return ordering;

    // The order in which entries enter the prefix: position i after pass 0.
    std::vector<std::uint32_t>& arrival = ordering.from;
    for (std::size_t k = 0; k < n; ++k)
        arrival[k] = static_cast<std::uint32_t>(k);
    for (std::size_t j = 1; j < n; ++j)
        if (keys[arrival[0]] < keys[j]) {
            std::swap(arrival[0], arrival[j]);
            ++ordering.exchanges;
        }

    // Keys by rank among the distinct keys.
    std::vector<std::uint64_t> distinct(keys.begin(), keys.end());
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    const std::size_t ranks = distinct.size();
    std::vector<std::uint32_t> rankOf(n);
    for (std::size_t i = 0; i < n; ++i)
        rankOf[i] = static_cast<std::uint32_t>(
            std::lower_bound(distinct.begin(), distinct.end(), keys[arrival[i]]) - distinct.begin());
    distinct = {};

    // Where each key's run begins in the end, from how many entries hold it.
    std::vector<std::uint32_t> runStart(ranks + 1, 0);
    for (std::size_t i = 0; i < n; ++i)
        ++runStart[rankOf[i] + 1];
    for (std::size_t r = 0; r < ranks; ++r)
        runStart[r + 1] += runStart[r];

    // Each key's run as a queue: its length so far, and the place in its
    // array of arrivals where each arrival is inserted. The arrivals are
    // written grouped by key, so that placing them later reads them in order.
    struct Queue {
        std::uint32_t length = 0;
        std::uint32_t head = 0;         // array index of the front (at most length)
        std::uint32_t smallerSeen = 0;  // smaller arrivals before the last append
    };
    struct Arrival {
        std::uint32_t entry;
        std::uint32_t insertedAt;
    };
    std::vector<Queue> queues(ranks);
    std::vector<Arrival> grouped(n);
    Fenwick present(ranks);  // one per key already in the prefix
    Fenwick arrived(ranks);  // one per arrival so far, by key
    std::uint32_t presentKeys = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t rank = rankOf[i];
        Queue& queue = queues[rank];
        // Every greater key present hands its front on: one exchange each.
        ordering.exchanges += presentKeys - present.Before(rank + 1);
        const std::uint32_t smaller = arrived.Before(rank);
        if (queue.length == 0) {
            present.Add(rank, 1);
            ++presentKeys;
        } else {
            queue.head = Turned(queue.head, smaller - queue.smallerSeen, queue.length);
        }
        // Joining the back is an insertion just before the front.
        grouped[runStart[rank] + queue.length] = {arrival[i], queue.head};
        ++queue.head;
        ++queue.length;
        queue.smallerSeen = smaller;
        arrived.Add(rank, 1);
    }
    rankOf = {};

    // Each run, latest insertion first: the insertion at index p keeps the
    // (p+1)-th array slot still free; the turns after the last append, all
    // the smaller arrivals since, then say which slot is the front.
    std::vector<std::uint32_t> from(n);
    Fenwick freeSlots(0);
    for (std::size_t r = 0; r < ranks; ++r) {
        const Queue& queue = queues[r];
        const std::size_t start = runStart[r];
        const std::uint32_t head = Turned(queue.head, runStart[r] - queue.smallerSeen, queue.length);
        freeSlots.FillOnes(queue.length);
        for (std::size_t t = queue.length; t-- > 0;) {
            const Arrival& arrivalAt = grouped[start + t];
            const std::size_t slot = freeSlots.Find(arrivalAt.insertedAt);
            freeSlots.Add(slot, -1);
            // Array slot s is the queue's ((s - head) mod length)-th entry.
            const std::size_t place = slot >= head ? slot - head : slot + queue.length - head;
            from[start + place] = arrivalAt.entry;
        }
    }
    ordering.from = std::move(from);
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
