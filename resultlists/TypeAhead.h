#pragma once

#include "engine/ResultList.h"

#include <cstddef>
#include <optional>
#include <string_view>

// How a list's entries lie, as far as finding one by its start goes.
enum class EntryOrder {
    // No promise: every row may begin differently.
    Any,
    // The rows that are stretches of one text from one offset stand next to
    // one another, as Patterns lists its candidates by start, then length.
    GroupedByStart,
};

// The first of the rows from, from + 1, …, rows - 1, 0, …, from - 1 of `list`
// whose entry begins with `needle`, comparing UTF-16 units after simple case
// folding; nothing when no row does or `needle` is empty. `rows` (at most
// list.ListCount()) bounds the rows looked at and `from` < rows.
//
// A row's answer depends only on the text and offset its stretch starts at
// and on whether it is at least as long as `needle`. Under
// EntryOrder::GroupedByStart a run of rows that start at an offset where the
// needle does not stand is skipped whole, found by doubling steps and then
// halving them, so a search costs O(starts · log rows) instead of O(rows).
// Under EntryOrder::Any every row is looked at (cheaply when it starts where
// the previous one did). Never throws.
std::optional<std::size_t> FindEntryStartingWith(const Engine::ResultList& list, std::size_t rows, std::size_t from,
                                                 std::u16string_view needle, EntryOrder order);
