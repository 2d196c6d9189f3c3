#include "engine/selection/ExchangeOrder.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>
#include <utility>

namespace Engine {

namespace {

// Counts over 0..size-1 with prefix sums and "k-th one" lookups.
class Fenwick {
public:
    explicit Fenwick(std::size_t size) { Resize(size); }

    // Size slots, each holding one, built in linear time; keeps the memory.
    void FillOnes(std::size_t size)
    {
        Resize(size);
        for (std::size_t k = 1; k <= size; ++k)
            tree_[k] = static_cast<std::uint32_t>(k & (~k + 1));
    }
    // A position and a signed step; the one caller names both.
    void Add(std::size_t slot, std::int32_t delta)
    {
        for (std::size_t k = slot + 1; k <= size_; k += k & (~k + 1))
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
    // The descent reads up to the next power of two, where the padding is
    // never taken, so it needs no bound check and no branch.
    std::size_t Find(std::uint32_t rank) const
    {
        std::size_t pos = 0;
        for (std::size_t step = std::bit_floor(tree_.size() - 1); step > 0; step /= 2) {
            const std::uint32_t below = tree_[pos + step];
            // All ones when the rank lies past this node: a mask, which the
            // compiler keeps as arithmetic where it turns a choice into a jump.
            const std::uint32_t past = 0u - static_cast<std::uint32_t>(below <= rank);
            pos += step & past;
            rank -= below & past;
        }
        return pos;
    }

private:
    // Slots 1..size hold the tree; the rest, up to a power of two, a value
    // that Find never passes.
    void Resize(std::size_t size)
    {
        size_ = size;
        tree_.assign(std::bit_ceil(size + 1), std::numeric_limits<std::uint32_t>::max());
        std::fill(tree_.begin(), tree_.begin() + static_cast<std::ptrdiff_t>(size + 1), 0u);
    }

    std::size_t size_ = 0;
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

// One entry joining a queue: inserted at array index insertedAt, the
// entries from there on moving up one.
struct Arrival {
    std::uint32_t entry;
    std::uint32_t insertedAt;
};

// Where a run of insertions leaves each entry.
class QueueReplay {
public:
    // Calls place(slot, entry) for every entry of `inserted` (in insertion
    // order), slot being where it ends in the array.
    template <typename Visit>
    void Place(std::span<const Arrival> inserted, Visit place)
    {
        const std::size_t length = inserted.size();
        if (length <= ShortQueue) {
            // Moving up to a thousand entries up, a few kilobytes, costs less
            // than the tree's descents, a chain of dependent loads each.
            slots_.clear();
            for (const Arrival& arrival : inserted)
                slots_.insert(slots_.begin() + arrival.insertedAt, arrival.entry);
            for (std::size_t slot = 0; slot < length; ++slot)
                place(slot, slots_[slot]);
            return;
        }
        // Latest insertion first: the insertion at index p takes the
        // (p+1)-th array slot still free.
        free_.FillOnes(length);
        for (std::size_t t = length; t-- > 0;) {
            const std::size_t slot = free_.Find(inserted[t].insertedAt);
            free_.Add(slot, -1);
            place(slot, inserted[t].entry);
        }
    }

    static constexpr std::size_t ShortQueue = 1024;

private:
    std::vector<std::uint32_t> slots_;
    Fenwick free_{0};
};

struct Ranks {
    std::vector<std::uint32_t> of;  // of[i]: the rank of the key of the i-th arrival
    std::size_t distinct = 0;       // how many distinct keys there are
};

// The rank of keys[arrival[i]] among the distinct keys, for each i. Keys
// within a span of a few times their count (lengths, positions) are ranked
// through a table, others by sorting.
Ranks RanksOf(std::span<const std::uint64_t> keys, const std::vector<std::uint32_t>& arrival)
{
    const std::size_t n = keys.size();
    Ranks ranks;
    std::vector<std::uint32_t>& rankOf = ranks.of;
    rankOf.resize(n);
    const auto [low, high] = std::minmax_element(keys.begin(), keys.end());
    const std::uint64_t span = *high - *low;
    if (span <= 4 * static_cast<std::uint64_t>(n) + 1024) {
        const std::uint64_t least = *low;
        std::vector<std::uint32_t> rankOfValue(static_cast<std::size_t>(span) + 1, 0);
        for (const std::uint64_t key : keys)
            rankOfValue[static_cast<std::size_t>(key - least)] = 1;
        std::uint32_t next = 0;
        for (auto& slot : rankOfValue)
            slot = slot != 0 ? next++ : next;
        for (std::size_t i = 0; i < n; ++i)
            rankOf[i] = rankOfValue[static_cast<std::size_t>(keys[arrival[i]] - least)];
        ranks.distinct = next;
        return ranks;
    }
    std::vector<std::uint64_t> distinct(keys.begin(), keys.end());
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    for (std::size_t i = 0; i < n; ++i)
        rankOf[i] = static_cast<std::uint32_t>(
            std::lower_bound(distinct.begin(), distinct.end(), keys[arrival[i]]) - distinct.begin());
    ranks.distinct = distinct.size();
    return ranks;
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
    Ranks ranked = RanksOf(keys, arrival);
    const std::size_t ranks = ranked.distinct;
    std::vector<std::uint32_t>& rankOf = ranked.of;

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

    // Each run, from the insertions into it; the turns after the last
    // append, all the smaller arrivals since, then say which slot is the front.
    std::vector<std::uint32_t> from(n);
    QueueReplay replay;
    for (std::size_t r = 0; r < ranks; ++r) {
        const Queue& queue = queues[r];
        const std::size_t start = runStart[r];
        const std::uint32_t head = Turned(queue.head, runStart[r] - queue.smallerSeen, queue.length);
        const std::span<const Arrival> inserted(grouped.data() + start, queue.length);
        replay.Place(inserted, [&](std::size_t slot, std::uint32_t entry) {
            // Array slot s is the queue's ((s - head) mod length)-th entry.
            const std::size_t place = slot >= head ? slot - head : slot + queue.length - head;
            from[start + place] = entry;
        });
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
