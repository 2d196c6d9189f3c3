#include "engine/ResultList.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

namespace Engine {

namespace {

constexpr std::size_t ReleaseBytes = std::size_t{4} << 20;

std::uint32_t Narrow(std::size_t value)
{
    // Entries keep 32-bit offsets to stay small; texts are bounded well below this.
    if (value > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("a list entry lies beyond 4 GiB of text");
    return static_cast<std::uint32_t>(value);
}

[[noreturn]] void OutOfRange(const char* what)
{
    throw std::out_of_range(what);
}

}  // namespace

Subscription::Subscription(Subscription&& other) noexcept
    : hub_(std::move(other.hub_)), observer_(std::exchange(other.observer_, nullptr))
{
}

Subscription& Subscription::operator=(Subscription&& other) noexcept
{
    if (this != &other) {
        Cancel();
        hub_ = std::move(other.hub_);
        observer_ = std::exchange(other.observer_, nullptr);
    }
    return *this;
}

void Subscription::Cancel() noexcept
{
    if (!hub_)
        return;
    auto& observers = hub_->observers;
    if (hub_->list) {
        const auto at = std::find(observers.begin(), observers.end(), observer_);
        if (at != observers.end()) {
            // During a notification the loop still walks the vector: leave a gap.
            if (hub_->notifying > 0) {
                *at = nullptr;
                hub_->gaps = true;
            } else {
                observers.erase(at);
            }
        }
    }
    hub_.reset();
    observer_ = nullptr;
}

ResultList::~ResultList()
{
    hub_->list = nullptr;
    hub_->observers.clear();
}

Subscription ResultList::Subscribe(ResultListObserver& observer)
{
    hub_->observers.push_back(&observer);
    return Subscription(hub_, &observer);
}

template <typename Call>
void ResultList::Notify(Call call) const
{
    Detail::ObserverHub& hub = *hub_;
    if (hub.observers.empty())
        return;
    ++hub.notifying;
    // By index: an observer may subscribe another one while it is told.
    for (std::size_t k = 0; k < hub.observers.size(); ++k)
        if (ResultListObserver* observer = hub.observers[k])
            call(*observer);
    if (--hub.notifying == 0 && hub.gaps) {
        std::erase(hub.observers, nullptr);
        hub.gaps = false;
    }
}

std::uint32_t ResultList::TextIndex(const SharedText& text)
{
    // Appends come in long runs from one text, so the last one is the usual hit.
    for (std::size_t k = texts_.size(); k-- > 0;)
        if (texts_[k] == text)
            return static_cast<std::uint32_t>(k);
    const std::uint32_t index = Narrow(texts_.size());
    texts_.push_back(text);
    return index;
}

std::uint32_t ResultList::OwnText()
{
    if (!own_) {
        auto own = std::make_shared<std::u16string>();
        const std::uint32_t index = Narrow(texts_.size());
        texts_.push_back(own);
        own_ = std::move(own);
        ownIndex_ = index;
    }
    return ownIndex_;
}

void ResultList::Append(std::uint32_t text, std::uint32_t begin, std::uint32_t length)
{
    entries_.push_back({text, begin, length});
    const std::size_t pos = ListCount() - 1;
    Notify([pos](ResultListObserver& o) { o.Appended(pos, pos); });
}

void ResultList::AddItem(std::u16string_view item)
{
    const std::uint32_t text = OwnText();
    const std::uint32_t begin = Narrow(own_->size());
    const std::uint32_t length = Narrow(item.size());
    Narrow(own_->size() + item.size());
    entries_.push_back({text, begin, length});
    try {
        own_->append(item);
    } catch (...) {
        entries_.pop_back();
        throw;
    }
    const std::size_t pos = ListCount() - 1;
    Notify([pos](ResultListObserver& o) { o.Appended(pos, pos); });
}

void ResultList::AddItem(const SharedText& text, std::size_t begin, std::size_t length)
{
    if (!text || begin > text->size() || length > text->size() - begin)
        OutOfRange("a list entry must lie inside its text");
    const std::uint32_t narrowBegin = Narrow(begin), narrowLength = Narrow(length);
    const std::uint32_t index =
        (!texts_.empty() && texts_.back() == text) ? static_cast<std::uint32_t>(texts_.size() - 1) : TextIndex(text);
    Append(index, narrowBegin, narrowLength);
}

void ResultList::AddItem(const ResultList& from, std::size_t pos)
{
    const Located entry = from.Locate(pos);
    // Copied first: `from` may be this list, whose texts may move.
    const SharedText text = *entry.text;
    AddItem(text, entry.begin, entry.length);
}

void ResultList::SetCandidates(SharedText prepared, std::shared_ptr<const CandidateGrid> grid,
                               std::shared_ptr<const PatternFacts> facts)
{
    if (!prepared || !grid)
        OutOfRange("candidates need a text and a grid");
    const CandidateGrid& g = *grid;
    if (g.counts.size() != g.starts.size())
        OutOfRange("every start of a grid needs its count");
    // The longest of each start's first lengths, in case they do not grow.
    std::vector<std::uint32_t> longest(g.lengths.size());
    for (std::size_t j = 0; j < g.lengths.size(); ++j)
        longest[j] = std::max(g.lengths[j], j > 0 ? longest[j - 1] : 0u);
    std::vector<std::uint64_t> firsts;
    firsts.reserve(g.starts.size() + 1);
    firsts.push_back(0);
    for (std::size_t i = 0; i < g.starts.size(); ++i) {
        if (g.counts[i] == 0 || g.counts[i] > g.lengths.size() ||
            std::uint64_t{g.starts[i]} + longest[g.counts[i] - 1] > prepared->size())
            OutOfRange("a candidate must lie inside the prepared text");
        firsts.push_back(firsts.back() + g.counts[i]);
    }
    if (firsts.back() != g.total || g.total > std::numeric_limits<std::size_t>::max())
        OutOfRange("the candidates of a grid must add up to its total");

    // As many blocks of entries as there are starts, or fewer.
    unsigned shift = 0;
    while ((g.total >> shift) > g.starts.size())
        ++shift;
    std::vector<std::uint32_t> startAt(g.total == 0 ? 0 : static_cast<std::size_t>(((g.total - 1) >> shift) + 1));
    std::size_t start = 0;
    for (std::size_t b = 0; b < startAt.size(); ++b) {
        const std::uint64_t pos = std::uint64_t{b} << shift;
        while (firsts[start + 1] <= pos)
            ++start;
        startAt[b] = static_cast<std::uint32_t>(start);
    }

    Clear();
    candidates_ = {std::move(prepared), std::move(grid), std::move(firsts), std::move(startAt), shift};
    facts_ = std::move(facts);
    computed_ = static_cast<std::size_t>(candidates_.grid->total);
    if (computed_ > 0) {
        const std::size_t last = computed_ - 1;
        Notify([last](ResultListObserver& o) { o.Appended(0, last); });
    }
}

void ResultList::Clear() noexcept
{
    entries_.clear();
    // Keep room for the next run, unless it is large enough to matter.
    if (entries_.capacity() * sizeof(Entry) >= ReleaseBytes)
        entries_.shrink_to_fit();
    // Swapped out, not cleared: clearing keeps the capacity (and a map its
    // buckets), which after a large run would hold its memory for good.
    std::vector<SharedText>().swap(texts_);
    own_.reset();
    computed_ = 0;
    candidates_ = {};
    std::unordered_map<std::size_t, Entry>().swap(written_);
    facts_.reset();
    selected_.reset();
    Notify([](ResultListObserver& o) { o.Cleared(); });
}

ResultList::Located ResultList::Candidate(std::size_t pos) const
{
    const CandidateGrid& grid = *candidates_.grid;
    const auto& firsts = candidates_.firsts;
    // The last start whose first candidate is at or before pos: at or after
    // the start holding the block's first entry, at or before the one
    // holding the next block's.
    const auto& startAt = candidates_.startAt;
    const std::size_t block = pos >> candidates_.shift;
    const std::size_t low = startAt[block];
    const std::size_t high = block + 1 < startAt.size() ? startAt[block + 1] + 1 : grid.starts.size();
    const auto after = std::upper_bound(firsts.begin() + static_cast<std::ptrdiff_t>(low) + 1,
                                        firsts.begin() + static_cast<std::ptrdiff_t>(high), std::uint64_t{pos});
    const auto start = static_cast<std::size_t>(after - firsts.begin()) - 1;
    const auto length = static_cast<std::size_t>(pos - firsts[start]);
    return {&candidates_.prepared, grid.starts[start], grid.lengths[length]};
}

ResultList::Located ResultList::Locate(std::size_t pos) const
{
    if (pos >= ListCount())
        OutOfRange("a position outside the list");
    const Entry* entry = nullptr;
    if (pos >= computed_) {
        entry = &entries_[pos - computed_];
    } else if (!written_.empty()) {
        if (const auto at = written_.find(pos); at != written_.end())
            entry = &at->second;
    }
    if (!entry)
        return Candidate(pos);
    return {&texts_[entry->text], entry->begin, entry->length};
}

ResultList::Stretch ResultList::At(std::size_t pos) const
{
    const Located entry = Locate(pos);
    return {std::u16string_view(**entry.text), entry.begin, entry.length};
}

void ResultList::SetList(std::size_t pos, std::u16string_view item)
{
    if (pos >= ListCount())
        OutOfRange("a position outside the list");
    const std::uint32_t text = OwnText();
    const Entry entry{text, Narrow(own_->size()), Narrow(item.size())};
    Narrow(own_->size() + item.size());
    if (pos < computed_) {
        // The slot first, then the copy; a failed copy takes back a new slot,
        // so that the list is as before.
        const auto [slot, added] = written_.try_emplace(pos, Entry{});
        try {
            own_->append(item);
        } catch (...) {
            if (added)
                written_.erase(slot);
            throw;
        }
        slot->second = entry;
    } else {
        own_->append(item);
        entries_[pos - computed_] = entry;
    }
    Notify([pos](ResultListObserver& o) { o.Written(pos); });
}

void ResultList::StoreCandidates()
{
    // Candidates become stored entries pointing into the prepared text, with
    // the written ones taken from the side table.
    std::vector<Entry, BulkAllocator<Entry>> stored;
    stored.reserve(ListCount());
    const std::uint32_t prepared = TextIndex(candidates_.prepared);
    const CandidateGrid& grid = *candidates_.grid;
    for (std::size_t i = 0; i < grid.starts.size(); ++i)
        for (std::size_t j = 0; j < grid.counts[i]; ++j)
            stored.push_back({prepared, grid.starts[i], grid.lengths[j]});
    for (const auto& [pos, entry] : written_)
        stored[pos] = entry;
    stored.insert(stored.end(), entries_.begin(), entries_.end());
    entries_ = std::move(stored);
    computed_ = 0;
    candidates_ = {};
    written_.clear();
}

void ResultList::Reorder(const Ordering& ordering)
{
    Permute(ordering, nullptr);
}

void ResultList::Reorder(Ordering&& ordering)
{
    Permute(ordering, &ordering.from);
}

void ResultList::Permute(const Ordering& ordering, Positions* spent)
{
    const std::size_t count = ListCount();
    const auto& from = ordering.from;
    if (from.size() != count)
        throw std::invalid_argument("an ordering must place every entry of the list");
    std::vector<bool> placed(count, false);
    bool moved = false;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t source = from[k];
        if (source >= count || placed[source])
            throw std::invalid_argument("an ordering must take every entry exactly once");
        placed[source] = true;
        moved = moved || source != k;
    }
    if (!moved && ordering.exchanges == 0)
        return;
    placed = {};
    Positions column(count);
    if (computed_ > 0)
        StoreCandidates();
    // Through columns of the list's length, so that a list of millions is not
    // held twice: each pass gathers in the order of `from`, which a processor
    // fetches many at once, where following the permutation's cycles in place
    // would wait for each entry in turn. The texts first (every entry lies in
    // the one text, as a rule); then the rest in one pass when `from` may be
    // spent as the second column, one read of each entry instead of two.
    if (texts_.size() > 1) {
        for (std::size_t k = 0; k < count; ++k)
            column[k] = entries_[from[k]].text;
        for (std::size_t k = 0; k < count; ++k)
            entries_[k].text = column[k];
    }
    if (spent) {
        Positions& lengths = *spent;
        for (std::size_t k = 0; k < count; ++k) {
            const Entry& entry = entries_[lengths[k]];
            column[k] = entry.begin;
            lengths[k] = entry.length;
        }
        for (std::size_t k = 0; k < count; ++k) {
            entries_[k].begin = column[k];
            entries_[k].length = lengths[k];
        }
    } else {
        for (std::uint32_t Entry::*field : {&Entry::begin, &Entry::length}) {
            for (std::size_t k = 0; k < count; ++k)
                column[k] = entries_[from[k]].*field;
            for (std::size_t k = 0; k < count; ++k)
                entries_[k].*field = column[k];
        }
    }
    const std::uint64_t exchanges = ordering.exchanges;
    Notify([exchanges](ResultListObserver& o) { o.Reordered(exchanges); });
}

void ResultList::MarkEach(std::size_t first, std::size_t last)
{
    if (first > last || last >= ListCount())
        OutOfRange("a mark outside the list");
    selected_ = last;
    Notify([first, last](ResultListObserver& o) { o.Marked(first, last); });
}

void ResultList::Refresh() noexcept
{
    Notify([](ResultListObserver& o) { o.Refreshed(); });
}

}  // namespace Engine
