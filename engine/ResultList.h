#pragma once

#include "engine/memory/BulkAllocator.h"
#include "engine/repeats/CandidateGrid.h"
#include "engine/selection/Ordering.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

// A shared, immutable text that list entries may point into. Sharing lets a
// list of millions of stretches of one data text cost bytes per entry.
using SharedText = std::shared_ptr<const std::u16string>;

// What a view needs to follow a ResultList. Every call comes after the list
// has changed; an observer may read the list from it but must neither change
// it nor throw. The defaults ignore the event, so a view overrides only what
// it draws.
class ResultListObserver {
public:
    virtual ~ResultListObserver() = default;
    // Entries first..last (inclusive) were appended; last is now the last entry.
    virtual void Appended(std::size_t first, std::size_t last) { (void)first, (void)last; }
    // The entry at `pos` was replaced; nothing else moved.
    virtual void Written(std::size_t pos) { (void)pos; }
    // The entries were permuted by one ordering: any of them may have moved,
    // none was added or removed, the selection stayed at its position. The
    // step-by-step procedure makes `exchanges` exchanges for it, each one two
    // writes and a repaint.
    virtual void Reordered(std::uint64_t exchanges) { (void)exchanges; }
    // Every entry was removed; nothing is selected.
    virtual void Cleared() {}
    // Entries first..last (inclusive) were marked in turn: `last` is now the
    // selected one and should be scrolled into view.
    virtual void Marked(std::size_t first, std::size_t last) { (void)first, (void)last; }
    // A repaint was asked for.
    virtual void Refreshed() {}
};

class ResultList;
class PatternFacts;

namespace Detail {
// What a list and its subscriptions share, so that either may go first.
struct ObserverHub {
    ResultList* list = nullptr;  // nullptr once the list is gone
    std::vector<ResultListObserver*> observers;
    int notifying = 0;  // observers leaving during a notification leave a gap until it ends
    bool gaps = false;
};
}  // namespace Detail

// Keeps one observer attached to one ResultList. Destroying it (or Cancel())
// detaches the observer; after the list is destroyed it does nothing. Either
// may go first. Move-only; a default-constructed one follows nothing.
class Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Cancel(); }

    // Detaches the observer now; no call reaches it afterwards. Never throws.
    void Cancel() noexcept;

    // The list followed, or nullptr once it (or this subscription) has gone.
    const ResultList* List() const noexcept { return hub_ ? hub_->list : nullptr; }

private:
    friend class ResultList;
    Subscription(std::shared_ptr<Detail::ObserverHub> hub, ResultListObserver* observer)
        : hub_(std::move(hub)), observer_(observer) {}

    std::shared_ptr<Detail::ObserverHub> hub_;
    ResultListObserver* observer_ = nullptr;
};

// An ordered list of 16-bit strings: duplicates kept, never sorted by itself,
// at most one entry selected. Positions count from 0 and are size_t: a list may
// hold more entries than an int counts.
//
// Errors: a position at or past ListCount() throws std::out_of_range and
// changes nothing (no notification either); so does a stretch outside its
// text. Any operation that stores something may throw std::bad_alloc, and
// std::length_error when an offset passes 4 Gi characters; the list is then
// as before the call. Reads never allocate.
//
// Not copyable, not movable: subscriptions point at it.
class ResultList {
public:
    // An entry as stored: the stretch [begin, begin + length) of `text`, the
    // whole text it lies in. Compare `text` with another text's view (same
    // data and size, see Within) before taking `begin` as an offset into it.
    struct Stretch {
        std::u16string_view text;
        std::size_t begin;
        std::size_t length;

        std::u16string_view Item() const { return text.substr(begin, length); }
        // Whether the entry lies in `whole` itself (the same characters in
        // memory, not merely equal ones), so that `begin` is an offset into it.
        bool Within(std::u16string_view whole) const
        {
            return text.data() == whole.data() && text.size() == whole.size();
        }
    };

    ResultList() = default;
    ResultList(const ResultList&) = delete;
    ResultList& operator=(const ResultList&) = delete;
    // Subscriptions still alive stop following; they see List() == nullptr.
    ~ResultList();

    // Attaches `observer` until the returned subscription goes (or the list
    // does). Several observers may follow one list; each is told every change
    // in the order they subscribed. Throws only std::bad_alloc.
    [[nodiscard]] Subscription Subscribe(ResultListObserver& observer);

    // Appends a copy of `item`. Notifies Appended(n, n).
    void AddItem(std::u16string_view item);
    // Appends the stretch [begin, begin + length) of `text` without copying
    // it. Throws std::out_of_range when the stretch leaves the text.
    void AddItem(const SharedText& text, std::size_t begin, std::size_t length);
    // Appends the entry at `pos` of `from` (which may be this list) without
    // copying its characters. Throws std::out_of_range when pos >= from.ListCount().
    void AddItem(const ResultList& from, std::size_t pos);

    // Replaces the contents with every candidate of `grid` in `prepared`, by
    // start and then by length, without storing an entry per candidate: the
    // list keeps the grid and a running count of candidates per start, O(starts)
    // memory, and finds an entry's start by binary search, O(log starts) per
    // read. `facts`, when given, says where a pattern stands among these
    // candidates; the list keeps it until it is cleared. Notifies Cleared(),
    // then Appended(0, total - 1) when there is any. Throws
    // std::out_of_range, changing nothing, when a candidate would leave
    // `prepared` or the counts do not add up to grid.total.
    void SetCandidates(SharedText prepared, std::shared_ptr<const CandidateGrid> grid,
                       std::shared_ptr<const PatternFacts> facts = nullptr);

