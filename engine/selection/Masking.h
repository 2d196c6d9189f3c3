#pragma once

#include "engine/memory/BulkAllocator.h"
#include "engine/suffixes/SuffixIndex.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The work string of masking: a copy of the prepared data in which every
// occurrence of each pattern in turn is overwritten with "*", leftmost first,
// each search starting again from the beginning.
class Masking {
public:
    explicit Masking(std::u16string_view prepared);
    // The same, taking over a suffix index of `prepared` already built
    // (nullptr: built on first need, once searching by looking has compared
    // `lookingBudget` characters in all; by default 16 for each character of
    // the data). Throws only std::bad_alloc.
    Masking(std::u16string_view prepared, std::unique_ptr<SuffixIndex> index,
            std::optional<std::size_t> lookingBudget = std::nullopt);

    // Masks with the pattern prepared[begin, begin + length) and says whether
    // it found anything to mask. A pattern made only of "*" is searched once:
    // overwriting asterisks with asterisks changes nothing, so searching again
    // would find it forever.
    bool Mask(std::size_t begin, std::size_t length);

    // The first position of `pattern` in the prepared data (1-based), 0 when absent.
    std::uint64_t FirstPosition(std::u16string_view pattern);

    const std::u16string& Work() const { return work_; }
    // The text that Mask's offsets count in.
    std::u16string_view Prepared() const { return prepared_; }

private:
    static constexpr std::size_t npos = SuffixIndex::npos;

    bool MaskStarFree(std::size_t begin, std::size_t length);
    bool MaskStarFreeByIndex(std::size_t begin, std::size_t length);
    // Where `pattern` next occurs in `text` from `from` on (npos: nowhere),
    // by looking, while the characters looked at stay within the budget;
    // nullopt once they would not, and from then on the index answers.
    std::optional<std::size_t> Scan(std::u16string_view text, std::u16string_view pattern, std::size_t from);
    bool MaskAllStars(std::size_t length) const;
    bool MaskMixed(std::u16string_view pattern);
    void Overwrite(std::size_t at, std::size_t length);
    void CountStarsInWork();
    std::size_t StarsInWork(std::size_t begin, std::size_t end) const;
    const SuffixIndex& Index();

    std::u16string_view prepared_;
    std::u16string work_;
    // Both as large as the data: lent by the workspace run after run.
    std::vector<std::uint32_t, UnsetBulkAllocator<std::uint32_t>> starsBefore_;  // "*" in prepared[0, k)
    // Fenwick tree over "*" in work_, for the occurrences the index finds:
    // counted when the index is first asked, kept up to date from then on.
    std::vector<std::uint32_t, BulkAllocator<std::uint32_t>> starTree_;
    std::size_t nonStars_ = 0;                // characters of work_ other than "*"
    std::unique_ptr<SuffixIndex> index_;      // built on first need
    // Characters that searching by looking may still compare before the
    // index is worth building: a run whose first few patterns mask nearly
    // everything, such as random codes, never needs it.
    std::size_t lookingBudget_ = 0;
    std::vector<std::size_t> found_;
};

}  // namespace Engine
