#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Testing {

// The visible operations of a run, one line each ("Patterns.AddItem ab",
// "RpPatterns.List 2 = ab", "KWDS.Refresh", "Excep.Text = a**!"), in the order
// they were made. Reads of list entries and counts are not logged: a view
// cannot see them. Two kinds of step are condensed, the same way on every
// side, so that a log does not grow with the number of candidates:
// - consecutive marks of one list, each on the entry after the previous one,
//   are one line "X.Mark first..last" (LogMarks);
// - a whole ordering is "X.Reorder n exchanges" followed by "X.Entries" and
//   every entry after it (LogReorder): each exchange of the step-by-step
//   procedure is two writes and a repaint, so its count says what a view
//   repaints, and the entries where everything ended.
using OpLog = std::vector<std::string>;

// Text as printable ASCII: every other 16-bit unit as \uXXXX, "\" as "\\".
// Exact and reversible, so two logs are equal exactly when the texts are.
std::string Printable(std::u16string_view text);

// Logs that `list` marked entries first..last in turn: extends the log's last
// line when it marks `list` up to first - 1, otherwise adds a line.
void LogMarks(OpLog& log, const std::string& list, std::size_t first, std::size_t last);

// Logs one ordering of `list` and the entries it left.
void LogReorder(OpLog& log, const std::string& list, std::uint64_t exchanges,
                const std::vector<std::u16string>& entries);

}  // namespace Testing
