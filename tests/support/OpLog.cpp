/*
 * Turns the operations of a run into log lines. Printable escapes UTF-16 text into printable
 * ASCII. LogMarks merges back-to-back mark ranges of one list into a single line by parsing the
 * last line's numbers back. LogReorder writes an ordering as a count line, then one line holding
 * every entry, each with its length before it.
 */
#include "OpLog.h"

#include <charconv>
#include <cstdio>

namespace Testing {

std::string Printable(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char16_t c : text) {
        if (c == u'\\') {
            out += "\\\\";
        } else if (c >= 0x20 && c < 0x7f) {
            out.push_back(static_cast<char>(c));
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c));
            out += code;
        }
    }
    return out;
}

namespace {

std::string MarkLine(const std::string& prefix, std::size_t first, std::size_t last)
{
    return prefix + std::to_string(first) + ".." + std::to_string(last);
}

}  // namespace

void LogMarks(OpLog& log, const std::string& list, std::size_t first, std::size_t last)
{
    const std::string prefix = list + ".Mark ";
    // Only the last line can be extended. For example, "Use.Mark 2..4" followed by marks 5..7
    // becomes "Use.Mark 2..7", while marks starting at 6 add a new line.
    if (!log.empty() && log.back().starts_with(prefix)) {
        const std::string& line = log.back();
        const char* const end = line.data() + line.size();
        std::size_t from = 0, to = 0;
        const auto [dots, e1] = std::from_chars(line.data() + prefix.size(), end, from);
        if (e1 == std::errc() && end - dots > 2 && dots[0] == '.' && dots[1] == '.') {
            const auto [stop, e2] = std::from_chars(dots + 2, end, to);
            // stop == end requires the rest of the line to be exactly the number, so a line with
            // anything after it is never merged.
            if (e2 == std::errc() && stop == end && to + 1 == first) {
                log.back() = MarkLine(prefix, from, last);
                return;
            }
        }
    }
    log.push_back(MarkLine(prefix, first, last));
}

void LogReorder(OpLog& log, const std::string& list, std::uint64_t exchanges,
                const std::vector<std::u16string>& entries)
{
    log.push_back(list + ".Reorder " + std::to_string(exchanges) + " exchanges");
    // Each entry with its length first, so that no character of an entry can
    // pass for a separator.
    std::string line = list + ".Entries";
    for (const std::u16string& entry : entries) {
        // Appended piece by piece: " " + std::string trips a false -Wrestrict
        // in GCC 12.
        line += ' ';
        line += std::to_string(entry.size());
        line += ':';
        line += Printable(entry);
    }
    log.push_back(std::move(line));
}

}  // namespace Testing
