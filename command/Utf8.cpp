/*
 * Checks raw bytes for strict UTF-8, and writes UTF-16 text to an Output as UTF-8 or as a JSON
 * string. Both writers cut the text into runs: a run that needs no work is copied at once with
 * WriteAscii, and the run after it goes through ForEachCharacter one character at a time.
 * ForEachCharacter joins surrogate pairs and hands lone halves to their own handler.
 */
#include "Utf8.h"

namespace Command {

namespace {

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
    if (c < 0x80) {
        out.Put(static_cast<char>(c));
    } else if (c < 0x800) {
        // Two bytes for U+0080 to U+07FF: U+00E9 gives 0xC3 0xA9.
        out.Put(static_cast<char>(0xC0 | (c >> 6)));
        out.Put(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.Put(static_cast<char>(0xE0 | (c >> 12)));
        out.Put(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.Put(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        // Four bytes; c is at most U+10FFFF here, so the lead is at most 0xF4.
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

// Calls `whole(code point)` for each character of `text` and `lone(unit)`
// for each surrogate without its partner.
template <typename Whole, typename Lone>
void ForEachCharacter(std::u16string_view text, Whole whole, Lone lone)
{
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char16_t c = text[k];
        if (IsHigh(c) && k + 1 < text.size() && IsLow(text[k + 1])) {
            // A high half followed by a low half is one code point: D83D DE00 gives 0x10000 +
            // (0x3D << 10) + 0x200 = 0x1F600; the low half is then skipped.
            whole(0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[k + 1]) - 0xDC00));
            ++k;
        } else if (IsHigh(c) || IsLow(c)) {
            // A low half on its own, or a high half at the end or before anything but a low half.
            lone(c);
        } else {
            whole(char32_t(c));
        }
    }
}

}  // namespace

std::optional<std::size_t> FirstInvalidUtf8(std::string_view bytes)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    std::size_t k = 0;
    while (k < bytes.size()) {
        const unsigned char lead = byte(k);
        if (lead < 0x80) {
            ++k;
            continue;
        }
        std::size_t length;
        unsigned char low = 0x80, high = 0xBF;  // the second byte's range
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;  // overlong below U+0800
            if (lead == 0xED)
                high = 0x9F;  // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;  // overlong below U+10000
            if (lead == 0xF4)
                high = 0x8F;  // above U+10FFFF
        } else {
            // 0x80 to 0xBF cannot lead, 0xC0 and 0xC1 only begin overlong two-byte forms, and 0xF5
            // and up would pass U+10FFFF.
            return k;
        }
        // A sequence cut by the end; here and below the offset given is that of the lead byte.
        if (k + length > bytes.size())
            return k;
        // Only the second byte has a narrowed range: E0 80 80 is refused here, since 0x80 is below
        // 0xA0.
        if (byte(k + 1) < low || byte(k + 1) > high)
            return k;
        for (std::size_t n = 2; n < length; ++n)
            if (byte(k + n) < 0x80 || byte(k + n) > 0xBF)
                return k;
        k += length;
    }
    return std::nullopt;
}

namespace {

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

}  // namespace

void WriteUtf8(Output& out, std::u16string_view text)
{
    // Codes are mostly plain letters: those go in one copy per run. The other
    // runs hold both halves of any pair.
    while (!text.empty()) {
        const std::size_t ascii = Run(text, IsAscii);
        // Each pass takes at least one unit while text is not empty, since one of the two runs is
        // not empty.
        out.WriteAscii(text.substr(0, ascii));
        text.remove_prefix(ascii);
        const std::size_t other = Run(text, [](char16_t c) { return !IsAscii(c); });
        ForEachCharacter(
            text.substr(0, other), [&](char32_t c) { PutCodePoint(out, c); },
            [&](char16_t) { PutCodePoint(out, 0xFFFD); });
        text.remove_prefix(other);
    }
}

void WriteJsonString(Output& out, std::u16string_view text)
{
    const auto character = [&](char32_t c) {
        switch (c) {
        case u'"': out.Write("\\\""); break;
        case u'\\': out.Write("\\\\"); break;
        case u'\b': out.Write("\\b"); break;
        case u'\f': out.Write("\\f"); break;
        case u'\n': out.Write("\\n"); break;
        case u'\r': out.Write("\\r"); break;
        case u'\t': out.Write("\\t"); break;
        default:
            if (c < 0x20)
                PutEscape(out, static_cast<char16_t>(c));
            else
                PutCodePoint(out, c);
        }
    };
    const auto lone = [&](char16_t unit) { PutEscape(out, unit); };

    out.Put('"');
    // Letters and most signs go in one copy per run.
    while (!text.empty()) {
        const std::size_t plain = Run(text, IsPlainJson);
        out.WriteAscii(text.substr(0, plain));
        text.remove_prefix(plain);
        // This run holds quotes, backslashes, controls and every unit from 0x80 up; 0x7F counts as
        // plain and goes out as it stands.
        const std::size_t other = Run(text, [](char16_t c) { return !IsPlainJson(c); });
        ForEachCharacter(text.substr(0, other), character, lone);
        text.remove_prefix(other);
    }
    out.Put('"');
}

}  // namespace Command