    // The facts given with the candidates the list holds; nullptr when it was
    // cleared since, or none were given. Never throws.
    const std::shared_ptr<const PatternFacts>& CandidateFacts() const noexcept { return facts_; }

    // The prepared text and grid whose candidates are the whole list, entry
    // for entry, in their order: only while no entry was written over,
    // appended or moved since SetCandidates, and the list is not empty.
    // Lets a caller count over the grid instead of over the entries.
    // nullptr members otherwise. Never throws.
    struct CandidateSource {
        const std::u16string* prepared = nullptr;
        const CandidateGrid* grid = nullptr;
    };
    CandidateSource OnlyCandidates() const noexcept
    {
        if (computed_ == 0 || computed_ != ListCount() || !written_.empty())
            return {};
        return {candidates_.prepared.get(), candidates_.grid.get()};
    }

    // Removes every entry and gives back the memory that held them (a small
    // block of entries is kept for the next run); nothing stays selected.
    // Notifies Cleared(). Never throws.
    void Clear() noexcept;

    std::size_t ListCount() const noexcept { return computed_ + entries_.size(); }

    // The entry at `pos`. The view stays valid until the list next changes.
    // Throws std::out_of_range when pos >= ListCount().
    std::u16string_view List(std::size_t pos) const { return At(pos).Item(); }
    // The entry at `pos` and the text it lies in. Throws std::out_of_range
    // when pos >= ListCount().
    Stretch At(std::size_t pos) const;

    // Replaces the entry at `pos` with a copy of `item`. Notifies Written(pos).
    // On a candidate list this costs one entry in a side table, not a copy of
    // the list. Throws std::out_of_range when pos >= ListCount().
    void SetList(std::size_t pos, std::u16string_view item);

    // Permutes the entries by `ordering`: position k gets the entry that
    // stood at ordering.from[k]. The selection keeps its position. Notifies
    // Reordered(ordering.exchanges), unless the ordering exchanges nothing and
    // moves nothing. A candidate list is first turned into stored entries (12
    // bytes per entry). Besides the entries it needs 4 bytes per entry while
    // it works. Throws std::invalid_argument, changing nothing, when
    // `from` is not a permutation of 0..ListCount()-1.
    void Reorder(const Ordering& ordering);
    // The same, spending the ordering's positions as working space (they are
    // left unspecified): one read of each entry instead of two.
    void Reorder(Ordering&& ordering);

    // Marks entries first..last in turn; `last` ends up the one selected
    // entry. Notifies Marked(first, last) once. Throws std::out_of_range when
    // first > last or last >= ListCount().
    void MarkEach(std::size_t first, std::size_t last);
    // Marks the entry at `pos`: MarkEach(pos, pos).
    void Selected(std::size_t pos) { MarkEach(pos, pos); }
    std::optional<std::size_t> SelectedIndex() const noexcept { return selected_; }

    // Whether any observer follows the list now: a writer may then skip steps
    // that only an observer could tell from their end. Never throws.
    bool Observed() const noexcept { return !hub_->observers.empty(); }

    // Asks the views to repaint now. Notifies Refreshed(). Never throws.
    void Refresh() noexcept;

    // Room for `count` stored entries in all, so that a long run of appends
    // does not reallocate; invisible to a view. Throws std::bad_alloc.
    void Reserve(std::size_t count) { entries_.reserve(count); }

private:
    struct Entry {
        std::uint32_t text;  // index into texts_
        std::uint32_t begin;
        std::uint32_t length;
    };
    // Every candidate of a grid: entry k lies at the start i with
    // firsts[i] <= k < firsts[i + 1], and takes lengths[k - firsts[i]].
    struct Candidates {
        SharedText prepared;
        std::shared_ptr<const CandidateGrid> grid;
        std::vector<std::uint64_t> firsts;  // starts.size() + 1 running counts
        // The start holding entry b << shift, for each b: a lookup searches
        // only the few starts between two of these, about one per start.
        std::vector<std::uint32_t> startAt;
        unsigned shift = 0;
    };

    struct Located {
        const SharedText* text;
        std::size_t begin;
        std::size_t length;
    };
    Located Locate(std::size_t pos) const;
    Located Candidate(std::size_t pos) const;
    void Append(std::uint32_t text, std::uint32_t begin, std::uint32_t length);
    void StoreCandidates();
    // Reorder's work; `spent`, when given, is ordering.from, free to overwrite.
    void Permute(const Ordering& ordering, Positions* spent);
    std::uint32_t TextIndex(const SharedText& text);
    std::uint32_t OwnText();

    template <typename Call>
    void Notify(Call call) const;

    std::vector<SharedText> texts_;
    std::shared_ptr<std::u16string> own_;  // copies made by this list; also in texts_
    std::uint32_t ownIndex_ = 0;
    // Positions below computed_ are candidates, the rest entries_.
    std::size_t computed_ = 0;
    Candidates candidates_;
    std::unordered_map<std::size_t, Entry> written_;  // candidates replaced by SetList
    std::shared_ptr<const PatternFacts> facts_;
    std::vector<Entry, BulkAllocator<Entry>> entries_;
    std::optional<std::size_t> selected_;
    std::shared_ptr<Detail::ObserverHub> hub_ = std::make_shared<Detail::ObserverHub>(Detail::ObserverHub{this, {}, 0, false});
};

}  // namespace Engine
