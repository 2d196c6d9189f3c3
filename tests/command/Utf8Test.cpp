// Strict UTF-8 on the way in; UTF-8 and JSON strings on the way out, with
// surrogates that lost their partner.
#include "Capture.h"

#include <Utf8.h>

#include <QStringDecoder>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// One byte string and the offset of its first invalid byte, or nullopt when all of it is
// well-formed UTF-8.
struct Validation {
    const char* name;
    std::string bytes;
    std::optional<std::size_t> firstInvalid;
};

// NUL and a byte order mark are ordinary valid characters here. Where a sequence goes wrong, the
// expected offset is that of its lead byte, not of the byte that breaks it. So "continuation
// missing inside" and "four-byte sequence with ASCII third byte" both expect 0.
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
        // Only whether Qt found an error is compared, not where it found it.
        EXPECT_EQ(decoder.hasError(), v.firstInvalid.has_value());
    }
}

// UTF-16 input beside the exact bytes each writer must produce for it, so one table drives both
// writers.
struct Encoding {
    const char* name;
    std::u16string text;
    std::string utf8;  // as WriteUtf8 writes it
    std::string json;  // as WriteJsonString writes it
};

const Encoding Encodings[] = {
    {"empty", u"", "", "\"\""},
    {"ASCII", u"Link__", "Link__", "\"Link__\""},
    {"quote and backslash", u"a\"b\\c", "a\"b\\c", "\"a\\\"b\\\\c\""},
    {"named controls", u"\b\f\n\r\t", "\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
    {"other controls", std::u16string(u"\0\x01\x1F\x7F", 4), std::string("\0\x01\x1F\x7F", 4),
     "\"\\u0000\\u0001\\u001f\x7F\""},
    {"two and three bytes", u"\u00E9\u20AC", "\xC3\xA9\xE2\x82\xAC", "\"\xC3\xA9\xE2\x82\xAC\""},
    {"line separator stays", u"\u2028", "\xE2\x80\xA8", "\"\xE2\x80\xA8\""},
    {"pair", u"\U0001F600", "\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},
    {"high half alone at the end", u"a\xD83D", "a\xEF\xBF\xBD", "\"a\\ud83d\""},
    {"low half alone at the start", u"\xDE00z", "\xEF\xBF\xBDz", "\"\\ude00z\""},
    {"halves in the wrong order", u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD", "\"\\ude00\\ud83d\""},
    {"two high halves, then a pair", u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80",
     "\"\\ud83d\xF0\x9F\x98\x80\""},
};

TEST(Utf8, WriteUtf8)
{
    for (const Encoding& e : Encodings) {
        SCOPED_TRACE(e.name);
        // A new capture for each case, with its default capacity, so no earlier case's bytes
        // remain.
        Testing::Capture capture;
        Command::WriteUtf8(capture.out, e.text);
        EXPECT_EQ(capture.Bytes(), e.utf8);
    }
}

TEST(Utf8, WriteJsonString)
{
    for (const Encoding& e : Encodings) {
        SCOPED_TRACE(e.name);
        Testing::Capture capture;
        Command::WriteJsonString(capture.out, e.text);
        EXPECT_EQ(capture.Bytes(), e.json);
    }
}

// The written UTF-8 is always well-formed, whatever 16-bit units come in.
TEST(Utf8, WrittenTextIsAlwaysValid)
{
    for (const Encoding& e : Encodings) {
        SCOPED_TRACE(e.name);
        Testing::Capture capture;
        Command::WriteUtf8(capture.out, e.text);
        Command::WriteJsonString(capture.out, e.text);
        // Both writers append to one capture, and the joined bytes are checked as a whole. The
        // JSON escapes for lone halves are ASCII, so they never break validity.
        EXPECT_EQ(Command::FirstInvalidUtf8(capture.Bytes()), std::nullopt);
    }
}

}  // namespace
