/*
 * Finds the next row whose entry begins with a case-folded needle, wrapping around from a starting
 * row. FindEntryStartingWith folds the needle once into a Search. Search asks each row's stretch
 * from list.At whether the needle stands at that stretch's start, and whether the stretch is long
 * enough. Grouped skips every run of rows that share a non-matching start, using RunEnd's
 * galloping and halving. Walked visits every row but compares only when the start changes from the
 * row before.
 */
#include "resultlists/TypeAhead.h"

#include <QChar>

#include <optional>
#include <string>
#include <string_view>

namespace {

char16_t Folded(char16_t unit)
{
    // Surrogate halves fold to themselves.
    return static_cast<char16_t>(QChar::toCaseFolded(static_cast<char32_t>(unit)));
}

struct Search {
    const Engine::ResultList& list;
    std::u16string needle;  // folded

    // Whether the needle stands at the start of the stretch's text position,
    // whatever the stretch's length.
    bool StandsAt(const Engine::ResultList::Stretch& s) const
    {
        const std::u16string_view text = s.text;
        // Room is checked against the whole text from begin, not against the stretch; whether the
        // stretch itself is long enough is decided by the callers.
        if (s.begin + needle.size() > text.size())
            return false;
        for (std::size_t k = 0; k < needle.size(); ++k)
            if (Folded(text[s.begin + k]) != needle[k])
                return false;
        return true;
    }

    static bool SameStart(const Engine::ResultList::Stretch& a, const Engine::ResultList::Stretch& b)
    {
        // Two stretches share a start only when they point into the same text buffer at the same
        // offset; equal contents in different buffers count as different starts.
        return a.text.data() == b.text.data() && a.begin == b.begin;
    }

    // The first row after `row` in [row, end) that does not start where
    // `row` does, assuming such rows stand together.
    std::size_t RunEnd(std::size_t row, std::size_t end) const
    {
        const Engine::ResultList::Stretch start = list.At(row);
        // Gallops from row with steps 1, 2, 4, … while rows keep the start; same always names a
        // row that has it. E.g. row 10, rows 10–14 alike, 15 not: 11 and 13 match and 17 fails, so
        // the search is between 13 and 17, and the halving finds 15.
        std::size_t same = row, step = 1;
        // step < end - same keeps same + step inside [row, end), so list.At is never asked beyond
        // end.
        while (step < end - same && SameStart(list.At(same + step), start)) {
            same += step;
            step *= 2;
        }
        // When the next step would pass end, end itself serves as the first row known to be
        // outside the run.
        std::size_t other = step < end - same ? same + step : end;
        // Halving keeps same inside the run and other outside it until they are neighbours.
        while (other - same > 1) {
            const std::size_t middle = same + (other - same) / 2;
            (SameStart(list.At(middle), start) ? same : other) = middle;
        }
        return other;
    }

    std::optional<std::size_t> Grouped(std::size_t row, std::size_t end) const
    {
        while (row < end) {
            const Engine::ResultList::Stretch s = list.At(row);
            // The needle does not stand at this start, so no row of the run can match, and the
            // whole run is skipped.
            if (!StandsAt(s))
                row = RunEnd(row, end);
            else if (s.length >= needle.size())
                return row;
            else
                ++row;
        }
        return std::nullopt;
    }

    std::optional<std::size_t> Walked(std::size_t row, std::size_t end) const
    {
        std::optional<Engine::ResultList::Stretch> previous;
        bool stands = false;
        for (; row < end; ++row) {
            const Engine::ResultList::Stretch s = list.At(row);
            // StandsAt is recomputed only when the start differs from the previous row's; rows
            // with the same start reuse the answer.
            if (!previous || !SameStart(s, *previous))
                stands = StandsAt(s);
            previous = s;
            if (stands && s.length >= needle.size())
                return row;
        }
        return std::nullopt;
    }

    std::optional<std::size_t> In(std::size_t row, std::size_t end, EntryOrder order) const
    {
        return order == EntryOrder::GroupedByStart ? Grouped(row, end) : Walked(row, end);
    }
};

}  // namespace

std::optional<std::size_t> FindEntryStartingWith(const Engine::ResultList& list, std::size_t rows, std::size_t from,
                                                 std::u16string_view needle, EntryOrder order)
{
    // An empty needle, an empty list or a from outside the rows gives nothing, with no row read.
    if (needle.empty() || rows == 0 || from >= rows)
        return std::nullopt;
    Search search{list, {}};
    search.needle.reserve(needle.size());
    for (char16_t unit : needle)
        search.needle.push_back(Folded(unit));
    // From from to the end first, then 0 up to from; the wrap excludes from, which the first pass
    // already looked at.
    if (auto row = search.In(from, rows, order))
        return row;
    return search.In(0, from, order);
}
