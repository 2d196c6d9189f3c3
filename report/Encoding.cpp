/*
 * Writes UTF-16 text to an Output as UTF-8 or as a JSON string, and counts ahead of time the bytes
 * those writers produce. Both writers go through WriteInRuns, which copies runs of plain units in
 * one piece and passes the other units, decoded by ForEachCharacter into code points, to a
 * per-character callback. The counting side gives each unit its own share of the bytes
 * (UnitBytes), so the bytes of any stretch can be summed unit by unit. CutsPair marks where a
 * stretch boundary splits a pair.
 */
#include "report/Encoding.h"

#include <cstddef>

namespace Report {

namespace {

constexpr char32_t Replacement = 0xFFFD;

bool IsHigh(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLow(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

void PutCodePoint(Output& out, char32_t c)
{
    // For example, c = 0xE9 gives 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
    if (c < 0x80) {
        out.Put(static_cast<char>(c));
    } else if (c < 0x800) {
        out.Put(static_cast<char>(0xC0 | (c >> 6)));
        out.Put(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.Put(static_cast<char>(0xE0 | (c >> 12)));
        out.Put(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.Put(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        // Only reached for code points from a joined pair, which are 0x10000 or more.
        out.Put(static_cast<char>(0xF0 | (c >> 18)));
        out.Put(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.Put(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.Put(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

void PutEscape(Output& out, char16_t unit)
{
    static constexpr char Hex[] = "0123456789abcdef";
    out.Write("\\u");
    for (int shift = 12; shift >= 0; shift -= 4)
        out.Put(Hex[(unit >> shift) & 0xF]);
}

// Calls `character(code point)` for each character of `text`; a surrogate
// without its partner is given as U+FFFD.
template <typename Character>
void ForEachCharacter(std::u16string_view text, Character character)
{
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char16_t c = text[k];
        if (IsHigh(c) && k + 1 < text.size() && IsLow(text[k + 1])) {
            // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            character(0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[k + 1]) - 0xDC00));
            ++k;
        } else {
            // A lone half of either kind becomes U+FFFD.
            character(IsHigh(c) || IsLow(c) ? Replacement : char32_t(c));
        }
    }
}

// The length of the run of characters that `text` begins with for which
// `plain` holds.
template <typename Plain>
std::size_t Run(std::u16string_view text, Plain plain)
{
    std::size_t k = 0;
    while (k < text.size() && plain(text[k]))
        ++k;
    return k;
}

bool IsAscii(char16_t c)
{
    return c < 0x80;
}

// Written in JSON as it stands.
bool IsPlainJson(char16_t c)
{
    return c >= 0x20 && c < 0x80 && c != u'"' && c != u'\\';
}

// Writes `text` in runs: those for which `plain` holds in one copy each (codes
// are mostly plain letters), the others, which hold both halves of any pair,
// character by character through `character`.
template <typename Plain, typename Character>
void WriteInRuns(Output& out, std::u16string_view text, Plain plain, Character character)
{
    while (!text.empty()) {
        const std::size_t same = Run(text, plain);
        out.WriteAscii(text.substr(0, same));
        text.remove_prefix(same);
        // Neither predicate treats a surrogate as plain, so both halves of a pair land in the same
        // run and ForEachCharacter can join them. Each pass removes at least one unit, because
        // `other` is at least 1 whenever `same` is 0.
        const std::size_t other = Run(text, [&](char16_t c) { return !plain(c); });
        ForEachCharacter(text.substr(0, other), character);
        text.remove_prefix(other);
    }
}

}  // namespace

void WriteUtf8(Output& out, std::u16string_view text)
{
    WriteInRuns(out, text, IsAscii, [&](char32_t c) { PutCodePoint(out, c); });
}

void WriteJsonString(Output& out, std::u16string_view text)
{
    out.Put('"');
    WriteInRuns(out, text, IsPlainJson, [&](char32_t c) {
        switch (c) {
        case U'"': out.Write("\\\""); break;
        case U'\\': out.Write("\\\\"); break;
        case U'\b': out.Write("\\b"); break;
        case U'\f': out.Write("\\f"); break;
        case U'\n': out.Write("\\n"); break;
        case U'\r': out.Write("\\r"); break;
        case U'\t': out.Write("\\t"); break;
        default:
            if (c < 0x20)
                PutEscape(out, static_cast<char16_t>(c));
            else
                PutCodePoint(out, c);
        }
    });
    out.Put('"');
}

namespace {

unsigned CodePointBytes(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

unsigned JsonBytes(char16_t c)
{
    switch (c) {
    case u'"': case u'\\': case u'\b': case u'\f': case u'\n': case u'\r': case u'\t': return 2;
    default: return c < 0x20 ? 6 : CodePointBytes(c);
    }
}

}  // namespace

unsigned UnitBytes(std::u16string_view text, std::size_t k, bool json) noexcept
{
    const char16_t c = text[k];
    if (IsHigh(c))
        return k + 1 < text.size() && IsLow(text[k + 1]) ? 2 : 3;
    if (IsLow(c))
        return k > 0 && IsHigh(text[k - 1]) ? 2 : 3;
    return json ? JsonBytes(c) : CodePointBytes(c);
}

bool CutsPair(std::u16string_view text, std::size_t k) noexcept
{
    // k = 0 and k = text.size() never count as a cut, so the ends of the whole text cut nothing.
    return k > 0 && k < text.size() && IsHigh(text[k - 1]) && IsLow(text[k]);
}

namespace {

std::uint64_t EncodedSize(std::u16string_view text, bool json)
{
    std::uint64_t bytes = 0;
    for (std::size_t k = 0; k < text.size(); ++k)
        bytes += UnitBytes(text, k, json);
    return bytes;
}

}  // namespace

std::uint64_t Utf8Size(std::u16string_view text) noexcept
{
    return EncodedSize(text, false);
}

std::uint64_t JsonStringSize(std::u16string_view text) noexcept
{
    // The 2 is for the surrounding quotes.
    return 2 + EncodedSize(text, true);
}

}  // namespace Report
