// Strict UTF-8 on the way in, checked piece by piece and counted in UTF-16
// units.
#include "datainput/Utf8.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// One byte string and the offset of its first invalid byte, or nullopt when it is all well-formed.
struct Validation {
    const char* name;
    std::string bytes;
    std::optional<std::size_t> firstInvalid;
};

// Each expected offset points at the lead byte of the failing sequence, even when the fault lies
// in a later byte. The pieces test below relies on this, since a sequence held back at a cut must
// still be reported at its start.
const Validation Validations[] = {
    {"empty", "", std::nullopt},
    {"ASCII", "Bold__ Link__", std::nullopt},
    {"two bytes", "caf\xC3\xA9", std::nullopt},
    {"three bytes", "\xE2\x82\xAC", std::nullopt},
    {"four bytes", "\xF0\x9F\x98\x80", std::nullopt},
    {"highest code point", "\xF4\x8F\xBF\xBF", std::nullopt},
    {"byte order mark", "\xEF\xBB\xBF" "ab", std::nullopt},
    {"NUL", std::string("a\0b", 3), std::nullopt},
    {"lone continuation byte", "ab\x80", 2},
    {"lead byte FF", "ab\xFF" "cd", 2},
    {"Latin-1 text", "caf\xE9", 3},
    {"overlong slash, two bytes", "\xC0\xAF", 0},
    {"overlong, C1 lead", "\xC1\xBF", 0},
    {"overlong, three bytes", "x\xE0\x80\xAF", 1},
    {"overlong, four bytes", "\xF0\x80\x80\xAF", 0},
    {"encoded high surrogate", "\xED\xA0\x80", 0},
    {"encoded low surrogate", "ok\xED\xBF\xBF", 2},
    {"above U+10FFFF", "\xF4\x90\x80\x80", 0},
    {"lead F5", "\xF5\x80\x80\x80", 0},
    {"cut short at the end", "ab\xE2\x82", 2},
    {"continuation missing inside", "\xE2" "a\xAC", 0},
    {"four-byte sequence with ASCII third byte", "\xF0\x9F" "a\x80", 0},
};

TEST(Utf8, FirstInvalidByte)
{
    for (const Validation& v : Validations) {
        SCOPED_TRACE(v.name);
        EXPECT_EQ(Command::FirstInvalidUtf8(v.bytes), v.firstInvalid);
        // Qt's own strict decoder draws the same line between valid and not.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        const QString decoded = decoder(QByteArrayView(v.bytes.data(), static_cast<qsizetype>(v.bytes.size())));
        EXPECT_EQ(decoder.hasError(), v.firstInvalid.has_value());
    }
}

// A piece read so far, and how many of its leading bytes WholeSequences lets be checked before
// further bytes arrive.
struct Piece {
    const char* name;
    std::string bytes;
    std::size_t whole;  // WholeSequences: what may be checked before more bytes come
};

// Only a tail that may still grow into a sequence is held back. This means a lead byte with fewer
// continuations than it needs, or a lone FF. Stray continuations after ASCII are kept, so the
// check can reject them at once.
const Piece Pieces[] = {
    {"empty", "", 0},
    {"ASCII", "ab", 2},
    {"ends in a whole pair", "a\xC3\xA9", 3},
    {"ends in a whole four-byte character", "\xF0\x9F\x98\x80", 4},
    {"two-byte lead at the end", "a\xC3", 1},
    {"three-byte lead and one more", "a\xE2\x82", 1},
    {"four-byte lead and two more", "\xF0\x9F\x98", 0},
    {"four continuations: not held back", "a\x80\x80\x80\x80", 5},
    {"lone continuation after ASCII", "a\x80", 2},
    {"invalid lead FF is held for more", "a\xFF", 1},
};

TEST(Utf8, WholeSequences)
{
    for (const Piece& p : Pieces) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(Command::WholeSequences(p.bytes), p.whole);
    }
}

// Checking any two pieces in turn finds what checking the whole finds.
TEST(Utf8, PiecesCheckedInTurnAgreeWithTheWhole)
{
    for (const Validation& v : Validations) {
        // Every cut from 0 to the full length, so empty first and empty second pieces are both
        // covered.
        for (std::size_t cut = 0; cut <= v.bytes.size(); ++cut) {
            SCOPED_TRACE(std::string(v.name) + ", cut at " + std::to_string(cut));
            std::string pending = v.bytes.substr(0, cut);
            // The first check stops before a held-back tail, and that tail starts the second
            // piece.
            const std::size_t first = Command::WholeSequences(pending);
            std::optional<std::size_t> bad = Command::FirstInvalidUtf8(std::string_view(pending).substr(0, first));
            if (!bad) {
                pending = pending.substr(first) + v.bytes.substr(cut);
                // The offset found in the second check counts from the carried tail, which begins
                // at byte `first` of the whole. For example, with "lead byte FF" cut at 3, the FF
                // is held back, so first is 2. The second check finds the FF at 0, giving 2.
                if (const auto later = Command::FirstInvalidUtf8(pending))
                    bad = first + *later;
            }
            EXPECT_EQ(bad, v.firstInvalid);
        }
    }
}

// Bytes and the length of their std::u16string.
struct Units {
    const char* name;
    std::string bytes;
    std::size_t units;  // as std::u16string
};

const Units Counts[] = {
    {"ASCII", "abc", 3},       {"two bytes", "\xC3\xA9", 1}, {"three bytes", "\xE2\x82\xAC", 1},
    {"four bytes", "\xF0\x9F\x98\x80", 2}, {"mixed", "a\xC3\xA9\xF0\x9F\x98\x80z", 5},
};

TEST(Utf8, Utf16UnitsCountAsQtDecodes)
{
    for (const Units& u : Counts) {
        SCOPED_TRACE(u.name);
        std::size_t units = 0;
        for (const char c : u.bytes)
            units += Command::Utf16Units(static_cast<unsigned char>(c));
        EXPECT_EQ(units, u.units);
        // Qt's decoding must give the same count, so lengths counted while reading match the
        // decoded text.
        EXPECT_EQ(static_cast<std::size_t>(QString::fromUtf8(u.bytes.data(), static_cast<qsizetype>(u.bytes.size())).size()),
                  u.units);
    }
}

}  // namespace
