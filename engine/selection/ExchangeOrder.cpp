#include "engine/selection/ExchangeOrder.h"

#include "engine/memory/BulkAllocator.h"
#include "engine/selection/FreeSlots.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>
#include <utility>

namespace Engine {

namespace {

// Counts over 0..size-1 with prefix sums, for the arrivals by rank.
class Fenwick {
public:
    explicit Fenwick(std::size_t size) : tree_(size + 1, 0) {}

    void AddOne(std::size_t slot)
    {
        for (std::size_t k = slot + 1; k < tree_.size(); k += k & (~k + 1))
            ++tree_[k];
    }
    // The sum over slots 0..slot-1.
    std::uint32_t Before(std::size_t slot) const
    {
        std::uint32_t sum = 0;
        for (std::size_t k = slot; k > 0; k -= k & (~k + 1))
            sum += tree_[k];
        return sum;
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

// One entry joining a queue: inserted at array index insertedAt, the
// entries from there on moving up one.
struct Arrival {
    std::uint32_t entry;
    std::uint32_t insertedAt;
};

using Arrivals = std::vector<Arrival, UnsetBulkAllocator<Arrival>>;

// Where a run of insertions leaves each entry: calls place(slot, entry) for
// every entry of `inserted` (in insertion order), slot being where it ends in
// the array. The leading insertions at the very end (before the queue first
// turned) need no search: a queue that never turned costs one pass.
class QueueReplay {
public:
    template <typename Visit>
    void Place(std::span<const Arrival> inserted, Visit place)
    {
        const std::size_t length = inserted.size();
        std::size_t appended = 0;
        while (appended < length && inserted[appended].insertedAt == appended)
            ++appended;
        if (appended == length) {
            for (std::size_t slot = 0; slot < length; ++slot)
                place(slot, inserted[slot].entry);
        } else if (length <= ShortQueue) {
            Forward(inserted, appended);
            for (std::size_t slot = 0; slot < length; ++slot)
                place(slot, inserted[array_[low_ + slot]].entry);
        } else {
            // Latest insertion first, the one at index p takes the (p+1)-th
            // slot still free; the leading appends take what is left, in order.
            free_.Reset(length);
            for (std::size_t t = length; t-- > appended;)
                place(free_.TakeNth(inserted[t].insertedAt), inserted[t].entry);
            std::size_t t = 0;
            free_.ForEachFree([&](std::size_t slot) { place(slot, inserted[t++].entry); });
        }
    }

    // Up to this length a queue is built forward, moving the shorter side of
    // each insertion: a few kilobytes of 16-bit indices, which costs less
    // than a search through the free slots.
    static constexpr std::size_t ShortQueue = 4096;

private:
    // Builds array_[low_, low_ + length) by making the insertions, each
    // holding its index into `inserted`; the first `appended` go in as they are.
    void Forward(std::span<const Arrival> inserted, std::size_t appended)
    {
        const std::size_t length = inserted.size();
        array_.resize(2 * length + 1);
        low_ = length;
        std::uint16_t* slots = array_.data();
        for (std::size_t t = 0; t < appended; ++t)
            slots[low_ + t] = static_cast<std::uint16_t>(t);
        for (std::size_t t = appended; t < length; ++t) {
            const std::size_t at = inserted[t].insertedAt;
            if (at < t - at) {
                std::memmove(slots + low_ - 1, slots + low_, at * sizeof(std::uint16_t));
                --low_;
            } else {
                std::memmove(slots + low_ + at + 1, slots + low_ + at, (t - at) * sizeof(std::uint16_t));
            }
            slots[low_ + at] = static_cast<std::uint16_t>(t);
        }
    }

    std::vector<std::uint16_t> array_;
    std::size_t low_ = 0;
    FreeSlots free_;
};

// The rank of each key among the distinct keys, by position. Keys within a
// span of a few times their count (lengths, positions) are ranked through a
// table read as the ranks are needed; others are sorted once.
template <typename Keys>
class Ranking {
public:
    using Key = typename Keys::Key;

    explicit Ranking(const Keys& keys) : keys_(keys)
    {
        const std::size_t n = keys.size();
        Key low = keys[0], high = keys[0];
        for (std::size_t k = 1; k < n; ++k) {
            low = std::min(low, keys[k]);
            high = std::max(high, keys[k]);
        }
        const std::uint64_t span = std::uint64_t{high} - low;
        least_ = low;
        if (span <= 4 * static_cast<std::uint64_t>(n) + 1024) {
            byValue_.assign(static_cast<std::size_t>(span) + 1, 0);
            for (std::size_t k = 0; k < n; ++k)
                byValue_[static_cast<std::size_t>(keys[k] - least_)] = 1;
            std::uint32_t next = 0;
            for (auto& slot : byValue_)
                slot = slot != 0 ? next++ : next;
            distinct_ = next;
            return;
        }
        std::vector<Key, UnsetBulkAllocator<Key>> sorted(n);
        for (std::size_t k = 0; k < n; ++k)
            sorted[k] = keys[k];
        std::sort(sorted.begin(), sorted.end());
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        byPosition_.resize(n);
        for (std::size_t k = 0; k < n; ++k)
            byPosition_[k] = static_cast<std::uint32_t>(std::lower_bound(sorted.begin(), sorted.end(), keys[k]) -
                                                        sorted.begin());
        distinct_ = sorted.size();
    }

    std::size_t Distinct() const { return distinct_; }
    // The rank of keys[position].
    std::uint32_t At(std::size_t position) const
    {
        return byPosition_.empty() ? byValue_[static_cast<std::size_t>(keys_[position] - least_)]
                                   : byPosition_[position];
    }

private:
    const Keys& keys_;
    Key least_{};
    std::vector<std::uint32_t> byValue_;
    std::vector<std::uint32_t, UnsetBulkAllocator<std::uint32_t>> byPosition_;
    std::size_t distinct_ = 0;
};

// Keys read in place: contiguous ones, or one field of larger records.
template <typename Value>
struct ContiguousKeys {
    using Key = Value;
    std::span<const Value> keys;
    std::size_t size() const { return keys.size(); }
    Value operator[](std::size_t k) const { return keys[k]; }
};

struct SpacedKeys {
    using Key = std::uint32_t;
    StridedKeys keys;
    std::size_t size() const { return keys.count; }
    std::uint32_t operator[](std::size_t k) const
    {
        std::uint32_t key;
        std::memcpy(&key, keys.records + k * keys.stride, sizeof key);
        return key;
    }
};

template <typename Keys>
Ordering Order(const Keys& keys)
{
    // Pass 0 exchanges entry 0 with each strict running maximum; every later
    // pass i takes the entry then at position i into the sorted prefix, where
    // each run of equal keys behaves as a queue: an arrival with a smaller key
    // moves its front to its back (one exchange with each greater key
    // present), one with its own key joins the back. So the outcome follows
    // from the arrivals alone, without moving any entry.
    const std::size_t n = keys.size();
    Ordering ordering;
    ordering.from.resize(n);
    if (n == 0)
        return ordering;

    // The order in which entries enter the prefix: position i after pass 0.
    Positions& arrival = ordering.from;
    for (std::size_t k = 0; k < n; ++k)
        arrival[k] = static_cast<std::uint32_t>(k);
    for (std::size_t j = 1; j < n; ++j)
        if (keys[arrival[0]] < keys[j]) {
            std::swap(arrival[0], arrival[j]);
            ++ordering.exchanges;
        }

    const Ranking<Keys> ranking(keys);
    const std::size_t ranks = ranking.Distinct();

    // Where each key's run begins in the end, from how many entries hold it.
    std::vector<std::uint32_t> runStart(ranks + 1, 0);
    for (std::size_t k = 0; k < n; ++k)
        ++runStart[ranking.At(k) + 1];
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
    Arrivals grouped(n);
    Fenwick arrived(ranks);  // arrivals so far, by rank
    // An arrival is exchanged once with every greater key already present:
    // summed by key, each key q meets every smaller arrival after its own
    // first, which is all of them (runStart[q]) less those before it.
    std::uint64_t smallerBeforeFirsts = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t entry = arrival[i];
        const std::uint32_t rank = ranking.At(entry);
        Queue& queue = queues[rank];
        const std::uint32_t smaller = arrived.Before(rank);
        // Without turns the head stays where it is, at the array's end for a
        // queue that never turned: its replay then needs no search.
        if (queue.length == 0)
            smallerBeforeFirsts += smaller;
        else if (smaller != queue.smallerSeen)
            queue.head = Turned(queue.head, smaller - queue.smallerSeen, queue.length);
        // Joining the back is an insertion just before the front.
        grouped[runStart[rank] + queue.length] = {entry, queue.head};
        ++queue.head;
        ++queue.length;
        queue.smallerSeen = smaller;
        arrived.AddOne(rank);
    }
    for (std::size_t r = 0; r < ranks; ++r)
        ordering.exchanges += runStart[r];
    ordering.exchanges -= smallerBeforeFirsts;

    // Each run, from the insertions into it; the turns after the last
    // append, all the smaller arrivals since, then say which slot is the
    // front. The arrivals are all in `grouped` now, so the ordering is
    // written over them.
    Positions& from = ordering.from;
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
    return ordering;
}

}  // namespace

Ordering OrderByExchanges(std::span<const std::uint64_t> keys)
{
    return Order(ContiguousKeys<std::uint64_t>{keys});
}

Ordering OrderByExchanges(std::span<const std::uint32_t> keys)
{
    return Order(ContiguousKeys<std::uint32_t>{keys});
}

Ordering OrderByExchanges(StridedKeys keys)
{
    return Order(SpacedKeys{keys});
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
